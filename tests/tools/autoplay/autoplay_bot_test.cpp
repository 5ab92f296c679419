// The autoplay bot on the shipped scene: it wins through the pointer, uncovers a hidden
// twin, clicks on after a win and gives up and retries after a loss; the runner's
// autoplay op; and a headless run's analytics event file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frontend/level_finish_timing.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/runner/sim_protocol.h"
#include "platform/ui/ui_module.h"
#include "support/play_scene_fixture.h"
#include "support/temp_dir.h"
#include "tools/autoplay/autoplay_driver.h"
#include "tools/autoplay/autoplay_sim.h"

namespace {

using tov::GameObject;
using tov::Vec3;

class AutoplayBotTest : public PlaySceneTest {};

TEST_F(AutoplayBotTest, WinsALevelThroughThePointerWithinItsTime) {
  Load(3);
  AutoplayBot bot(engine());
  bool dragged = false;
  const float limit = static_cast<float>(LevelFinishTiming::instance->LevelFinishTime[3]);
  ASSERT_TRUE(PlayUntil(bot, [&] {
    dragged |= ObjectPicker::instance && ObjectPicker::instance->pickAble;
    return bot.result() != AutoplayResult::Playing;
  }, limit + 1));
  EXPECT_EQ(bot.result(), AutoplayResult::Won);
  EXPECT_EQ(bot.matches(), 10);
  EXPECT_TRUE(dragged) << "the objects were carried by the picker";
  EXPECT_LT(engine().gameTime(), limit);
}

// At a human pace a pick takes about 1.5 s from the press to the drop, some picks miss, and
// the level is still won in time; the fast bot takes a fraction of that.
TEST_F(AutoplayBotTest, AtAHumanPaceEachPickTakesAboutASecondAndAHalfAndSomeMiss) {
  double fastSeconds = 0;
  for (bool human : {false, true}) {
    SCOPED_TRACE(human ? "human pace" : "fast");
    Load(5);
    AutoplayOptions options;
    if (human) options.humanPace = HumanPace{.seed = 7};
    AutoplayBot bot(engine(), options);
    const float limit = static_cast<float>(LevelFinishTiming::instance->LevelFinishTime[5]);
    const double start = engine().gameTime();
    // How long the picker held each toy, from the press to the drop.
    std::vector<double> holds;
    double pressedAt = -1;
    ASSERT_TRUE(PlayUntil(bot, [&] {
      const bool holding = ObjectPicker::instance && ObjectPicker::instance->heldObject();
      if (holding && pressedAt < 0) pressedAt = engine().gameTime();
      if (!holding && pressedAt >= 0) {
        holds.push_back(engine().gameTime() - pressedAt);
        pressedAt = -1;
      }
      return bot.result() != AutoplayResult::Playing;
    }, limit + 1));
    EXPECT_EQ(bot.result(), AutoplayResult::Won);
    const double seconds = engine().gameTime() - start;
    if (!human) {
      fastSeconds = seconds;
      EXPECT_EQ(bot.picks(), 0) << "only a human pace counts picks";
      continue;
    }
    ASSERT_GE(holds.size(), 24u) << "two picks a pair at least";
    std::sort(holds.begin(), holds.end());
    EXPECT_NEAR(holds[holds.size() / 2], 1.5, 0.25) << "the median pick";
    EXPECT_GE(holds.front(), 1.0);
    EXPECT_LE(holds.back(), 2.0);
    EXPECT_GT(bot.misses(), 0);
    EXPECT_LT(bot.misses() * 4, bot.picks()) << "a miss now and then, not every other pick";
    EXPECT_GT(seconds, 2.5 * fastSeconds);
  }
}

// Told to, the bot plays the magnet, the freeze and hints through their buttons, and wins;
// by default it leaves the stocks alone.
TEST_F(AutoplayBotTest, WithBoostersItUsesThemThroughTheirButtonsAndStillWins) {
  for (bool boosters : {false, true}) {
    SCOPED_TRACE(boosters ? "boosters" : "none");
    GameData::SetHind(5);
    GameData::SetFreezTime(2);
    GameData::SetMagnets(2);
    Load(5);
    AutoplayBot bot(engine(), {.useBoosters = boosters});
    ASSERT_TRUE(PlayUntil(bot, [&] { return bot.result() != AutoplayResult::Playing; }, 100));
    EXPECT_EQ(bot.result(), AutoplayResult::Won);
    EXPECT_EQ(bot.matches(), 12);
    if (boosters) {
      EXPECT_EQ(GameData::GetMagnets(), 1) << "one magnet a level";
      EXPECT_EQ(GameData::GetFreezTime(), 1) << "one freeze a level";
      EXPECT_LT(GameData::GetHind(), 5);
    } else {
      EXPECT_EQ(GameData::GetMagnets(), 2);
      EXPECT_EQ(GameData::GetFreezTime(), 2);
      EXPECT_EQ(GameData::GetHind(), 5);
    }
  }
}

// With slot one holding an object whose twin lies under another object, the bot first
// drags the covering object away, then brings the twin.
// True when every ray the bot would try on `target` (its centre and four points around
// it) hits `cover` instead.
// Puts `toy` in slot one as the release zone would have; the slot records it on the next steps.
MatchPoint* SeatInSlotOne(GameObject* toy) {
  MatchPoint* one = MatchPointManager::instance->SlotOne();
  tov::Rigidbody::RemoveFrom(toy);
  toy->SetPosition(MatchPointManager::instance->placeOne->position());
  one->placeReserved = true;
  return one;
}

bool Hidden(GameObject* target, GameObject* cover) {
  tov::Camera* cam = tov::Camera::main();
  const Vec3 c = target->position();
  for (Vec3 at : {c, c + Vec3{0.18f, 0, 0}, c - Vec3{0.18f, 0, 0}, c + Vec3{0, 0, 0.18f}, c - Vec3{0, 0, 0.18f}}) {
    tov::Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(at));
    tov::RaycastHit hit;
    if (!tov::Physics::Raycast(ray.origin, ray.direction, hit, 100, 1u << 9) || hit.gameObject.get() != cover) return false;
  }
  return true;
}

