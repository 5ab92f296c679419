#pragma once
// A headless engine per test with a fixed frame time, seed 1 and the fake day "01/01".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace tov::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  static constexpr float kDt = 1.0f / 60.0f;
  /// Runs n frames of dt seconds.
  void RunFrames(int n, float dt = kDt);
  /// Runs frames of dt until at least `seconds` of real time have passed.
  void RunSeconds(float seconds, float dt = kDt);
  /// Registers a scene with this builder and loads it now.
  Scene& LoadScene(const std::string& name, SceneBuilder builder);

  std::unique_ptr<Engine> engine;
};

}  // namespace tov::testing
