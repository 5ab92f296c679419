/*
 * Gives each test the same log, random seed and day before its engine exists, then steps that
 * engine by hand, one fixed frame at a time.
 */
#include "support/engine_fixture.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace tov::testing {

EngineTest::EngineTest() {
  Log::Clear();
  Random::InitState(1);
  Clock::SetFake("01/01");
  engine = std::make_unique<Engine>();
}

EngineTest::~EngineTest() {
  // The engine goes first, so its teardown still runs under the fake day.
  engine.reset();
  Clock::ClearFake();
}

void EngineTest::RunFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine->Frame(dt);
}

void EngineTest::RunSeconds(float seconds, float dt) {
  // The small deduction absorbs float error: a quotient of 60.00001 gives 60 frames, not 61.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  RunFrames(frames, dt);
}

Scene& EngineTest::LoadScene(const std::string& name, SceneBuilder builder) {
  engine->RegisterScene(name, std::move(builder));
  engine->LoadSceneNow(name);
  return *engine->activeScene();
}

}  // namespace tov::testing
