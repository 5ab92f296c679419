// The play scene's pages and pop-ups in a window, rendered by Mesa's software renderer:
// each opened the way the level controller opens it, its picture kept under
// $TOVARIN_KEEP_PLAY_SHOTS for a person to look at, and checked where the layout says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/host/sdl/run_window.h"
#include "platform/input/input.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"
#include "picture_checks.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Page {
  const char* file;
  std::function<void(GameManager&)> open;
  float seconds;
};

class ResultPagesScreenshotTest : public ::testing::Test {
 protected:
  /// A fresh window on the level's start (one host at a time).
  void Start() {
    shot_.host.reset();
    WindowHost::Options o = ScreenshotHostOptions();
    o.width = Input::kDefaultScreenWidth;
    o.height = Input::kDefaultScreenHeight;
    o.dataDir = dir_.path();
    // A player past the first level's drag hand, which would lie under the pages.
    shot_ = RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "GamePlay", 1.0f,
                        [](WindowHost&) { GameData::SetDragTutorial(1); }, o, kFrame);
    ASSERT_EQ(shot_.error, "");
    ASSERT_TRUE(GameManager::instance);
  }
  RgbaImage Open(const Page& page) {
    page.open(*GameManager::instance);
    RgbaImage img = pictures::Frames(*shot_.host, page.seconds, kFrame);
    pictures::Keep("TOVARIN_KEEP_PLAY_SHOTS", img, page.file);
    return img;
  }
  Rect RectOf(const char* path) {
    GameObject* obj = nullptr;
    shot_.host->engine().ForEachObject([&](GameObject& o) {
      if (o.HierarchyPath() == path) obj = &o;
    });
    auto rect = obj ? shot_.host->engine().Module<UiModule>().ScreenRect(obj) : std::nullopt;
    return rect.value_or(Rect{});
  }

  testing::TempDir dir_;
  SceneShot shot_;
};

int Brightness(Rgba8 p) { return p.r + p.g + p.b; }

bool Overlap(Rect a, Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool Inside(Rect a, Rect pop) {
  return a.width > 0 && a.x >= pop.x && a.y >= pop.y && a.x + a.width <= pop.x + pop.width && a.y + a.height <= pop.y + pop.height;
}

// The dark ink of a row of text on a light panel: its bounding box in screen pixels.
struct Ink {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};
Ink InkIn(const RgbaImage& img, Rect rect) {
  Ink ink;
  for (float y = rect.y + 0.5f; y < rect.y + rect.height; ++y)
    for (float x = rect.x + 0.5f; x < rect.x + rect.width; ++x)
      if (Brightness(pictures::PixelAt(img, {x, y})) < 300) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
      }
  return ink;
}

TEST_F(ResultPagesScreenshotTest, EveryPageShowsAsLaidOut) {
  const Page pages[] = {
      {"page_pause.png", [](GameManager& gm) { gm.OnClickPause(); }, 0.8f},
      {"page_lose.png", [](GameManager& gm) { gm.LevelLoosePop(); }, 0.8f},
      {"page_lose_coins.png",
       [](GameManager& gm) {
         gm.LevelLoosePop();
         gm.lostPage.videoADBtn->SetActive(false);  // as on a second loss the same day
         gm.lostPage.coinsBtn->SetActive(true);
       },
       0.8f},
      {"page_lose_warning.png",
       [](GameManager& gm) {
         gm.LevelLoosePop();
         gm.LevelLoosePopClose();  // the first close brings the last warning
       },
       1.3f},
      {"page_failed.png", [](GameManager& gm) { gm.LevelFailed(); }, 0.3f},
      {"page_bonus.png", [](GameManager& gm) { gm.OpenRewardVideoPopUp(); }, 0.5f},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.file);
    Start();
    RgbaImage before = pictures::Frames(*shot_.host, kFrame, kFrame);
    RgbaImage img = Open(p);
    // Every page and pop-up dims the box around its panel: high on the heap, clear of
    // every panel, the picture is darker than before it opened.
    const Vec2 clear{360, 1110};
    EXPECT_LT(Brightness(pictures::PixelAt(img, clear)), Brightness(pictures::PixelAt(before, clear)) * 4 / 5);
    if (std::string(p.file) == "page_failed.png") {
      // "LEVEL" and its number: one line of ink, one height, centred on the panel.
      const Rect row = RectOf("Canvas/LevelFailPage/Panel/LevelLabel");
      const Ink word = InkIn(img, {row.x, row.y, row.width, row.height});
      const Rect numRect = RectOf("Canvas/LevelFailPage/Panel/LevelNum");
      const Ink number = InkIn(img, numRect);
      EXPECT_NEAR(word.bottom, number.bottom, 1.5f) << "one baseline";
      EXPECT_NEAR(word.top, number.top, 1.5f) << "one size";
      EXPECT_NEAR((word.left + number.right) * 0.5f, 360.0f, 12.0f) << "centred";
    }
    if (std::string(p.file) == "page_lose_warning.png") {
      // The warning takes the question's place: nothing on the pop-up lies over anything else.
      const char* continued = GameManager::instance->lostPage.videoADBtn->activeSelf() ? "VideoButton" : "CoinsButton";
      const char* const parts[] = {"Title", "CloseButton", continued, "WarningSlot/LastWarningPop/Title",
                                   "WarningSlot/LastWarningPop/Message", "WarningSlot/LastWarningPop/GiveUpButton"};
      const Rect pop = RectOf("Canvas/LevelLoosePop");
      auto part = [&](size_t i) { return RectOf((std::string("Canvas/LevelLoosePop/") + parts[i]).c_str()); };
      for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_TRUE(Inside(part(i), pop)) << parts[i] << " on the pop-up";
        for (size_t k = i + 1; k < std::size(parts); ++k) EXPECT_FALSE(Overlap(part(i), part(k))) << parts[i] << " and " << parts[k];
      }
      for (const char* gone : {"Clock", "Message"}) {
        const Rect r = RectOf((std::string("Canvas/LevelLoosePop/WarningSlot/LastWarningPop/Question/") + gone).c_str());
        EXPECT_GT(r.width, 0) << gone;
        EXPECT_FALSE(Overlap(r, pop)) << "the question's " << gone << " has left";
      }
    }
    if (std::string(p.file) == "page_lose_coins.png") {
      const Rect button = RectOf("Canvas/LevelLoosePop/CoinsButton");
      const Ink group = InkIn(img, button);
      EXPECT_NEAR((group.left + group.right) * 0.5f, button.x + button.width * 0.5f, 8.0f) << "\"+60 s 100\" centred";
    }
  }
}

