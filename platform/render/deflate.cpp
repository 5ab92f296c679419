/*
 * Packs bytes into a zlib stream and unpacks them again. Compression goes through DeflateFixed,
 * which finds repeats with hash chains and sends literals and matches to a BitWriter as one final
 * block; the checksum follows on a byte boundary. Decompression walks the blocks with a BitReader,
 * appending to one output vector that later matches copy from, and accepts the result only if the
 * checksum agrees. Both directions share the length and distance tables, so a change there alters
 * the format on both sides.
 */
#include "platform/render/deflate.h"

#include <array>
#include <cstring>

namespace tov {
namespace {

// Shortest match length of each length symbol, counted from symbol 257; the table below gives how
// many extra bits are added to it.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Smallest distance of each distance code, used with kDistExtra in the same way.
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Must stay a power of two, since positions are wrapped with kWindow - 1, and deflate distances
// reach no further than this.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
// Limits the candidates tried per position: higher finds longer matches, lower is faster. The
// output stays valid either way.
constexpr int kMaxChain = 48;

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  /// `count` bits of `value`, least significant first (deflate's order for extra bits).
  void Bits(uint32_t value, int count) {
    // Fewer than 8 bits are pending between calls, so even 32 new ones fit in the 64-bit
    // accumulator. `value` must have no bits set above `count`, or they would corrupt what
    // follows.
    acc_ |= static_cast<uint64_t>(value) << fill_;
    fill_ += count;
    while (fill_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  /// A Huffman code, sent most significant bit first.
  void Code(uint32_t code, int length) {
    // Bits() sends the lowest bit first, so the code is turned round beforehand: 110 with length 3
    // goes in as 011.
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last partial byte with zero bits; calling it before the end of the stream would
  // insert padding between codes.
  void Flush() {
    if (fill_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    fill_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

// Symbols 0..255 are bytes, 256 ends the block and 257 upwards are match lengths. Byte 65 becomes
// 0x30 + 65 = 0x71 in 8 bits, while 256 is seven zero bits.
void WriteLiteral(BitWriter& w, int symbol) {
  if (symbol < 144) w.Code(0x30 + static_cast<uint32_t>(symbol), 8);
  else if (symbol < 256) w.Code(0x190 + static_cast<uint32_t>(symbol - 144), 9);
  else if (symbol < 280) w.Code(static_cast<uint32_t>(symbol - 256), 7);
  else w.Code(0xC0 + static_cast<uint32_t>(symbol - 280), 8);
}

// Sends the largest base not above the value, then the remainder as extra bits. Length 20 gives
// base 19, symbol 269 and remainder 1 in 2 bits; distance 10 gives base 9, code 6 and remainder 1
// in 2 bits. Length must be 3..258 and distance 1..32768.
void WriteMatch(BitWriter& w, int length, int distance) {
  int li = 28;
  while (kLengthBase[li] > length) --li;
  WriteLiteral(w, 257 + li);
  w.Bits(static_cast<uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  int di = 29;
  while (kDistBase[di] > distance) --di;
  w.Code(static_cast<uint32_t>(di), 5);
  w.Bits(static_cast<uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// Different triples may share a hash; that costs only time, because the search compares the actual
// bytes.
uint32_t Hash3(const uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & 0x7FFF; }

void DeflateFixed(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman codes
  const int n = static_cast<int>(data.size());
  // `head` holds the latest position for each hash and `prev` the one before it with the same
  // hash, as a ring over the window; -1 ends a chain.
  std::vector<int> head(0x8000, -1);
  std::vector<int> prev(kWindow, -1);
  auto insert = [&](int pos) {
    // The last two positions have no full triple to hash.
    if (pos + kMinMatch > n) return;
    uint32_t h = Hash3(&data[static_cast<size_t>(pos)]);
    prev[pos & (kWindow - 1)] = head[h];
    head[h] = pos;
  };
  int i = 0;
  while (i < n) {
    int bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int candidate = head[Hash3(&data[static_cast<size_t>(i)])];
      const int maxLen = std::min(kMaxMatch, n - i);
      // Position i is inserted only after its search, so a candidate exactly 32768 back still owns
      // its ring slot and its link is valid.
      for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
        int len = 0;
        while (len < maxLen && data[static_cast<size_t>(candidate + len)] == data[static_cast<size_t>(i + len)]) ++len;
        // Strictly longer only, so among equal lengths the nearest match wins, which needs the
        // fewest distance bits.
        if (len > bestLen) {
          bestLen = len;
          bestDist = i - candidate;
          if (len == maxLen) break;
        }
        candidate = prev[candidate & (kWindow - 1)];
      }
    }
    if (bestLen >= kMinMatch) {
      WriteMatch(w, bestLen, bestDist);
      // Positions inside the match are indexed too, so later data can refer to them. For "aaaaa"
      // the result is one literal and a match of length 4 at distance 1.
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      WriteLiteral(w, data[static_cast<size_t>(i)]);
      insert(i);
      ++i;
    }
  }
  // The end-of-block symbol is written even for empty input, as the decoder stops on nothing else.
  WriteLiteral(w, 256);
  w.Flush();
}

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Bits(int count, uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      // A failed read may already have consumed some bits, so callers give up on the stream.
      if (pos_ >= size_) return false;
      value |= static_cast<uint32_t>((data_[pos_] >> bit_) & 1u) << i;
      if (++bit_ == 8) bit_ = 0, ++pos_;
    }
    return true;
  }
  /// One bit appended to a Huffman code read most significant bit first.
  bool CodeBit(uint32_t& code) {
    uint32_t b = 0;
    if (!Bits(1, b)) return false;
    code = (code << 1) | b;
    return true;
  }
  void AlignToByte() {
    if (bit_ != 0) bit_ = 0, ++pos_;
  }
  size_t bytePos() const { return pos_; }
  void SkipBytes(size_t n) { pos_ += n; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int bit_ = 0;
};

// The next literal/length symbol of the fixed code, or -1 at the end of the data.
int ReadFixedSymbol(BitReader& r) {
  uint32_t code = 0;
  for (int i = 0; i < 7; ++i)
    if (!r.CodeBit(code)) return -1;
  if (code <= 0x17) return 256 + static_cast<int>(code);
  if (!r.CodeBit(code)) return -1;
  if (code >= 0x30 && code <= 0xBF) return static_cast<int>(code - 0x30);
  if (code >= 0xC0 && code <= 0xC7) return 280 + static_cast<int>(code - 0xC0);
  if (!r.CodeBit(code)) return -1;
  if (code >= 0x190 && code <= 0x1FF) return 144 + static_cast<int>(code - 0x190);
  return -1;
}

bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

bool InflateFixedBlock(BitReader& r, std::vector<uint8_t>& out, std::string* error) {
  for (;;) {
    int sym = ReadFixedSymbol(r);
    if (sym < 0) return Fail(error, "truncated or invalid compressed block");
    if (sym < 256) {
      out.push_back(static_cast<uint8_t>(sym));
      continue;
    }
    if (sym == 256) return true;
    // The fixed code can also spell 286 and 287, which have no table entry, so this check must
    // come before the lookup.
    if (sym > 285) return Fail(error, "invalid length code");
    uint32_t extra = 0, dcode = 0, dextra = 0;
    const int li = sym - 257;
    if (!r.Bits(kLengthExtra[li], extra)) return Fail(error, "truncated length");
    for (int i = 0; i < 5; ++i)
      if (!r.CodeBit(dcode)) return Fail(error, "truncated distance");
    if (dcode > 29) return Fail(error, "invalid distance code");
    if (!r.Bits(kDistExtra[dcode], dextra)) return Fail(error, "truncated distance");
    const size_t length = static_cast<size_t>(kLengthBase[li]) + extra;
    const size_t distance = static_cast<size_t>(kDistBase[dcode]) + dextra;
    if (distance > out.size()) return Fail(error, "distance before the start of the data");
    const size_t from = out.size() - distance;
    // Copies byte by byte because a match may overlap its own output: distance 1 with length 4
    // repeats the last byte four times. Indexing from the start stays valid when the vector
    // reallocates.
    for (size_t k = 0; k < length; ++k) out.push_back(out[from + k]);
  }
}

}  // namespace

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    // Reducing at each step keeps both sums below 65521, so they cannot overflow. Empty data gives
    // 1.
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and exit lets a previous result be passed in as `crc` to continue over the
  // next piece of data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data) {
  // Names deflate with a 32 KB window; the pair read as a big-endian number, 30721, is a multiple
  // of 31, as the format demands.
  std::vector<uint8_t> out = {0x78, 0x01};
  DeflateFixed(data, out);
  uint32_t adler = Adler32(data.data(), data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}

std::optional<std::vector<uint8_t>> ZlibDecompress(const std::vector<uint8_t>& stream, std::string* error) {
  // Six bytes are the header and checksum alone. The low nibble 8 means deflate, and bit 0x20
  // announces a preset dictionary, which is refused.
  if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0 || (stream[1] & 0x20)) {
    Fail(error, "not a zlib stream");
    return std::nullopt;
  }
  BitReader r(stream.data() + 2, stream.size() - 2);
  std::vector<uint8_t> out;
  uint32_t final = 0;
  while (!final) {
    uint32_t type = 0;
    if (!r.Bits(1, final) || !r.Bits(2, type)) {
      Fail(error, "truncated block header");
      return std::nullopt;
    }
    if (type == 0) {
      r.AlignToByte();
      // The reader starts after the two header bytes, so its position is shifted by 2 to index
      // `stream`.
      size_t at = r.bytePos() + 2;
      if (at + 4 > stream.size()) {
        Fail(error, "truncated stored block");
        return std::nullopt;
      }
      size_t len = stream[at] | (stream[at + 1] << 8);
      size_t nlen = stream[at + 2] | (stream[at + 3] << 8);
      // The length is stored twice, the second time inverted: 5 comes with 0xFFFA.
      if ((len ^ 0xFFFFu) != nlen || at + 4 + len > stream.size()) {
        Fail(error, "damaged stored block");
        return std::nullopt;
      }
      out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 4), stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + len));
      r.SkipBytes(4 + len);
    } else if (type == 1) {
      if (!InflateFixedBlock(r, out, error)) return std::nullopt;
    } else {
      Fail(error, type == 2 ? "dynamic Huffman blocks are not supported" : "invalid block type");
      return std::nullopt;
    }
  }
  r.AlignToByte();
  size_t at = r.bytePos() + 2;
  if (at + 4 > stream.size()) {
    Fail(error, "missing checksum");
    return std::nullopt;
  }
  // The checksum is big-endian, unlike the stored block lengths above.
  uint32_t want = (static_cast<uint32_t>(stream[at]) << 24) | (stream[at + 1] << 16) | (stream[at + 2] << 8) | stream[at + 3];
  if (want != Adler32(out.data(), out.size())) {
    Fail(error, "checksum mismatch");
    return std::nullopt;
  }
  return out;
}

}  // namespace tov
