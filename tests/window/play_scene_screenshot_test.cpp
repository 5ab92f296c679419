// The real play scene in a window, rendered by Mesa's software renderer: a screenshot at
// the level's start and one after the bot's first match, each checked against where the
// camera and the layout say things are. The theme is drawn at random, so the checks read
// its materials instead of knowing colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/level_finish_timing.h"
#include "game/play/game_manager.h"
#include "game/play/theme_manager.h"
#include "platform/core/engine.h"
#include "platform/host/sdl/run_window.h"
#include "platform/input/input.h"
#include "platform/inspect/object_path.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "scenes/shared/play_box_layout.h"
#include "support/temp_dir.h"
#include "tools/autoplay/autoplay_driver.h"

namespace tov {
namespace {

// The default window: the picker keeps a carried object 300 px above the bottom, which on a
// smaller window would be above the release zone and the bot could not drop.
constexpr int kWidth = Input::kDefaultScreenWidth, kHeight = Input::kDefaultScreenHeight;
constexpr float kFrame = 1.0f / 30.0f;

WindowHost::Options PlayOptions(const std::filesystem::path& dataDir) {
  WindowHost::Options o = ScreenshotHostOptions();
  o.width = kWidth;
  o.height = kHeight;
  o.dataDir = dataDir;
  return o;
}

SceneSetup GameScenes() {
  return [](Engine& e) { return scenes::RegisterAll(e); };
}

AutoplayDriver* AddBot(WindowHost& host) {
  GameObject* holder = host.engine().activeScene()->CreateObject("Autoplay");
  auto* driver = holder->AddComponent<AutoplayDriver>();
  host.engine().DontDestroyOnLoad(holder);
  return driver;
}

// Writes the picture under $TOVARIN_KEEP_PLAY_SHOTS (a folder) for a person to look at.
void Keep(const RgbaImage& image, const char* name) {
  if (const char* dir = std::getenv("TOVARIN_KEEP_PLAY_SHOTS")) WritePng(std::filesystem::path(dir) / name, image);
}

// The pixel under a screen point (origin bottom left) of a picture whose top row is first.
Rgba8 PixelAt(const RgbaImage& img, Vec2 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, img.width() - 1);
  int y = std::clamp(img.height() - 1 - static_cast<int>(screen.y), 0, img.height() - 1);
  return img.At(x, y);
}

int Difference(Rgba8 a, Rgba8 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Light changes a surface's brightness, not its hue: compare the channels' shares.
bool SameHue(Rgba8 pixel, Color material, float tolerance = 0.06f) {
  float sum = static_cast<float>(pixel.r + pixel.g + pixel.b);
  float total = material.r + material.g + material.b;
  if (sum < 30 || total <= 0) return false;
  return std::abs(pixel.r / sum - material.r / total) < tolerance && std::abs(pixel.g / sum - material.g / total) < tolerance &&
         std::abs(pixel.b / sum - material.b / total) < tolerance;
}

Color MaterialOf(const Ref<GameObject>& obj) {
  const MeshRenderer* renderer = obj ? obj->GetComponent<MeshRenderer>() : nullptr;
  EXPECT_TRUE(renderer && renderer->material()) << "a themed object without a material";
  return renderer && renderer->material() ? renderer->material()->color : Color{};
}

// The floor inside the walls: bounded by the foot of each wall's inner face.
Rect BoxOnScreen(const ThemeManager& theme, Camera& cam) {
  const float half = scenes::box::kWallThickness * 0.5f;
  float left = cam.WorldToScreenPoint({theme.leftWall->position().x + half, 0, 0}).x;
  float right = cam.WorldToScreenPoint({theme.rightWall->position().x - half, 0, 0}).x;
  float bottom = cam.WorldToScreenPoint({0, 0, theme.bottomWall->position().z + half}).y;
  float top = cam.WorldToScreenPoint({0, 0, theme.topWall->position().z - half}).y;
  return {left, bottom, right - left, top - bottom};
}

// The most common colour among `pixels`, to a step of 8 per channel, and its share.
struct Common {
  Rgba8 colour{};
  float share = 0;
};

Common MostCommon(const std::vector<Rgba8>& pixels) {
  std::map<uint32_t, std::pair<int, Rgba8>> counts;
  for (Rgba8 p : pixels) {
    auto& entry = counts[static_cast<uint32_t>(p.r / 8) << 16 | static_cast<uint32_t>(p.g / 8) << 8 | (p.b / 8)];
    if (entry.first++ == 0) entry.second = p;
  }
  Common best;
  int most = 0;
  for (auto& [key, entry] : counts)
    if (entry.first > most) most = entry.first, best.colour = entry.second;
  best.share = pixels.empty() ? 0 : static_cast<float>(most) / static_cast<float>(pixels.size());
  return best;
}

// Every `step`-th pixel inside `rect` (screen coordinates, origin bottom left).
std::vector<Rgba8> Sample(const RgbaImage& img, Rect rect, int step) {
  std::vector<Rgba8> out;
  for (float y = rect.y + 0.5f; y < rect.y + rect.height; y += static_cast<float>(step))
    for (float x = rect.x + 0.5f; x < rect.x + rect.width; x += static_cast<float>(step)) out.push_back(PixelAt(img, {x, y}));
  return out;
}

ThemeManager* Theme(Engine& engine) {
  GameObject* holder = engine.activeScene()->FindRoot("ThemeManager");
  return holder ? holder->GetComponent<ThemeManager>() : nullptr;
}

// The floor's colour as drawn: the most common one in the middle of the box, which must be
// the theme floor's hue and cover most of it.
Rgba8 CheckFloor(const RgbaImage& img, Rect box, Color floor) {
  Rect middle{box.x + box.width * 0.1f, box.y + box.height * 0.3f, box.width * 0.8f, box.height * 0.4f};
  Common common = MostCommon(Sample(img, middle, 4));
  EXPECT_GT(common.share, 0.3f) << "the floor is not one colour";
  EXPECT_TRUE(SameHue(common.colour, floor)) << "floor drawn as " << int(common.colour.r) << "," << int(common.colour.g) << ","
                                             << int(common.colour.b) << " for a material of " << floor.r << "," << floor.g << "," << floor.b;
  return common.colour;
}

// The side walls fill the strips between the screen's edges and the floor.
void CheckWalls(const RgbaImage& img, Rect box, Color wall, Rgba8 floor) {
  const float w = static_cast<float>(img.width());
  EXPECT_GT(box.x, 2.0f) << "no room for the left wall";
  EXPECT_LT(box.x + box.width, w - 2.0f) << "no room for the right wall";
  for (float x : {box.x * 0.5f, (box.x + box.width + w) * 0.5f}) {
    Rgba8 p = PixelAt(img, {x, box.center().y});
    EXPECT_TRUE(SameHue(p, wall, 0.1f)) << "wall at x " << x << " drawn as " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    EXPECT_GT(Difference(p, floor), 30) << "wall at x " << x << " looks like the floor";
  }
}

// Each level object still in the heap covers the floor at its projected centre.
void CheckObjects(const RgbaImage& img, Camera& cam, Rect box, GameObject* level, Rgba8 floor) {
  ASSERT_TRUE(level);
  int inBox = 0, shown = 0;
  for (size_t i = 0; i < level->childCount(); ++i) {
    GameObject* obj = level->GetChild(i);
    if (!obj->activeInHierarchy() || !obj->GetComponent<MeshRenderer>()) continue;
    Vec3 at = cam.WorldToScreenPoint(obj->position());
    if (!box.Contains({at.x, at.y})) continue;
    ++inBox;
    shown += Difference(PixelAt(img, {at.x, at.y}), floor) > 40;
  }
  EXPECT_GE(inBox, 6) << "too few level objects on screen";
  // A hollow or thin object may show the floor through its centre; most do not.
  EXPECT_GE(shown * 10, inBox * 8) << shown << " of " << inBox << " objects drawn where the camera puts them";
}

// The timer's digits stand out from their panel, centred in the text's rectangle.
void CheckTimer(const RgbaImage& img, Engine& engine, Text* timer) {
  ASSERT_TRUE(timer);
  std::optional<Rect> rect = engine.Module<UiModule>().ScreenRect(timer->gameObject());
  ASSERT_TRUE(rect);
  ASSERT_GT(rect->width * rect->height, 100.0f);
  Rgba8 panel = MostCommon(Sample(img, *rect, 1)).colour;
  double sumX = 0, sumY = 0;
  int count = 0;
  for (float y = rect->y + 0.5f; y < rect->y + rect->height; ++y)
    for (float x = rect->x + 0.5f; x < rect->x + rect->width; ++x)
      if (Difference(PixelAt(img, {x, y}), panel) > 100) sumX += x, sumY += y, ++count;
  ASSERT_GT(count, 40) << "no text on the timer panel";
  EXPECT_NEAR(sumX / count, rect->center().x, rect->width * 0.1);
  EXPECT_NEAR(sumY / count, rect->center().y, rect->height * 0.2);
}

// What one screenshot of the play scene must show; `label` names the shot in failures.
void CheckPlayPicture(WindowHost& host, const RgbaImage& img, const std::string& label, int width = kWidth,
                      int height = kHeight) {
  SCOPED_TRACE(label);
  ASSERT_EQ(img.width(), width);
  ASSERT_EQ(img.height(), height);

  // Not blank: a game's worth of colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) {
      Rgba8 p = img.At(x, y);
      colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 300u);

  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  ThemeManager* theme = Theme(host.engine());
  ASSERT_TRUE(theme) << "the scene has no theme manager";
  ASSERT_TRUE(GameManager::instance);
  Rect box = BoxOnScreen(*theme, *cam);
  Rgba8 floor = CheckFloor(img, box, MaterialOf(theme->mBackground));
  CheckWalls(img, box, MaterialOf(theme->leftWall), floor);
  CheckObjects(img, *cam, box, GameManager::instance->ObjectParent.get(), floor);
  CheckTimer(img, host.engine(), GameManager::instance->countdown.timeText.get());
}

size_t LevelObjectsLeft() {
  GameObject* level = GameManager::instance ? GameManager::instance->ObjectParent.get() : nullptr;
  return level ? level->childCount() : 0;
}

TEST(PlaySceneScreenshotTest, TheLevelStartShowsTheBoxTheObjectsAndTheTimer) {
  testing::TempDir dir;
  SceneShot shot = RenderScene(GameScenes(), "GamePlay", 2.0f, {}, PlayOptions(dir.path()), kFrame);
  ASSERT_EQ(shot.error, "");
  Keep(shot.image, "play_start.png");
  EXPECT_EQ(shot.host->engine().activeScene()->name(), "GamePlay");
  CheckPlayPicture(*shot.host, shot.image, "level start");
}

TEST(PlaySceneScreenshotTest, OnAPhoneAndInLandscapeTheBoxFillsThePictureAndTheBarKeepsClearOfTheNotch) {
  struct Shape {
    const char* what;
    int width, height;
    Insets insets;
    int pictureWidth;
  };
  const Shape shapes[] = {
      {"a 9:19.5 phone with a notch and a home bar", 540, 1170, {60, 0, 45, 0}, 540},
      {"landscape, rounded corners at the sides", 1280, 800, {0, 40, 0, 40}, 600},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    testing::TempDir dir;
    WindowHost::Options o = PlayOptions(dir.path());
    o.width = shape.width;
    o.height = shape.height;
    o.safeInsets = shape.insets;
    o.minScreenHeight = 0;  // the game's pixels are the picture's
    SceneShot shot = RenderScene(GameScenes(), "GamePlay", 1.0f, {}, o, kFrame);
    ASSERT_EQ(shot.error, "");
    CheckPlayPicture(*shot.host, shot.image, shape.what, shape.pictureWidth, shape.height);

    // The top bar and the boosters inside the safe area; the box goes on under the notch.
    const PixelRect safe = shot.host->input().safeArea();
    for (const char* path : {"Canvas/InGameUi/TopBar/PauseButton", "Canvas/InGameUi/TopBar/LevelText",
                             "Canvas/InGameUi/TimerBg", "Canvas/InGameUi/CoinBar", "Canvas/InGameUi/HintButton",
                             "Canvas/InGameUi/MagnetButton", "Canvas/InGameUi/FreezeButton"}) {
      std::optional<Rect> r = shot.host->engine().Module<UiModule>().ScreenRect(ResolvePath(shot.host->engine(), path));
      ASSERT_TRUE(r) << path;
      EXPECT_TRUE(r->x >= safe.x - 0.5f && r->y >= safe.y - 0.5f && r->x + r->width <= safe.x + safe.width + 0.5f &&
                  r->y + r->height <= safe.y + safe.height + 0.5f)
          << path << " at " << r->x << "," << r->y << " outside the safe area";
    }

    // The whole window: no black anywhere along its edges, and beside a picture narrower
    // than the window a drawn backdrop, not one flat colour.
    RgbaImage window;
    shot.host->RunSeconds(0.0f, kFrame, &window, true);
    Keep(window, shape.pictureWidth < shape.width ? "play_landscape.png" : "play_phone.png");
    ASSERT_EQ(window.width(), shape.width);
    ASSERT_EQ(window.height(), shape.height);
    int black = 0;
    for (int i = 0; i < 40; ++i) {
      const int x = (shape.width - 1) * i / 39, y = (shape.height - 1) * i / 39;
      for (Rgba8 p : {window.At(x, 0), window.At(x, shape.height - 1), window.At(0, y), window.At(shape.width - 1, y)})
        black += p.r < 8 && p.g < 8 && p.b < 8;
    }
    EXPECT_EQ(black, 0) << "black along the window's edges";
    if (shape.pictureWidth < shape.width) {
      const int side = (shape.width - shape.pictureWidth) / 2;
      std::vector<Rgba8> strip;
      for (int y = 0; y < shape.height; y += 2)
        for (int x = 0; x < side - 20; x += 2) strip.push_back(window.At(x, y));
      EXPECT_LT(MostCommon(strip).share, 0.95f) << "the backdrop is one flat colour";
    }
  }
}

TEST(PlaySceneScreenshotTest, AfterTheBotsFirstMatchThePictureStillHolds) {
  testing::TempDir dir;
  AutoplayDriver* driver = nullptr;
  SceneShot shot = RenderScene(
      GameScenes(), "GamePlay", 0.0f, [&](WindowHost& host) { driver = AddBot(host); }, PlayOptions(dir.path()), kFrame);
  ASSERT_EQ(shot.error, "");
  ASSERT_TRUE(driver);
  const size_t atStart = LevelObjectsLeft();
  const std::string timeAtStart = GameManager::instance->countdown.timeText->text;
  ASSERT_GT(atStart, 2u);
  // Frames until the pair is gone; the bot needs a few seconds of game time for it.
  auto matched = [&] { return driver->bot() && driver->bot()->matches() > 0; };
  for (int frame = 0; frame < 30 * 30 && !matched(); ++frame) shot.host->Frame(kFrame);
  ASSERT_TRUE(matched()) << "the bot made no match in 30 s";
  // The pair shrinks into the hole, then leaves the level.
  for (int frame = 0; frame < 30 && LevelObjectsLeft() == atStart; ++frame) shot.host->Frame(kFrame);
  EXPECT_EQ(LevelObjectsLeft(), atStart - 2);
  RgbaImage after;
  shot.host->Frame(kFrame, &after);
  Keep(after, "play_after_match.png");
  EXPECT_NE(GameManager::instance->countdown.timeText->text, timeAtStart) << "the timer runs";
  CheckPlayPicture(*shot.host, after, "after the first match");
}

// Pixels of `rect` that differ between two pictures by more than `threshold`; with `textOnly`
// only those where either picture is near white (the labels' glyphs), so objects moving
// behind a see-through bar do not count.
int DifferingPixels(const RgbaImage& a, const RgbaImage& b, Rect rect, int threshold, bool textOnly) {
  auto white = [](Rgba8 p) { return std::min({p.r, p.g, p.b}) > 200; };
  int count = 0;
  for (float y = rect.y + 0.5f; y < rect.y + rect.height; ++y)
    for (float x = rect.x + 0.5f; x < rect.x + rect.width; ++x) {
      Rgba8 pa = PixelAt(a, {x, y}), pb = PixelAt(b, {x, y});
      if (textOnly && !white(pa) && !white(pb)) continue;
      count += Difference(pa, pb) > threshold;
    }
  return count;
}

TEST(PlaySceneScreenshotTest, TheFirstPictureOfTheNextLevelShowsItsOwnLabels) {
  testing::TempDir dir;
  SceneShot shot = RenderScene(GameScenes(), "GamePlay", 0.0f, {}, PlayOptions(dir.path()), kFrame);
  ASSERT_EQ(shot.error, "");
  Engine& engine = shot.host->engine();
  ASSERT_TRUE(GameManager::instance);
  const Ref<GameManager> first = GameManager::instance;
  GameManager::instance->RecordLevelPassed();  // as the win does
  GameManager::instance->OnClickNext();
  // The frame that reloads the scene draws the next level: its labels must be filled in.
  RgbaImage reloaded;
  shot.host->Frame(kFrame, &reloaded);
  Keep(reloaded, "next_level_first_frame.png");
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  ASSERT_FALSE(first) << "the scene was not reloaded";
  const std::string levelLabel = gm->level_num_ingame->text, timer = gm->countdown.timeText->text;
  EXPECT_EQ(levelLabel, "LEVEL 2");
  EXPECT_NE(timer, "00:00");
  ASSERT_TRUE(LevelFinishTiming::instance);
  const int limit = LevelFinishTiming::instance->LevelFinishTime.at(1);
  char full[16];
  std::snprintf(full, sizeof full, "%02d:%02d", limit / 60, limit % 60);
  EXPECT_EQ(timer, full) << "the clock shows the level's limit";

  // A few frames on, the same labels are drawn the same way.
  RgbaImage later;
  for (int frame = 0; frame < 2; ++frame) shot.host->Frame(kFrame);
  shot.host->Frame(kFrame, &later);
  EXPECT_EQ(gm->level_num_ingame->text, levelLabel);
  EXPECT_EQ(gm->countdown.timeText->text, timer);
  UiModule& ui = engine.Module<UiModule>();
  std::optional<Rect> levelRect = ui.ScreenRect(gm->level_num_ingame->gameObject());
  std::optional<Rect> timerRect = ui.ScreenRect(gm->countdown.timeText->gameObject());
  ASSERT_TRUE(levelRect && timerRect);
  EXPECT_LT(DifferingPixels(reloaded, later, *timerRect, 40, false), 10) << "the first picture shows another time";
  EXPECT_LT(DifferingPixels(reloaded, later, *levelRect, 60, true), 10) << "the first picture shows another level";
  for (Text* count : {gm->hint.numberOfHinds_text.get(), gm->freeze.numberOftimeFreeze_text.get()}) {
    std::optional<Rect> badge = ui.ScreenRect(count->gameObject());
    ASSERT_TRUE(badge);
    Rect middle{badge->x + badge->width * 0.25f, badge->y + badge->height * 0.25f, badge->width * 0.5f, badge->height * 0.5f};
    EXPECT_LT(DifferingPixels(reloaded, later, middle, 40, false), 5) << "the first picture shows another badge";
  }
}

}  // namespace
}  // namespace tov
