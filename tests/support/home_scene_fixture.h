#pragma once
// The shipped HomePage scene on a headless host (preferences in memory, day "01/01").
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/progress/game_data.h"
#include "platform/host/headless_host.h"
#include "platform/inspect/object_path.h"
#include "scenes/registry.h"

class HomeSceneTest : public ::testing::Test {
 protected:
  explicit HomeSceneTest(float frameTime = 1.0f / 60.0f)
      : host_(std::make_unique<tov::HeadlessHost>(tov::HeadlessHostOptions{.frameTime = frameTime})) {
    EXPECT_EQ(scenes::RegisterAll(engine()), "");
  }

  tov::HeadlessHost& host() { return *host_; }
  tov::Engine& engine() { return host_->engine(); }

  /// Loads the home scene and runs its first frame; with `offered` false the day's wheel
  /// was already offered.
  void Load(bool offered = false) {
    if (!offered) GameData::SetDate("01/01");
    engine().LoadSceneNow("HomePage");
    host().Frame();
  }

  tov::GameObject* Find(const std::string& path) {
    std::string error;
    tov::GameObject* obj = tov::ResolvePath(engine(), path, &error);
    EXPECT_NE(obj, nullptr) << error;
    return obj;
  }

  std::unique_ptr<tov::HeadlessHost> host_;
};
