// The game in a window, rendered by Mesa's software renderer through SDL's offscreen
// driver: a small play box with a few objects and a timer text, written as a PNG and
// checked pixel by pixel; and the window's events as the engine sees them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "assets/sprites/sprites.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/sdl/run_window.h"
#include "platform/host/sdl/window_host.h"
#include "platform/inspect/object_path.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_renderer.h"
#include "platform/render/gles/ui_pass.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui.h"
#include "scenes/shared/ui_kit.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

constexpr int kWidth = 360, kHeight = 640;  // canvas scale 1/3

struct Box {
  Vec3 redSphere{-2.0f, 0.6f, 3.0f};
  Vec3 blueCube{2.0f, 0.5f, -3.0f};
};

MeshRenderer* AddRenderer(Scene& s, const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vec3 at,
                          Vec3 scale = Vec3::One()) {
  GameObject* obj = s.CreateObject(name);
  obj->SetPosition(at);
  obj->SetLocalScale(scale);
  return obj->AddComponent<MeshRenderer>(mesh, material);
}

// A top-down play box: floor, four walls, two red spheres, and a blue cube and a yellow
// cylinder of one white material tinted per renderer; a timer text on its panel at the
// top and a coin at the bottom left, drawn with the game's sprites.
void BuildBox(Scene& s) {
  sprites::RegisterAll();
  GameObject* cam = s.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 15, 0});
  cam->SetEulerAngles({90, 0, 0});
  cam->AddComponent<Camera>()->backgroundColor = {0.2f, 0.25f, 0.35f, 1};

  MeshPtr cube = MakeMesh("Cube", primitives::Box({1, 1, 1}));
  MeshPtr sphere = MakeMesh("Sphere", primitives::Sphere(0.6f));
  MeshPtr cylinder = MakeMesh("Cylinder", primitives::Cylinder(0.5f, 1.0f));
  MaterialPtr floor = MakeMaterial("Floor", {0.55f, 0.75f, 0.5f, 1});
  MaterialPtr wall = MakeMaterial("Wall", {0.6f, 0.45f, 0.3f, 1});
  AddRenderer(s, "Floor", cube, floor, {0, -0.25f, 0}, {9, 0.5f, 16});
  AddRenderer(s, "WallL", cube, wall, {-4.75f, 0.5f, 0}, {0.5f, 1.5f, 16});
  AddRenderer(s, "WallR", cube, wall, {4.75f, 0.5f, 0}, {0.5f, 1.5f, 16});
  AddRenderer(s, "WallN", cube, wall, {0, 0.5f, 8.25f}, {10, 1.5f, 0.5f});
  AddRenderer(s, "WallS", cube, wall, {0, 0.5f, -8.25f}, {10, 1.5f, 0.5f});
  Box box;
  MaterialPtr red = MakeMaterial("Red", {0.9f, 0.12f, 0.12f, 1});
  AddRenderer(s, "Apple", sphere, red, box.redSphere);
  AddRenderer(s, "Apple", sphere, red, {-1.0f, 0.6f, -5.0f});
  MaterialPtr toy = MakeMaterial("Toy");
  AddRenderer(s, "Dice", cube, toy, box.blueCube)->tint = {0.15f, 0.3f, 0.95f, 1};
  AddRenderer(s, "Drum", cylinder, toy, {0, 0.5f, 0})->tint = {0.95f, 0.85f, 0.2f, 1};

  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto element = [&](const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return scenes::ui::Element(s, name, parent, {.anchor = anchor, .position = pos, .size = size, .pivot = anchor});
  };
  GameObject* panel = element("TimerPanel", canvas, {0.5f, 1}, {0, -60}, {600, 180});
  panel->AddComponent<Image>()->sprite = std::make_shared<Sprite>(Sprite{.name = "timmerBg"});
  GameObject* timer = element("Timer", panel, {0.5f, 0.5f}, {0, 0}, {600, 180});
  auto* text = timer->AddComponent<Text>();
  text->text = "01:23";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::White();
  element("Coin", canvas, {0, 0}, {40, 40}, {150, 150})->AddComponent<Image>()->sprite =
      std::make_shared<Sprite>(Sprite{.name = "coin", .generator = "coin"});
}

