// Hot paths of the frame: delayed calls, routine wake-ups and tween updates.
#include <benchmark/benchmark.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace {

using namespace tov;

class Ticker : public Component {
  TOV_COMPONENT(Ticker)
  int ticks = 0;
  void Tick() { ++ticks; }
  Routine Loop() {
    for (;;) {
      // This is the loop's only suspension point; without it the first resume would never return
      // to the engine.
      co_await Wait(0.0f);
      ++ticks;
    }
  }
};

struct BenchScene {
  Engine engine;
  std::vector<Ticker*> tickers;
  explicit BenchScene(int n) {
    // The builder captures the parameter n by reference, so it may run only while this constructor
    // does, as in the load below.
    engine.RegisterScene("Bench", [&](Scene& s) {
      for (int i = 0; i < n; ++i) tickers.push_back(s.CreateObject("T" + std::to_string(i))->AddComponent<Ticker>());
    });
    engine.LoadSceneNow("Bench");
  }
};

// Schedule and run N delayed calls per frame.
void BM_DelayedCalls(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A delayed call fires once, so every iteration queues N new ones, and the measured time
    // covers both queueing and the frame.
    for (Ticker* t : scene.tickers) Invoke(t, &Ticker::Tick, 0.0f);
    scene.engine.Frame(1.0f / 60.0f);
  }
  // Counting N items per iteration gives a rate per call, comparable between 100 and 1000 tickers.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DelayedCalls)->Arg(100)->Arg(1000);

// N routines resumed every frame.
void BM_RoutineWakeups(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)));
  // Started once, outside the timed loop, because Loop never finishes and needs no restart.
  for (Ticker* t : scene.tickers) t->StartRoutine(t->Loop());
  for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineWakeups)->Arg(100)->Arg(1000);

// N position tweens advanced every frame, restarted when they end.
void BM_TweenUpdates(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    // A 0.5 s tween lasts 30 frames of 1/60 s, so restarts fall on frames 0, 30, 60. The increment
    // comes first, making the target x 1, then 3, then 5, so successive rounds have somewhere new
    // to go.
    if (frame++ % 30 == 0)
      for (Ticker* t : scene.tickers)
        Tween::MoveTo(t->gameObject(), {static_cast<float>(frame % 7), 1, 2}, {.duration = 0.5f, .ease = Ease::OutCubic});
    scene.engine.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdates)->Arg(100)->Arg(1000);

}  // namespace
