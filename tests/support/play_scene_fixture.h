#pragma once
// The shipped GamePlay scene on a headless host (preferences in memory), with helpers to
// find objects by path and to let the bot play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "game/progress/game_data.h"
#include "platform/host/headless_host.h"
#include "platform/inspect/object_path.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scenes/game_play/game_play_scene.h"
#include "scenes/registry.h"
#include "scenes/shared/play_box_layout.h"
#include "tools/autoplay/autoplay_bot.h"

class PlaySceneTest : public ::testing::Test {
 protected:
  explicit PlaySceneTest(tov::HeadlessHostOptions options = {}) : host_(std::make_unique<tov::HeadlessHost>(std::move(options))) {
    EXPECT_EQ(scenes::RegisterAll(engine()), "");
  }

  tov::HeadlessHost& host() { return *host_; }
  tov::Engine& engine() { return host_->engine(); }

  /// Loads GamePlay at stored level `level` and runs its first frame.
  void Load(int level = 0) {
    GameData::SetLevel(level);
    engine().LoadSceneNow(scenes::kGamePlayScene);
    host().Frame();
  }

  tov::GameObject* Find(const std::string& path) {
    std::string error;
    tov::GameObject* obj = tov::ResolvePath(engine(), path, &error);
    EXPECT_NE(obj, nullptr) << error;
    return obj;
  }

  /// Where a world point is on the screen, in pixels.
  tov::Vec2 ScreenOf(tov::Vec3 world) {
    tov::Vec3 p = tov::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  /// Lays `toy` on top of the heap's middle, turned as the level placed it, and lets it
  /// land, so a press there finds it.
  void OnTop(tov::GameObject* toy) {
    toy->SetPosition({0, 3.0f, 1.0f});
    tov::Rigidbody::Of(toy)->SetVelocity({});
    tov::Rigidbody::Of(toy)->SetAngularVelocity({});
    host().RunSeconds(0.6f);
  }

  /// Where the player lets go over the match area: the zone's middle at carrying height.
  tov::Vec2 ZonePoint() {
    tov::Vec3 zone = OnReleaseObject::instance->gameObject()->position();
    return ScreenOf({zone.x, scenes::box::kHoldHeight, zone.z});
  }

  /// Presses on `toy`, carries it to `to` over `frames` frames and lets go, as a finger does
  /// (the press must find the toy on top).
  void DragToy(tov::GameObject* toy, tov::Vec2 to, int frames) {
    tov::Input& input = host().input();
    const tov::Vec2 from = ScreenOf(toy->position());
    input.InjectDown(from.x, from.y);
    host().Frame();
    ASSERT_TRUE(ObjectPicker::instance->pickAble && ObjectPicker::instance->heldObject() == toy)
        << toy->name << " is not on top where the finger presses";
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      input.InjectMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      host().Frame();
    }
    beforeRelease(toy);
    input.InjectUp();
    host().Frame();
  }
  /// Called by DragToy with the toy still held, just before the finger lets go.
  std::function<void(tov::GameObject*)> beforeRelease = [](tov::GameObject*) {};

  /// Frames with the bot until `done` holds or `maxSeconds` of frames have run.
  bool PlayUntil(AutoplayBot& bot, const std::function<bool()>& done, float maxSeconds) {
    const int frames = tov::HeadlessHost::FramesFor(maxSeconds, host().frameTime());
    for (int i = 0; i < frames; ++i) {
      bot.Observe();
      if (done()) return true;
      bot.BeforeFrame();
      host().Frame();
    }
    bot.Observe();
    return done();
  }

  std::unique_ptr<tov::HeadlessHost> host_;
};