std::unique_ptr<WindowHost> OpenHost(const std::filesystem::path& dataDir = {}, bool stats = false, float frameStep = 0) {
  WindowHost::Options o;
  o.frameStep = frameStep;
  o.stats = stats;
  o.width = kWidth;
  o.height = kHeight;
  o.minScreenHeight = 0;  // the checks measure the picture in its own pixels
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  o.seed = 1;
  o.dataDir = dataDir;
  std::string error;
  auto host = WindowHost::Open(o, &error);
  EXPECT_TRUE(host) << error;
  return host;
}

// The pixel under a screen point (origin bottom left) of a top-down PNG.
Rgba8 PixelAt(const RgbaImage& img, Vec2 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, img.width() - 1);
  int y = std::clamp(img.height() - 1 - static_cast<int>(screen.y), 0, img.height() - 1);
  return img.At(x, y);
}

class WindowRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = OpenHost();
    ASSERT_TRUE(host);
    host->engine().RegisterScene("Box", BuildBox);
    host->engine().LoadSceneNow("Box");
    // A few frames only: the software renderer is slow on small machines.
    host->RunSeconds(0.1f, 1.0f / 30, &shot);
    ASSERT_TRUE(WritePng(dir / "box.png", shot));
    auto back = ReadPng(dir / "box.png");
    ASSERT_TRUE(back);
    png = *back;
    if (const char* keep = std::getenv("TOVARIN_KEEP_SHOT")) WritePng(keep, shot);
  }
  testing::TempDir dir;
  std::unique_ptr<WindowHost> host;
  RgbaImage shot, png;
};

TEST_F(WindowRenderTest, TheScreenshotIsThePictureAndNotBlank) {
  ASSERT_EQ(png.width(), kWidth);
  ASSERT_EQ(png.height(), kHeight);
  EXPECT_EQ(png.bytes(), shot.bytes());
  std::set<uint32_t> colours;
  for (int y = 0; y < png.height(); y += 3)
    for (int x = 0; x < png.width(); x += 3) {
      Rgba8 p = png.At(x, y);
      colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 200u);
}

TEST_F(WindowRenderTest, ObjectsAreWhereTheCameraPutsThem) {
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  Box box;
  Vec3 red = cam->WorldToScreenPoint(box.redSphere);
  Vec3 blue = cam->WorldToScreenPoint(box.blueCube);
  Rgba8 r = PixelAt(png, {red.x, red.y}), b = PixelAt(png, {blue.x, blue.y});
  EXPECT_GT(r.r, r.g + 80) << "red sphere";
  EXPECT_GT(r.r, r.b + 80) << "red sphere";
  EXPECT_GT(b.b, b.r + 80) << "blue cube";
  // Between them lies the green floor, lit and in its shadow-free middle.
  Vec3 floor = cam->WorldToScreenPoint({2.5f, 0, 2.5f});
  Rgba8 f = PixelAt(png, {floor.x, floor.y});
  EXPECT_GT(f.g, f.r);
  EXPECT_GT(f.g, f.b);
  // A shadow darkens the floor right beside the sphere, on the side away from the light.
  Vec3 light = host->engine().Module<RenderModule>().lightDirection;
  Vec3 beside = cam->WorldToScreenPoint(box.redSphere + Normalize({light.x, 0, light.z}) * 0.75f + Vec3{0, -0.6f, 0});
  Rgba8 s = PixelAt(png, {beside.x, beside.y});
  EXPECT_LT(s.g + 15, f.g) << "shadow beside the sphere";
}

