// tovarin-bench: a named whole-run measurement, or the Google Benchmark micro cases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/runner.h"

namespace tov::bench {

// The map is built on first use, so a registration made during another file's static
// initialization finds it ready, whatever the order.
std::map<std::string, RunFn>& Runs() {
  static std::map<std::string, RunFn> runs;
  return runs;
}

std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  // Stops one short of the end, so a name given last, without a value, yields the fallback; the
  // first match wins.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

bool Flag(const std::vector<std::string>& args, const std::string& name) {
  return std::find(args.begin(), args.end(), name) != args.end();
}

FrameStats Summarize(std::vector<double> samples) {
  FrameStats s;
  if (samples.empty()) return s;
  double sum = 0;
  for (double v : samples) sum += v;
  s.meanUs = sum / static_cast<double>(samples.size());
  std::sort(samples.begin(), samples.end());
  // Rounds to the nearest rank in the sorted samples: for 600, 0.99 * 599 + 0.5 = 593.51 gives
  // index 593.
  size_t idx = static_cast<size_t>(0.99 * static_cast<double>(samples.size() - 1) + 0.5);
  s.p99Us = samples[std::min(idx, samples.size() - 1)];
  return s;
}

}  // namespace tov::bench

int main(int argc, char** argv) {
  auto& runs = tov::bench::Runs();
  // Checked with count first, because operator[] would insert an empty function for an unknown
  // name.
  if (argc > 1 && runs.count(argv[1])) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return runs[argv[1]](args);
  }
  // Arguments starting with a dash fall through to Google Benchmark.
  if (argc > 1 && argv[1][0] != '-') {
    std::fprintf(stderr, "tovarin-bench: unknown run \"%s\"; runs:", argv[1]);
    for (auto& [name, fn] : runs) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, " (or Google Benchmark flags)\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
