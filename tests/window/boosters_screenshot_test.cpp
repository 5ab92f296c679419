// The boosters as a player sees them, rendered by Mesa's software renderer: the shop panel
// open over a level offering a hint, the magnet in the middle of the box with its catch,
// and the frozen timer. Each picture is checked where the layout says things are.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "game/frontend/shop_handler.h"
#include "game/play/boosters/magnet_power.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/render/camera.h"
#include "platform/host/sdl/run_window.h"
#include "platform/input/input.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"
#include "window/picture_checks.h"

namespace tov {
namespace {

using pictures::PixelAt;
using pictures::Share;

constexpr float kFrame = 1.0f / 30.0f;

WindowHost::Options Options(const std::filesystem::path& dataDir) {
  WindowHost::Options o = ScreenshotHostOptions();
  o.width = Input::kDefaultScreenWidth;
  o.height = Input::kDefaultScreenHeight;
  o.dataDir = dataDir;
  return o;
}

SceneShot Play(const std::filesystem::path& dataDir, const std::function<void(WindowHost&)>& onStart = {}) {
  return RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "GamePlay", 0.5f, onStart, Options(dataDir), kFrame);
}

void Keep(const RgbaImage& image, const char* name) { pictures::Keep("TOVARIN_KEEP_PLAY_SHOTS", image, name); }

RgbaImage Frames(WindowHost& host, float seconds) { return pictures::Frames(host, seconds, kFrame); }

Rect ScreenRectOf(WindowHost& host, GameObject* obj) {
  std::optional<Rect> r = host.engine().Module<UiModule>().ScreenRect(obj);
  EXPECT_TRUE(r.has_value()) << obj->HierarchyPath();
  return r.value_or(Rect{});
}

TEST(BoostersScreenshotTest, TheShopOpensOverTheLevelWithTheHintIcon) {
  testing::TempDir dir;
  SceneShot shot = Play(dir.path());
  ASSERT_EQ(shot.error, "");
  ASSERT_TRUE(ShopHandler::instance);
  ShopHandler& shop = *ShopHandler::instance;
  shop.OpenShopFor(ShopHandler::kHind);
  RgbaImage img = Frames(*shot.host, 0.5f);
  Keep(img, "shop_hint.png");

  // The cover dims the level around the panel; the panel is its light paper colour.
  Rect page = ScreenRectOf(*shot.host, shop.shopPage.get());
  EXPECT_GT(page.width, 400);
  auto paper = [](Rgba8 p) { return p.r > 220 && p.g > 210 && p.b > 190; };
  EXPECT_GT(Share(img, {page.x + 20, page.y + page.height * 0.82f, page.width - 40, 30}, paper), 0.8f) << "the panel's top band";
  Rect above{0, page.y + page.height + 10, static_cast<float>(img.width()), 40};
  EXPECT_LT(Share(img, above, [](Rgba8 p) { return p.r + p.g + p.b > 500; }), 0.05f) << "the level above is dimmed";
  // The hint icon is a yellow bulb in the icon's rectangle.
  Rect icon = ScreenRectOf(*shot.host, shop.iconObj->gameObject());
  EXPECT_GT(Share(img, icon, [](Rgba8 p) { return p.r > 200 && p.g > 150 && p.b < 120; }), 0.12f) << "no bulb";
  // The watch button is green.
  Rect watch = ScreenRectOf(*shot.host, shop.shopPage->FindChild("Content")->FindChild("WatchButton"));
  EXPECT_GT(Share(img, watch, [](Rgba8 p) { return p.g > 150 && p.r < 140 && p.b < 140; }), 0.4f);
}

TEST(BoostersScreenshotTest, TheMagnetHangsOverTheMiddleOfTheBoxWithItsCatch) {
  testing::TempDir dir;
  SceneShot shot = Play(dir.path(), [](WindowHost&) {
    GameData::Set_Is_MagnetSelected(1);
    GameData::SetMagnets(1);
  });
  ASSERT_EQ(shot.error, "");
  // Three pairs chosen and carried; the magnet holds them until 6.55 s.
  RgbaImage img = Frames(*shot.host, 5.9f);
  Keep(img, "magnet_catch.png");
  GameObject* magnet = shot.host->engine().activeScene()->FindRoot("Magnet");
  ASSERT_TRUE(magnet);
  ASSERT_EQ(magnet->childCount(), 9u) << "three own children and three pairs";
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  // The red horseshoe over the middle of the screen, its catch at its poles.
  Vec3 centre = cam->WorldToScreenPoint(magnet->position());
  EXPECT_NEAR(centre.x, img.width() * 0.5f, 2.0f);
  auto red = [](Rgba8 p) { return p.r > 150 && p.g < 90 && p.b < 90; };
  EXPECT_GT(Share(img, {centre.x - 90, centre.y - 40, 180, 160}, red), 0.15f) << "no red magnet";
  for (size_t i = MagnetPower::kOwnChildren; i < magnet->childCount(); ++i) {
    Vec3 at = cam->WorldToScreenPoint(magnet->GetChild(i)->position());
    Vec3 pole = cam->WorldToScreenPoint(magnet->GetChild(i % 2 == 1 ? 2 : 1)->position());
    EXPECT_LT(std::hypot(at.x - pole.x, at.y - pole.y), 5.0f) << magnet->GetChild(i)->name << " not at its pole";
  }
}

TEST(BoostersScreenshotTest, TheFrozenTimerIsIcyAndBackToNormalAfterFiveSeconds) {
  testing::TempDir dir;
  SceneShot shot = Play(dir.path(), [](WindowHost&) { GameData::SetFreezTime(1); });
  ASSERT_EQ(shot.error, "");
  ASSERT_TRUE(GameManager::instance);
  GameManager& gm = *GameManager::instance;
  Rect timer = ScreenRectOf(*shot.host, gm.countdown.timmerBg_Obj.get());
  // The band above the digits: the panel's own colour.
  Rect band{timer.x + timer.width * 0.3f, timer.y + timer.height * 0.78f, timer.width * 0.4f, timer.height * 0.1f};
  auto icy = [](Rgba8 p) { return p.b > 200 && p.g > 150 && p.r > 90 && p.r < p.b; };
  RgbaImage before = Frames(*shot.host, 0.1f);
  EXPECT_LT(Share(before, band, icy), 0.05f) << "the normal timer is dark";

  gm.FreezeTime();
  RgbaImage frozen = Frames(*shot.host, 1.0f);
  Keep(frozen, "timer_frozen.png");
  EXPECT_GT(Share(frozen, band, icy), 0.8f) << "the frozen timer is icy blue";
  const std::string shown = gm.countdown.timeText->text;
  RgbaImage later = Frames(*shot.host, 3.0f);
  EXPECT_EQ(gm.countdown.timeText->text, shown) << "the time stands still";
  EXPECT_GT(Share(later, band, icy), 0.8f);
  RgbaImage after = Frames(*shot.host, 1.5f);
  EXPECT_LT(Share(after, band, icy), 0.05f) << "back to normal after 5 s";
}

}  // namespace
}  // namespace tov