TEST_F(WindowRenderTest, TextIsWhereTheLayoutPutsIt) {
  GameObject* timer = ResolvePath(host->engine(), "Canvas/TimerPanel/Timer");
  ASSERT_TRUE(timer);
  std::optional<Rect> rect = host->engine().Module<UiModule>().ScreenRect(timer);
  ASSERT_TRUE(rect);
  // White glyph pixels on the dark panel, centred in the text's rectangle.
  double sumX = 0, sumY = 0;
  int count = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      Rgba8 p = png.At(x, y);
      if (p.r < 230 || p.g < 230 || p.b < 230) continue;
      Vec2 screen{static_cast<float>(x) + 0.5f, static_cast<float>(png.height() - y) - 0.5f};
      if (!rect->Contains(screen)) continue;
      sumX += screen.x, sumY += screen.y, ++count;
    }
  ASSERT_GT(count, 150);
  EXPECT_NEAR(sumX / count, rect->center().x, rect->width * 0.05);
  EXPECT_NEAR(sumY / count, rect->center().y, rect->height * 0.15);
  // The coin at the bottom left shows gold.
  GameObject* coin = ResolvePath(host->engine(), "Canvas/Coin");
  Rect coinRect = *host->engine().Module<UiModule>().ScreenRect(coin);
  Rgba8 c = PixelAt(png, coinRect.center() - Vec2{0, coinRect.height * 0.25f});  // its face, below the star
  EXPECT_GT(c.r, 200);
  EXPECT_GT(c.g, 120);
  EXPECT_LT(c.b, 120);
}

TEST_F(WindowRenderTest, SmallBatchesOfOneMaterialShareOneDraw) {
  const DrawList& list = host->engine().Module<RenderModule>().lastDrawList();
  // Floor, walls, spheres, and the cube and cylinder of one material: four draws; then
  // the shadows, the edge pass when the scene's edges are smoothed by one, then the whole
  // interface.
  EXPECT_EQ(list.batches.size(), 5u);
  const int edgePass = host->renderer().antialiasing().mode == Antialiasing::EdgePass ? 1 : 0;
  EXPECT_EQ(host->renderer().stats().drawCalls, 4 + 1 + edgePass + 1);
  EXPECT_NEAR(host->renderer().shadowPlane(), 0.0f, 1e-4f);
}

TEST_F(WindowRenderTest, MergedObjectsMoveWithoutARebuildAndLeaveWithOne) {
  Camera* cam = Camera::main();
  Scene& scene = *host->engine().activeScene();
  const uint64_t builds = host->renderer().mergedBuilds();
  GameObject* dice = scene.FindRoot("Dice");
  const Vec3 moved{-2.5f, 0.5f, -1.5f};
  dice->SetPosition(moved);
  RgbaImage after;
  host->RunSeconds(0.0f, 1.0f / 30, &after);
  EXPECT_EQ(host->renderer().mergedBuilds(), builds) << "a move only changes the palette";
  Vec3 at = cam->WorldToScreenPoint(moved);
  Rgba8 p = PixelAt(after, {at.x, at.y});
  EXPECT_GT(p.b, p.r + 80) << "the cube is drawn where it went";

  Box box;
  Destroy(scene.FindRoot("Apple"));  // the first sphere, at box.redSphere
  host->RunSeconds(0.0f, 1.0f / 30, &after);
  EXPECT_GT(host->renderer().mergedBuilds(), builds) << "a removed object rebuilds its merged mesh";
  Vec3 gone = cam->WorldToScreenPoint(box.redSphere);
  Rgba8 q = PixelAt(after, {gone.x, gone.y});
  EXPECT_LT(q.r, q.g + 40) << "the removed sphere is not drawn";
}

// Records what the application is told.
class PauseProbe : public Component {
  TOV_COMPONENT(PauseProbe)
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowHostTest, MouseFocusAndCloseReachTheEngine) {
  testing::TempDir dir;
  {
    auto host = OpenHost(dir.path());
    ASSERT_TRUE(host);
    host->engine().RegisterScene("Empty", [](Scene& s) { s.CreateObject("Probe")->AddComponent<PauseProbe>(); });
    host->engine().LoadSceneNow("Empty");
    auto* probe = host->engine().activeScene()->FindRoot("Probe")->GetComponent<PauseProbe>();
    Input& input = host->input();

    // SDL counts y from the top; the engine from the bottom.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 100));
    host->Frame(1.0f / 30);
    EXPECT_TRUE(input.pressedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vec2{30, kHeight - 100}));
    SDL_Event right = MouseButton(SDL_MOUSEBUTTONUP, 50, 50);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    host->Frame(1.0f / 30);
    EXPECT_TRUE(input.held()) << "only the left button is the pointer";
    Push(MouseButton(SDL_MOUSEBUTTONUP, 40, 120));
    host->Frame(1.0f / 30);
    EXPECT_TRUE(input.releasedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vec2{40, kHeight - 120}));

    // A touch is the same pointer, in fractions of the window.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.75f;
    Push(touch);
    host->Frame(1.0f / 30);
    EXPECT_TRUE(input.pressedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vec2{kWidth * 0.25f, kHeight * 0.25f}));

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    host->Frame(1.0f / 30);
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

    ASSERT_TRUE(Prefs::SetInt("Coins", 250));
    // Analytics events land in the data folder's event file.
    Analytics::CheckAndFixDependenciesAsync([](DependencyStatus) {});
    Analytics::Sdk()->WaitForDependencyCheck();
    Analytics::LogEvent("level_success", "level_name", std::string("Tovarin 0"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    host->Run();  // returns once the window is closed
    EXPECT_TRUE(host->closed());
  }
  auto store = PrefsStore::Open(dir / "prefs.db");
  EXPECT_EQ(store->GetInt("Coins"), 250);
  std::ifstream events(dir / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(events, line)) << "no analytics.jsonl in the data folder";
  EXPECT_NE(line.find("\"event\":\"level_success\""), std::string::npos) << line;
}