// In its last ten seconds the clock is drawn red.
TEST_F(ResultPagesScreenshotTest, TheLastSecondsShowARedClock) {
  Start();
  const Rect clock = RectOf("Canvas/InGameUi/TimerBg/TimeText");
  auto red = [](Rgba8 p) { return p.r > 180 && p.g < 130 && p.b < 130; };
  const float calm = pictures::Share(pictures::Frames(*shot_.host, kFrame, kFrame), clock, red);
  RgbaImage img = Open({"clock_urgent.png", [](GameManager& gm) { gm.countdown.timeRemaining = 9.6f; }, 0.2f});
  EXPECT_EQ(calm, 0.0f);
  EXPECT_GT(pictures::Share(img, clock, red), 0.03f);
}

// The win's confetti is drawn over the complete page and its dark cover: inside the panel
// the picture changes when the celebration is switched off.
TEST_F(ResultPagesScreenshotTest, TheWinsConfettiShowsOverTheCompletePage) {
  Start();
  RgbaImage with = Open({"page_complete.png", [](GameManager& gm) { gm.LevelComplete(); }, 2.2f});
  GameManager::instance->wonPage.levelCompleteEffect->SetActive(false);
  RgbaImage without = pictures::Frames(*shot_.host, kFrame, kFrame);
  const Rect panel = RectOf("Canvas/LevelCompletePage/Panel");
  ASSERT_GT(panel.width, 100.0f);
  int differing = 0, all = 0;
  for (float y = panel.y + 0.5f; y < panel.y + panel.height; y += 2)
    for (float x = panel.x + 0.5f; x < panel.x + panel.width; x += 2) {
      Rgba8 a = pictures::PixelAt(with, {x, y}), b = pictures::PixelAt(without, {x, y});
      ++all;
      differing += std::abs(Brightness(a) - Brightness(b)) > 30;
    }
  EXPECT_GT(differing, all / 200) << "no confetti over the panel";
}

// Every third win opens the bonus pop-up under the confetti: its title and its line read as
// they do with the celebration switched off.
TEST_F(ResultPagesScreenshotTest, TheWinsConfettiLeavesTheBonusPopupReadable) {
  Start();
  LevelWonPage::countLevelComplete = 2;
  RgbaImage with = Open({"page_bonus_confetti.png", [](GameManager& gm) { gm.LevelComplete(); }, 2.4f});
  GameManager::instance->wonPage.levelCompleteEffect->SetActive(false);
  RgbaImage without = pictures::Frames(*shot_.host, kFrame, kFrame);
  for (const char* line : {"Canvas/RewardVideoPopup/Panel/Title", "Canvas/RewardVideoPopup/Panel/Message"}) {
    SCOPED_TRACE(line);
    const Rect rect = RectOf(line);
    ASSERT_GT(rect.width, 100.0f);
    int differing = 0;
    for (float y = rect.y + 0.5f; y < rect.y + rect.height; ++y)
      for (float x = rect.x + 0.5f; x < rect.x + rect.width; ++x)
        differing += std::abs(Brightness(pictures::PixelAt(with, {x, y})) - Brightness(pictures::PixelAt(without, {x, y}))) > 30;
    EXPECT_EQ(differing, 0) << "confetti over the line";
  }
  // Once the pop-up gives way to the complete page, the confetti rains over that again.
  GameManager::instance->wonPage.levelCompleteEffect->SetActive(true);
  GameManager::instance->CloseRewardVideoPopUp();
  pictures::Frames(*shot_.host, 0.5f, kFrame);
  EXPECT_TRUE(GameManager::instance->wonPage.levelCompletePage->activeSelf());
  tov::GameObject* burst = GameManager::instance->wonPage.levelCompleteEffect->GetChild(0);
  EXPECT_TRUE(burst->GetComponent<ParticleSystem>()->overInterface);
}

}  // namespace
}  // namespace tov
