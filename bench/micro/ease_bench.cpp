// Cost of the ease curves, which every running tween evaluates once a frame per property,
// and of name lookup, which happens once per tween request from content.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/tween/ease.h"

namespace {

// One curve (argument = Ease value) swept over 1024 fractions per iteration.
void BM_EaseEvaluate(benchmark::State& state) {
  auto ease = static_cast<tov::Ease>(state.range(0));
  state.SetLabel(std::string(tov::EaseName(ease)));
  constexpr int kSamples = 1024;
  for (auto _ : state) {
    float sum = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
      sum += tov::Evaluate(ease, static_cast<float>(i) * (1.0f / kSamples));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_EaseEvaluate)->DenseRange(0, tov::kEaseCount - 1);

// A rotation tween's frame: shortest-way targets and eased values for three Euler axes.
void BM_EaseRotationFrame(benchmark::State& state) {
  float from[3] = {350.0f, 10.0f, 180.0f};
  float to[3] = {10.0f, 350.0f, -90.0f};
  float p = 0.0f;
  for (auto _ : state) {
    for (int axis = 0; axis < 3; ++axis) {
      float target = tov::ShortestAngleTarget(from[axis], to[axis]);
      benchmark::DoNotOptimize(tov::EaseValue(tov::Ease::OutExpo, from[axis], target, p));
    }
    p = p < 1.0f ? p + 0.001f : 0.0f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EaseRotationFrame);

// Name search over the table: the default ease, the last name, and a miss.
void BM_EaseFromName(benchmark::State& state) {
  const std::string_view names[] = {"easeOutExpo", "spring", "easeOutCubicX"};
  std::string_view name = names[state.range(0)];
  state.SetLabel(std::string(name));
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(tov::EaseFromName(name));
  }
}
BENCHMARK(BM_EaseFromName)->DenseRange(0, 2);

}  // namespace