// Whatever scene is up, a store that cannot save says so in a band across the top, once.
TEST(WindowHostTest, ProgressThatCannotBeSavedShowsANoticeOnce) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "prefs.db");  // a folder where the file should be
  const Vec2 band{4.0f, kHeight - 14.0f};  // left of the text, inside the band
  auto top = [&](WindowHost& host) {
    RgbaImage shot;
    host.RunSeconds(1.0f / 30, 1.0f / 30, &shot);
    return PixelAt(shot, band);
  };
  auto dark = [](Rgba8 p) { return p.r < 50 && p.g < 50 && p.b < 50; };
  auto fine = OpenHost();
  ASSERT_TRUE(fine);
  fine->engine().RegisterScene("Box", BuildBox);
  fine->engine().LoadSceneNow("Box");
  const Rgba8 without = top(*fine);
  EXPECT_FALSE(dark(without));
  fine.reset();

  WindowHost::Options o;
  o.width = kWidth;
  o.height = kHeight;
  o.minScreenHeight = 0;
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  o.dataDir = dir.path();
  o.saveNoticeSeconds = 0.2;
  std::string error;
  auto host = WindowHost::Open(o, &error);
  ASSERT_TRUE(host) << error;
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  EXPECT_TRUE(dark(top(*host)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  host->RunSeconds(1.0f / 30, 1.0f / 30);
  EXPECT_EQ(top(*host).r, without.r) << "the notice is still up";
  // Still failing, but told already.
  EXPECT_FALSE(Prefs::SetInt("Coins", 5));
  EXPECT_FALSE(dark(top(*host)));
}

// The Box scene, but one that lays its world out once, as the play scene does.
void BuildKeptBox(Scene& s) {
  Input::Current().KeepScreenShape();
  BuildBox(s);
}

TEST(WindowHostTest, AWideWindowShowsATabletShapedPictureOnTheBackdrop) {
  auto host = OpenHost();
  ASSERT_TRUE(host);
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().RegisterScene("Kept", BuildKeptBox);
  host->engine().LoadSceneNow("Box");
  // Twice as wide: wider than 3:4, so the picture is 3:4 in the middle.
  SDL_SetWindowSize(host->window(), 2 * kWidth, kHeight);
  RgbaImage picture, window;
  host->RunSeconds(0.0f, 1.0f / 30, &picture);
  EXPECT_EQ(host->width(), kHeight * 3 / 4);
  EXPECT_EQ(host->height(), kHeight);
  EXPECT_EQ(picture.width(), kHeight * 3 / 4) << "the screenshot is the picture, not the backdrop";
  const int left = (2 * kWidth - kHeight * 3 / 4) / 2;
  EXPECT_EQ(host->view().x, left);

  // SDL's offscreen driver keeps its surface at the size the window opened with, so only
  // what lies within it is looked at: the backdrop left of the picture is drawn, not black.
  host->RunSeconds(0.0f, 1.0f / 30, &window, true);
  ASSERT_GE(window.width(), left);
  int lit = 0;
  for (int y = 0; y < kHeight; y += 8)
    for (int x = 0; x < left - 4; x += 8) lit += window.At(x, y).b > 30;
  EXPECT_GT(lit, (kHeight / 8) * ((left - 4) / 8) * 9 / 10) << "black bars beside the picture";

  // The pointer counts from the picture's corner, and a press on the backdrop lands on its edge.
  Input& input = host->input();
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, left + 30, 100));
  host->Frame(1.0f / 30);
  EXPECT_EQ(input.pointerPosition(), (Vec2{30, kHeight - 100}));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 10, 100));
  host->Frame(1.0f / 30);
  EXPECT_EQ(input.pointerPosition(), (Vec2{0, kHeight - 100}));

  // A scene that keeps its shape is shown scaled in a window of another shape; the next
  // scene takes the window's.
  SDL_SetWindowSize(host->window(), kWidth, kHeight);
  host->RunSeconds(0.0f, 1.0f / 30);
  host->engine().LoadSceneNow("Kept");
  EXPECT_EQ(host->width(), kWidth);
  SDL_SetWindowSize(host->window(), 2 * kWidth, kHeight);
  host->RunSeconds(0.0f, 1.0f / 30);
  EXPECT_EQ(host->width(), kWidth) << "the kept scene changed shape";
  EXPECT_EQ(host->view().x, kWidth / 2);
  host->engine().LoadSceneNow("Box");
  EXPECT_EQ(host->width(), kHeight * 3 / 4) << "the next scene did not take the window's shape";
}