// With slot one holding an object whose twin lies under another object, the bot first
// drags the covering object away, then brings the twin.
TEST_F(AutoplayBotTest, UncoversATwinHiddenUnderAnotherObject) {
  Load(0);
  host().RunSeconds(1.5f);
  GameObject* level = Find("Level");
  // Slot one gets the first Dice, as the release zone would have put it there.
  GameObject* first = Find("Level/Dice[0]");
  GameObject* twin = Find("Level/Dice[1]");
  MatchPoint* one = SeatInSlotOne(first);
  // Lay another object flat on the twin until one hides it from every ray the bot tries.
  GameObject* cover = nullptr;
  for (size_t i = 0; i < level->childCount() && !cover; ++i) {
    GameObject* candidate = level->GetChild(i);
    if (candidate->name == "Dice") continue;
    candidate->SetPosition(twin->position() + Vec3{0, 0.8f, 0});
    candidate->SetEulerAngles(Vec3::Zero());
    tov::Rigidbody::Of(candidate)->SetVelocity({});
    tov::Rigidbody::Of(candidate)->SetAngularVelocity({});
    host().RunSeconds(0.4f);
    if (Hidden(twin, candidate)) cover = candidate;
  }
  ASSERT_NE(cover, nullptr) << "no object of the level hides the twin";
  ASSERT_EQ(one->objectName, "Dice");

  const Vec3 hidden = twin->position();
  AutoplayBot bot(engine(), {.settleSeconds = 0});
  ASSERT_TRUE(PlayUntil(bot, [&] { return bot.matches() >= 1; }, 5.0f));
  EXPECT_GT(std::hypot(cover->position().x - hidden.x, cover->position().z - hidden.z), 1.0f);
  EXPECT_FALSE(first->GetComponent<tov::Collider>()->enabled()) << "the Dice pair went down";
}

