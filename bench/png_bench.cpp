// tovarin-bench png --image FILE [--repeat N]: the time to encode a picture as PNG in
// memory and to write it to a file, best and mean of N runs (default 10), and the size
// written. FILE is usually a screenshot (`tovarin --screenshot FILE --size 1080x1920`),
// so the figures are those of a real frame rather than of a made-up pattern.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/runner.h"
#include "platform/render/png_file.h"

namespace tov::bench {
namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Timing {
  double bestMs = 1e30, meanMs = 0;
};

template <typename Fn>
Timing Time(int repeat, Fn&& fn) {
  Timing t;
  for (int i = 0; i < repeat; ++i) {
    double start = NowMs();
    fn();
    double ms = NowMs() - start;
    t.bestMs = std::min(t.bestMs, ms);
    t.meanMs += ms / repeat;
  }
  return t;
}

int RunPng(const std::vector<std::string>& args) {
  const std::string file = Option(args, "--image", "");
  const int repeat = std::max(1, std::stoi(Option(args, "--repeat", "10")));
  if (file.empty()) {
    std::fprintf(stderr, "png: --image FILE is required (a screenshot to encode)\n");
    return 2;
  }
  std::string error;
  auto image = ReadPng(file, &error);
  if (!image) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  size_t bytes = 0;
  Timing encode = Time(repeat, [&] { bytes = EncodePng(*image).size(); });
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "tovarin-png-bench.png";
  bool written = true;
  Timing write = Time(repeat, [&] { written = written && WritePng(out, *image, &error); });
  std::filesystem::remove(out);
  if (!written) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  bool readBack = true;
  Timing read = Time(repeat, [&] { readBack = readBack && ReadPng(file).has_value(); });
  if (!readBack) return 1;
  std::printf("{\"run\":\"png\",\"width\":%d,\"height\":%d,\"bytes\":%zu,\"encodeBestMs\":%.2f,\"encodeMeanMs\":%.2f,"
              "\"writeBestMs\":%.2f,\"writeMeanMs\":%.2f,\"readBestMs\":%.2f,\"readMeanMs\":%.2f}\n",
              image->width(), image->height(), bytes, encode.bestMs, encode.meanMs, write.bestMs, write.meanMs, read.bestMs,
              read.meanMs);
  return 0;
}

}  // namespace

TOVARIN_BENCH_RUN("png", RunPng);

}  // namespace tov::bench
