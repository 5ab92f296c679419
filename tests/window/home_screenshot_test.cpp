// The home scene as a player first sees it, rendered by Mesa's software renderer: the home
// page, the booster pop-up, the daily wheel turning and its prize panel. Each picture is
// checked where the layout says things are. TOVARIN_KEEP_HOME_SHOTS (a folder) keeps them.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "game/frontend/home_page.h"
#include "game/frontend/shop_handler.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/progress/game_data.h"
#include "platform/core/clock.h"
#include "platform/host/sdl/run_window.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"
#include "window/picture_checks.h"

namespace tov {
namespace {

using pictures::PixelAt;
using pictures::Share;

constexpr float kFrame = 1.0f / 30.0f;
// The size of the README's pictures.
constexpr int kWidth = 540, kHeight = 960;

// The home scene, with the day's wheel already offered unless `fresh`.
SceneShot Home(const std::filesystem::path& dataDir, bool fresh) {
  WindowHost::Options o = ScreenshotHostOptions();
  o.width = kWidth;
  o.height = kHeight;
  o.dataDir = dataDir;
  return RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "HomePage", 0.0f,
                     [fresh](WindowHost&) { GameData::SetDate(fresh ? "" : Clock::Today()); }, o, kFrame);
}

void Keep(const RgbaImage& image, const char* name) { pictures::Keep("TOVARIN_KEEP_HOME_SHOTS", image, name); }

RgbaImage Frames(WindowHost& host, float seconds) { return pictures::Frames(host, seconds, kFrame); }

// Where an element is on the picture: the game lays out a screen at least 1280 lines tall
// and the window shows it scaled down.
Rect RectOf(WindowHost& host, GameObject* obj) {
  std::optional<Rect> r = host.engine().Module<UiModule>().ScreenRect(obj);
  EXPECT_TRUE(r.has_value());
  const float k = static_cast<float>(kWidth) / static_cast<float>(host.width());
  Rect out = r.value_or(Rect{});
  return {out.x * k, out.y * k, out.width * k, out.height * k};
}

// Coarse colours seen in a rectangle: a painted wheel has many, a flat panel few.
size_t Colours(const RgbaImage& img, Rect rect) {
  std::set<int> seen;
  for (float y = rect.y + 0.5f; y < rect.y + rect.height; y += 3)
    for (float x = rect.x + 0.5f; x < rect.x + rect.width; x += 3) {
      Rgba8 p = PixelAt(img, {x, y});
      seen.insert((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32));
    }
  return seen.size();
}

auto White = [](Rgba8 p) { return p.r > 225 && p.g > 225 && p.b > 225; };
auto Green = [](Rgba8 p) { return p.g > 150 && p.r < 150 && p.b < 150; };
// The pale ink of a line on the wheel's purple card.
auto Light = [](Rgba8 p) { return p.r > 180 && p.g > 180 && p.b > 200; };

TEST(HomeScreenshotTest, TheHomePageShowsTheLevelOnItsPlayButtonAndTheCoins) {
  testing::TempDir dir;
  SceneShot shot = Home(dir.path(), false);
  ASSERT_EQ(shot.error, "");
  RgbaImage img = Frames(*shot.host, 0.5f);
  Keep(img, "home.png");
  ASSERT_TRUE(HomePage::instance);
  HomePage& home = *HomePage::instance;
  Rect play = RectOf(*shot.host, home.levelNumber->parent());
  EXPECT_GT(Share(img, play, Green), 0.5f) << "the play button is green";
  EXPECT_GT(Share(img, RectOf(*shot.host, home.levelNumber.get()), White), 0.08f) << "LEVEL 1 is written on it";
  EXPECT_GT(Share(img, RectOf(*shot.host, home.coind_Text->gameObject()), White), 0.01f) << "the coin count";
  EXPECT_NEAR(play.center().x, kWidth * 0.5f, 2.0f);
}

TEST(HomeScreenshotTest, TheBoosterPopUpShowsBothBoostersWithTheirBadges) {
  testing::TempDir dir;
  SceneShot shot = Home(dir.path(), false);
  ASSERT_EQ(shot.error, "");
  GameData::SetMagnets(2);
  HomePage::instance->BoosterPopUp();
  Frames(*shot.host, 0.6f);
  HomePage::instance->OnSelectMagnet();
  RgbaImage img = Frames(*shot.host, 0.1f);
  Keep(img, "boosters.png");
  GameObject* panel = HomePage::instance->boosterPopUp->GetChild(0);
  Rect rect = RectOf(*shot.host, panel);
  EXPECT_GT(rect.width, kWidth * 0.7f) << "the panel has grown";
  auto paper = [](Rgba8 p) { return p.r > 220 && p.g > 210 && p.b > 190; };
  EXPECT_GT(Share(img, {rect.x + 20, rect.y + rect.height * 0.88f, rect.width - 40, 8}, paper), 0.6f) << "the panel's top band";
  // The ticked magnet's badge is the green tick; the extra time's the green plus.
  for (const Ref<Text>& label : {Spinner::instance->magnetText, Spinner::instance->extraTime})
    EXPECT_GT(Share(img, RectOf(*shot.host, label->gameObject()->parent()), Green), 0.3f);
}

// An empty booster opens the shop over the pop-up, whose corner shows beside the shop's:
// only the shop's close button is there to see, even dimmed.
TEST(HomeScreenshotTest, TheShopOverTheBoosterPopUpShowsOneCloseButton) {
  testing::TempDir dir;
  SceneShot shot = Home(dir.path(), false);
  ASSERT_EQ(shot.error, "");
  HomePage::instance->BoosterPopUp();
  Frames(*shot.host, 0.6f);
  GameObject* close = HomePage::instance->boosterPopUp->GetChild(0)->FindChild("CloseButton");
  const Rect corner = RectOf(*shot.host, close);
  auto reddish = [](Rgba8 p) { return p.r > 70 && p.r > 2 * p.g && p.r > 2 * p.b; };
  EXPECT_GT(Share(Frames(*shot.host, kFrame), corner, reddish), 0.3f) << "the pop-up's own close button";
  HomePage::instance->OnSelectMagnet();  // no magnet: the shop opens for one
  RgbaImage img = Frames(*shot.host, 0.4f);
  Keep(img, "boosters_shop.png");
  // The part of the corner above the shop's page, where the shop's own button is not.
  const Rect page = RectOf(*shot.host, ShopHandler::instance->shopPage.get());
  const float above = page.y + page.height;
  ASSERT_GT(corner.y + corner.height, above + 10);
  EXPECT_LT(Share(img, {corner.x, above, corner.width, corner.y + corner.height - above}, reddish), 0.02f)
      << "a second close button beside the shop's";
}

TEST(HomeScreenshotTest, TheDailyWheelTurnsOverItsDarkCoverAndShowsThePrize) {
  testing::TempDir dir;
  SceneShot shot = Home(dir.path(), true);
  ASSERT_EQ(shot.error, "");
  Frames(*shot.host, 1.2f);
  ASSERT_TRUE(Spinner::instance);
  Spinner& wheel = *Spinner::instance;
  wheel.StarSpin();
  RgbaImage spinning = Frames(*shot.host, 0.4f);
  Keep(spinning, "wheel.png");
  Rect disc = RectOf(*shot.host, wheel.gameObject());
  EXPECT_NEAR(disc.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_GT(Colours(spinning, disc), 25u) << "the painted segments";
  Rect top{0, static_cast<float>(kHeight) - 8, static_cast<float>(kWidth), 8};
  EXPECT_LT(Share(spinning, top, [](Rgba8 p) { return p.r + p.g + p.b > 300; }), 0.05f) << "the home page is dimmed";
  EXPECT_GT(wheel.gameObject()->eulerAngles().z, 1.0f) << "the wheel turns";

  // 600 frames of slowing down (20 s at these 30 frames a second), then the grant 0.8 s on.
  wheel.StopSpin();
  Frames(*shot.host, 21.2f);
  ASSERT_TRUE(wheel.spinReward->activeSelf());
  RgbaImage prize = Frames(*shot.host, 0.3f);
  Keep(prize, "prize.png");
  Rect card = RectOf(*shot.host, wheel.spinReward.get());
  EXPECT_GT(Share(prize, {card.x + 30, card.center().y - 20, card.width - 60, 10}, [](Rgba8 p) { return p.r > 150; }), 0.3f);
  Rect claim = RectOf(*shot.host, wheel.spinReward->FindChild("ClaimButton"));
  EXPECT_GT(Share(prize, claim, Green), 0.4f) << "the claim button";

  // Claimed: the button shows the video face and the line under it says so.
  wheel.OnclickClaim();
  RgbaImage video = Frames(*shot.host, 0.2f);
  Keep(video, "wheel_video.png");
  EXPECT_GT(Share(video, RectOf(*shot.host, wheel.luckySpin->FindChild("Caption")), Light), 0.015f) << "the line is written";
}

// The four-prize wheel's spin button, the line under it and the two counts, each apart.
TEST(HomeScreenshotTest, ThePrizeWheelShowsItsLineAndCountsApart) {
  testing::TempDir dir;
  SceneShot shot = Home(dir.path(), false);
  ASSERT_EQ(shot.error, "");
  ASSERT_TRUE(Spinner1::instance);
  Spinner1& wheel = *Spinner1::instance;
  wheel.OpenLuckySpin();
  RgbaImage img = Frames(*shot.host, 1.2f);
  Keep(img, "prize_wheel.png");
  GameObject* card = wheel.luckySpin.get();
  const Rect caption = RectOf(*shot.host, card->FindChild("Caption"));
  EXPECT_GT(Share(img, caption, Light), 0.015f) << "the line is written";
  for (const char* other : {"SpinButton", "MagnetCount", "ExtraTimeCount"}) {
    SCOPED_TRACE(other);
    const Rect r = RectOf(*shot.host, card->FindChild(other));
    EXPECT_TRUE(r.y >= caption.y + caption.height || r.y + r.height <= caption.y) << "no overlap with the line";
  }
}

}  // namespace
}  // namespace tov
