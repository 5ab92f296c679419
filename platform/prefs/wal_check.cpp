#include "platform/prefs/wal_check.h"

#include <cstdint>
#include <fstream>
#include <algorithm>
#include <vector>

namespace tov::db_files {
namespace {

// The WAL format: a 32-byte header, then frames of a 24-byte header and one page.
constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683;
constexpr uint32_t kVersion = 3007000;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const uint8_t* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// SQLite's running checksum over 8-byte steps; the magic number says the word order.
struct Checksum {
  bool bigEndian;
  uint32_t s1 = 0, s2 = 0;
  void Add(const uint8_t* data, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      uint32_t a = bigEndian ? BigEndian32(data + i) : LittleEndian32(data + i);
      uint32_t b = bigEndian ? BigEndian32(data + i + 4) : LittleEndian32(data + i + 4);
      s1 += a + s2;
      s2 += b + s1;
    }
  }
  bool Matches(const uint8_t* stored) const { return BigEndian32(stored) == s1 && BigEndian32(stored + 4) == s2; }
};

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

std::optional<std::string> FindWalDamage(const std::filesystem::path& wal) {
  // Read a frame at a time: a log is kept at its full length, mostly zeros and old frames.
  std::ifstream in(wal, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto fileSize = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
  auto readAt = [&](size_t at, uint8_t* out, size_t n) {
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
  };
  uint8_t header[kHeaderSize];
  // A header never written whole belongs to a first write that never finished.
  if (fileSize < kHeaderSize || !readAt(0, header, kHeaderSize)) return std::nullopt;
  const uint32_t magic = BigEndian32(header);
  const uint32_t encodedSize = BigEndian32(header + 8);
  // 65536 is written as 1.
  const uint32_t pageSize = encodedSize == 1 ? 65536 : encodedSize;
  const size_t frameSize = kFrameHeaderSize + pageSize;
  Checksum sum{magic == kMagicBig};
  sum.Add(header, 24);
  const bool headerSound = (magic == kMagicLittle || magic == kMagicBig) && BigEndian32(header + 4) == kVersion &&
                           ValidPageSize(pageSize) && sum.Matches(header + 24);
  if (!headerSound) {
    // With no sound header SQLite reads none of it: damage if anything follows it.
    return fileSize > kHeaderSize ? std::optional<std::string>("its header is damaged") : std::nullopt;
  }

  // Frames of this generation carry the header's salts; an older one's (or the zeros a log
  // is grown with) carry others, and SQLite stops there, rightly.
  const size_t stored = (fileSize - kHeaderSize) / frameSize;
  auto frameAt = [&](size_t k) { return kHeaderSize + k * frameSize; };
  uint8_t frameHeader[kFrameHeaderSize];
  size_t frames = 0;
  while (frames < stored && readAt(frameAt(frames), frameHeader, kFrameHeaderSize) &&
         BigEndian32(frameHeader + 8) == BigEndian32(header + 16) && BigEndian32(frameHeader + 12) == BigEndian32(header + 20))
    ++frames;
  std::vector<uint8_t> frame(frameSize);
  for (size_t k = 0; k < frames; ++k) {
    if (!readAt(frameAt(k), frame.data(), frameSize)) return std::nullopt;
    sum.Add(frame.data(), 8);
    sum.Add(frame.data() + kFrameHeaderSize, pageSize);
    if (!sum.Matches(frame.data() + 16))
      return "frame " + std::to_string(k + 1) + " of " + std::to_string(frames) + " fails its checksum";
  }
  return std::nullopt;
}

}  // namespace tov::db_files