// A thin toy whose middle lies under the pause button, its tip showing beside it: the bot
// presses on what shows, as a finger does, and brings it to its twin in slot one.
TEST_F(AutoplayBotTest, ReachesAThinToyByWhatShowsOfIt) {
  Load(4);
  host().RunSeconds(1.5f);
  GameObject* first = Find("Level/Carrot[0]");
  GameObject* twin = Find("Level/Carrot[1]");
  MatchPoint* one = SeatInSlotOne(first);

  auto& ui = engine().Module<tov::UiModule>();
  tov::Camera* cam = tov::Camera::main();
  auto covered = [&](Vec3 at) {
    Vec3 s = cam->WorldToScreenPoint(at);
    return ui.HitTest({s.x, s.y});
  };
  // The button's middle on the floor, and the twin laid there along x, its middle a little
  // inside the button's right edge.
  auto rect = ui.ScreenRect(Find("Canvas/InGameUi/TopBar/PauseButton"));
  ASSERT_TRUE(rect.has_value());
  const tov::Vec2 mid = rect->center();
  tov::Ray ray = cam->ScreenPointToRay({mid.x, mid.y, 0});
  const float rest = 0.14f;
  Vec3 under = ray.origin + ray.direction * ((rest - ray.origin.y) / ray.direction.y);
  const float pxPerUnit = cam->WorldToScreenPoint(under + Vec3{1, 0, 0}).x - cam->WorldToScreenPoint(under).x;
  under.x += rect->width * 0.5f / pxPerUnit - 0.24f;
  bool placed = false;
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    twin->SetPosition(under);
    twin->SetEulerAngles({0, yaw, 0});
    tov::Rigidbody::Of(twin)->SetVelocity({});
    tov::Rigidbody::Of(twin)->SetAngularVelocity({});
    host().RunSeconds(0.3f);
    const Vec3 c = twin->position();
    const bool middleCovered = covered(c) && covered(c + Vec3{0.18f, 0, 0}) && covered(c - Vec3{0.18f, 0, 0}) &&
                               covered(c + Vec3{0, 0, 0.18f}) && covered(c - Vec3{0, 0, 0.18f});
    float reach = 0;
    for (Vec3 p : twin->GetComponent<tov::ConvexHullCollider>()->points()) {
      const Vec3 w = twin->LocalToWorld().TransformPoint(p);
      if (!covered(w)) reach = std::max(reach, w.x - c.x);
    }
    if (middleCovered && reach > 0.3f) {
      placed = true;
      break;
    }
  }
  ASSERT_TRUE(placed) << "no heading lays the carrot's middle under the button with its tip out";
  ASSERT_EQ(one->objectName, "Carrot");

  AutoplayBot bot(engine(), {.settleSeconds = 0});
  ASSERT_TRUE(PlayUntil(bot, [&] { return bot.matches() >= 1; }, 5.0f));
  EXPECT_FALSE(first->GetComponent<tov::Collider>()->enabled()) << "the Carrot pair went down";
}

TEST_F(AutoplayBotTest, ClicksTheNextLevelButtonAfterAWin) {
  Load(0);
  AutoplayBot bot(engine(), {.clickNextAfterWin = true});
  ASSERT_TRUE(PlayUntil(bot, [&] { return bot.levelsStarted() == 2; }, 40.0f));
  EXPECT_EQ(GameData::GetLevel(), 1);
  EXPECT_EQ(GameData::GetCoins(), 100);
  EXPECT_EQ(bot.result(), AutoplayResult::Playing);
}

TEST_F(AutoplayBotTest, GivesUpAndRetriesAfterALoss) {
  Load(0);
  GameManager::instance->countdown.timeRemaining = 0.5f;
  AutoplayBot bot(engine(), {.retryAfterLoss = true});
  bool sawLoss = false;
  ASSERT_TRUE(PlayUntil(bot, [&] {
    sawLoss |= bot.result() == AutoplayResult::Lost;
    return bot.levelsStarted() == 2;
  }, 10.0f));
  EXPECT_TRUE(sawLoss);
  EXPECT_EQ(GameData::GetLevel(), 0);
  auto events = host().analytics().Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "level_fail");
}