TEST(WindowHostTest, ASmallPictureShowsTheGameRunAtItsMinimumHeight) {
  WindowHost::Options o;
  o.width = kWidth;
  o.height = kHeight;
  o.minScreenHeight = 2 * kHeight;
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  std::string error;
  auto host = WindowHost::Open(o, &error);
  ASSERT_TRUE(host) << error;
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  EXPECT_EQ(host->width(), 2 * kWidth);
  EXPECT_EQ(host->height(), 2 * kHeight);
  RgbaImage picture;
  host->RunSeconds(0.0f, 1.0f / 30, &picture);
  EXPECT_EQ(picture.width(), kWidth) << "the picture keeps the window's size";

  // The game's pixels are twice the window's: the sphere is where the camera puts it, halved.
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  Vec3 red = cam->WorldToScreenPoint(Box{}.redSphere);
  Rgba8 r = PixelAt(picture, {red.x / 2, red.y / 2});
  EXPECT_GT(r.r, r.g + 80) << "the red sphere";
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 100));
  host->Frame(1.0f / 30);
  EXPECT_EQ(host->input().pointerPosition(), (Vec2{60, 2 * (kHeight - 100)}));
}

TEST(WindowHostTest, InTheBackgroundNoGameTimePassesAndTheSoundWaits) {
  auto host = OpenHost();
  ASSERT_TRUE(host);
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  RecordingAudioBackend* sound = host->engine().Module<AudioModule>().recording();
  ASSERT_TRUE(sound);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Half a second in the background, then the window is closed.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  host->Run();
  closer.join();
  // Only the frame that saw the focus go may have run.
  EXPECT_LE(host->engine().gameTime(), host->options().maxFrameTime + 1e-6);
  EXPECT_LE(host->engine().frameCount(), 1u);
  EXPECT_TRUE(sound->suspended());

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  host->Frame(1.0f / 30);
  EXPECT_FALSE(sound->suspended());
}

