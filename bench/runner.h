#pragma once
// Whole-run measurements of tovarin-bench: `tovarin-bench <name> [options]`. Each one
// registers itself with TOVARIN_BENCH_RUN and prints one JSON line.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tov::bench {

using RunFn = std::function<int(const std::vector<std::string>& args)>;

std::map<std::string, RunFn>& Runs();

struct RunRegistration {
  RunRegistration(const std::string& name, RunFn fn) { Runs()[name] = std::move(fn); }
};

/// Value of "--name V" in args, or fallback.
std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback);
bool Flag(const std::vector<std::string>& args, const std::string& name);

/// Mean and 99th percentile of per-frame samples in microseconds.
struct FrameStats {
  double meanUs = 0;
  double p99Us = 0;
};
FrameStats Summarize(std::vector<double> samplesUs);

}  // namespace tov::bench

#define TOVARIN_BENCH_RUN(name, fn) \
  static ::tov::bench::RunRegistration tovarinBenchRun_##fn(name, fn)