// The component form, for hosts that only run frames: kept across loads, it plays one
// level after the other.
TEST_F(AutoplayBotTest, TheDriverComponentPlaysOnAcrossSceneLoads) {
  Load(0);
  GameObject* holder = engine().activeScene()->CreateObject("Autoplay");
  auto* driver = holder->AddComponent<AutoplayDriver>();
  engine().DontDestroyOnLoad(holder);
  for (int f = 0; f < 60 * 40 && GameData::GetLevel() < 2; ++f) host().Frame();
  EXPECT_EQ(GameData::GetLevel(), 2);
  ASSERT_NE(driver->bot(), nullptr);
  EXPECT_EQ(driver->bot()->levelsStarted(), 2);  // levels 0 and 1; the load of 2 is under way
  EXPECT_EQ(GameData::GetCoins(), 200);
}

TEST(AutoplaySimTest, PlaysMatchesOrTheWholeLevelOnTheRunnersHost) {
  tov::SimSession sim({.registerScenes = [](tov::Engine& e) { return scenes::RegisterAll(e); }});
  AddAutoplayOp(sim);
  auto run = [&](const std::string& line) { return nlohmann::json::parse(sim.HandleLine(line)); };
  EXPECT_EQ(run(R"({"op":"autoplay"})")["error"], "autoplay: no level is being played (load \"GamePlay\" first)");
  ASSERT_EQ(run(R"({"op":"load","scene":"GamePlay"})")["ok"], true);
  EXPECT_EQ(run(R"({"op":"autoplay","matches":0})")["error"], "autoplay: \"matches\" must be a whole number from 1 to 1000000, got 0");
  EXPECT_EQ(run(R"({"op":"autoplay","frames":"many"})")["error"], "autoplay: \"frames\" must be a whole number from 1 to 1000000, got \"many\"");

  auto two = run(R"({"op":"autoplay","matches":2})");
  EXPECT_EQ(two["ok"], true);
  EXPECT_EQ(two["result"], "playing");
  EXPECT_EQ(two["matches"], 2);
  auto capped = run(R"({"op":"autoplay","frames":5})");
  EXPECT_EQ(capped["frames"], 5);
  auto rest = run(R"({"op":"autoplay"})");
  EXPECT_EQ(rest["result"], "win");
  EXPECT_EQ(rest["matches"].get<int>() + two["matches"].get<int>() + capped["matches"].get<int>(), 6);
  EXPECT_EQ(run(R"({"op":"autoplay"})")["frames"], 0) << "an ended level answers at once";
}

// The headless game's events go to the data folder's event file as well.
class AnalyticsFileTest : public PlaySceneTest {
 protected:
  static tov::HeadlessHostOptions WithFile(const tov::testing::TempDir& dir) {
    return {.dataDir = dir.path(), .analyticsOut = tov::DesktopAnalyticsBackend::InDataFolder(dir.path())};
  }
  AnalyticsFileTest() : PlaySceneTest(WithFile(dir_)) {}
  static inline tov::testing::TempDir dir_;
};

TEST_F(AnalyticsFileTest, AWonAndALostLevelEachWriteTheirEvent) {
  Load(7);
  AutoplayBot bot(engine(), {.retryAfterLoss = true});
  ASSERT_TRUE(PlayUntil(bot, [&] { return bot.result() == AutoplayResult::Won; }, 60.0f));
  Load(7);
  GameManager::instance->countdown.timeRemaining = 0.5f;
  ASSERT_TRUE(PlayUntil(bot, [&] { return GameManager::instance->lostPage.levelFailPage->activeSelf(); }, 10.0f));

  std::ifstream file(dir_ / tov::DesktopAnalyticsBackend::kFileName);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  const char* names[] = {"level_success", "level_fail"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(events[i]["event"], names[i]);
    auto params = events[i]["params"];
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0]["value"], "Tovarin 7");
    for (size_t p = 1; p < 4; ++p) {
      EXPECT_EQ(params[p]["type"], "int64");
      EXPECT_EQ(params[p]["value"], 1);
    }
    EXPECT_EQ(params[1]["name"], "number_of_attempts");
    EXPECT_EQ(params[2]["name"], "elapsed_time_sec");
    EXPECT_EQ(params[3]["name"], "hint_used");
  }
}

}  // namespace