int CountLines(const std::string& prefix) {
  int n = 0;
  for (const std::string& line : Log::Lines()) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(WindowHostTest, WorkForAfterTheFirstPictureRunsOnceItIsShownAndOnlyThen) {
  WindowHost::Options o;
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  o.desktopServices = false;
  int calls = 0;
  bool shownFirst = false;
  o.afterFirstFrame = [&] {
    ++calls;
    shownFirst = CountLines("window: first frame shown") == 1;
  };
  Log::Clear();
  std::string error;
  auto host = WindowHost::Open(o, &error);
  ASSERT_TRUE(host) << error;
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  EXPECT_EQ(calls, 0);
  host->RunSeconds(0.1f, 1.0f / 30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(shownFirst);
}

TEST(WindowHostTest, StatisticsAreLoggedOnceASecond) {
  Log::Clear();
  auto host = OpenHost({}, true);
  ASSERT_TRUE(host);
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  host->RunSeconds(2.0f, 0.25f);
  EXPECT_EQ(CountLines("stats: 4 frames, frame 250.00 ms, cpu "), 2);
  // The box's four draws, its shadows and its interface, and the edge pass where it is used.
  const bool edgePass = host->renderer().antialiasing().mode == Antialiasing::EdgePass;
  for (const std::string& line : Log::Lines()) {
    if (line.rfind("stats:", 0) == 0) {
      EXPECT_NE(line.find(edgePass ? ", 7.0 draw calls" : ", 6.0 draw calls"), std::string::npos) << line;
    }
  }
}

TEST(WindowHostTest, AFixedFrameStepAdvancesTheGameByItWhateverTheRealTime) {
  auto host = OpenHost({}, false, 0.05f);
  ASSERT_TRUE(host);
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  // The frame that sees the close runs at once: real time would give it next to nothing.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  host->Run();
  EXPECT_EQ(host->engine().frameCount(), 1u);
  EXPECT_DOUBLE_EQ(host->engine().gameTime(), 0.05f);
  EXPECT_EQ(host->engine().physicsSteps(), 2u);
}

// Text blocks are cached in the atlas; when new text keeps coming, the atlas is rebuilt and
// drawing goes on.
TEST(WindowHostTest, TheAtlasIsRebuiltWhenTextFillsIt) {
  auto host = OpenHost();
  ASSERT_TRUE(host);
  host->engine().RegisterScene("Box", BuildBox);
  host->engine().LoadSceneNow("Box");
  Text* timer = ResolvePath(host->engine(), "Canvas/TimerPanel/Timer")->GetComponent<Text>();
  timer->fontSize = 150;  // 50 px, so about 40 blocks fill a row of the atlas
  size_t most = 0;
  RgbaImage shot;
  for (int i = 0; i < 400; ++i) {
    timer->text = std::to_string(100000 + i * 7919);
    host->Frame(1.0f / 30, i == 399 ? &shot : nullptr);
    most = std::max(most, host->uiPass().cachedTextCount());
  }
  EXPECT_LT(host->uiPass().cachedTextCount(), most) << "the cache was emptied on the way";
  Rect rect = *host->engine().Module<UiModule>().ScreenRect(timer->gameObject());
  int white = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      Rgba8 p = shot.At(x, y);
      white += p.r > 230 && p.g > 230 && p.b > 230 && rect.Contains({x + 0.5f, shot.height() - y - 0.5f});
    }
  EXPECT_GT(white, 100) << "the last text still shows";
}

TEST(RunWindowTest, AnUnknownSceneOrAFailingSetupEndsWithAReason) {
  testing::TempDir dir;
  auto setup = [](Engine& e) {
    e.RegisterScene("Box", BuildBox);
    return std::string();
  };
  EXPECT_EQ(RenderSceneToPng(setup, "Nowhere", 0.1f, dir / "x.png"), "window: no scene named \"Nowhere\"");
  EXPECT_EQ(RenderSceneToPng([](Engine&) { return std::string("levels.json: 3:4: bad"); }, "Box", 0.1f, dir / "x.png"),
            "levels.json: 3:4: bad");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
  EXPECT_EQ(RenderSceneToPng(setup, "Box", 0.1f, dir / "box.png"), "");
  auto png = ReadPng(dir / "box.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), Input::kDefaultScreenWidth);

  // The picture comes with the host that drew it, for tests that ask where things are.
  SceneShot shot = RenderScene(setup, "Box", 0.1f);
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.image.bytes(), png->bytes()) << "screenshot runs repeat exactly";
  ASSERT_TRUE(Camera::main());
  EXPECT_EQ(shot.host->engine().activeScene()->name(), "Box");
}

TEST(RunWindowTest, WithNoDisplayAWindowThatMustBeSeenRefusesToStart) {
  // The environment of a terminal with no display; restored afterwards.
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
    unsetenv(name);
  }
  WindowHost::Options o;
  o.needsDisplay = true;
  std::string error;
  auto host = WindowHost::Open(o, &error);
  for (const auto& [name, value] : saved)
    if (value) setenv(name.c_str(), value->c_str(), 1);
  EXPECT_FALSE(host);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless --autoplay"), std::string::npos) << error;
}

TEST(WindowSizeTest, TheLetterboxCentresThePicturesShape) {
  struct Case {
    SizeInt drawable, shape;
    ViewRect want;
  };
  const Case cases[] = {
      {{720, 1280}, {720, 1280}, {0, 0, 720, 1280}},    // the shape itself
      {{1440, 1280}, {720, 1280}, {360, 0, 720, 1280}}, // wide: bars at the sides
      {{720, 1600}, {720, 1280}, {0, 160, 720, 1280}},  // tall: bars above and below
      {{1080, 1920}, {720, 1280}, {0, 0, 1080, 1920}},  // same proportions, larger
      {{0, 0}, {720, 1280}, {0, 0, 0, 0}},              // minimised
  };
  for (const Case& c : cases) {
    ViewRect got = Letterbox(c.drawable, c.shape);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}), std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
        << c.drawable.w << "x" << c.drawable.h;
  }
}

TEST(WindowSizeTest, ThePictureFillsTheWindowAtEveryShapeOfItsRange) {
  struct Case {
    SizeInt drawable;
    ViewRect want;
  };
  const Case cases[] = {
      {{390, 844}, {0, 0, 390, 844}},      // a phone, about 9:19.5
      {{360, 840}, {0, 0, 360, 840}},      // exactly 9:21
      {{768, 1024}, {0, 0, 768, 1024}},    // exactly 3:4
      {{1280, 800}, {340, 0, 600, 800}},   // landscape: a 3:4 picture between the backdrop
      {{300, 900}, {0, 100, 300, 700}},    // narrower than 9:21: backdrop above and below
      {{0, 0}, {0, 0, 0, 0}},              // minimised
  };
  for (const Case& c : cases) {
    ViewRect got = FitShape(c.drawable, {});
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}), std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
        << c.drawable.w << "x" << c.drawable.h;
  }
}

TEST(WindowSizeTest, OnlyTheInsetsThatFallOnThePictureReachTheGame) {
  struct Case {
    const char* what;
    Insets drawable;
    SizeInt size;
    ViewRect view;
    SizeInt screen;
    Insets want;
  };
  const Case cases[] = {
      {"a phone's notch and home bar", {141, 0, 102, 0}, {1170, 2532}, {0, 0, 1170, 2532}, {1170, 2532}, {141, 0, 102, 0}},
      {"the game runs at twice the picture", {50, 0, 20, 0}, {400, 800}, {0, 0, 400, 800}, {800, 1600}, {100, 0, 40, 0}},
      {"a landscape notch beside the picture", {0, 0, 60, 130}, {2400, 1080}, {795, 0, 810, 1080}, {810, 1080}, {0, 0, 60, 0}},
      {"a notch reaching into the picture", {0, 0, 0, 900}, {2400, 1080}, {795, 0, 810, 1080}, {810, 1080}, {0, 0, 0, 105}},
      {"a picture below a tall top inset", {300, 0, 0, 0}, {300, 1000}, {0, 150, 300, 700}, {300, 700}, {150, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Insets got = InsetsOnScreen(c.drawable, c.size, c.view, c.screen);
    EXPECT_EQ(std::vector<float>({got.top, got.right, got.bottom, got.left}),
              std::vector<float>({c.want.top, c.want.right, c.want.bottom, c.want.left}))
        << c.what;
  }
}

TEST(WindowSizeTest, ATooLargeWindowShrinksToTheDisplayKeepingItsShape) {
  struct Case {
    SizeInt wanted, room, want;
  };
  const Case cases[] = {
      {{720, 1280}, {1920, 1400}, {720, 1280}},  // fits
      {{720, 1280}, {1920, 1032}, {580, 1032}},  // a 1080-line monitor
      {{720, 1280}, {600, 2000}, {600, 1066}},   // too narrow
      {{720, 1280}, {0, 0}, {720, 1280}},        // display unknown
  };
  for (const Case& c : cases) {
    SizeInt got = FitWithin(c.wanted, c.room);
    EXPECT_EQ(got.w, c.want.w) << c.room.w << "x" << c.room.h;
    EXPECT_EQ(got.h, c.want.h) << c.room.w << "x" << c.room.h;
  }
}

}  // namespace
}  // namespace tov
