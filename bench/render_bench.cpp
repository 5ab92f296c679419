// tovarin-bench render [--objects N] [--kinds K] [--frames F] [--width W] [--height H] [--msaa S]:
// a play box with N objects of the catalogue's first K kinds (default 30, one shared
// material as in the play scene) heaped in it, a looping particle burst and an in-game
// interface, drawn by the GLES renderer in a hidden window (under Xvfb, or SDL's offscreen
// driver when there is no display). Prints the mean draw calls per frame, the main
// thread's processor time per frame (the engine frame with its GL calls) and the wall time
// of the whole frame until the picture is shown, which with a software renderer is mostly
// its rasterizing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/runner.h"

#ifdef TOVARIN_HAS_WINDOW
#include "assets/content/content.h"
#include "assets/sprites/sprites.h"
#include "platform/core/random.h"
#include "platform/host/sdl/window_host.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/gles_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui.h"
#include "scenes/shared/ui_kit.h"
#endif

namespace tov::bench {
namespace {

#ifdef TOVARIN_HAS_WINDOW

double NowUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sways the heap a little every frame, so every object's matrix changes as under physics.
class Sway : public Component {
  TOV_COMPONENT(Sway)
 public:
  void Update() override {
    t_ += 1.0f / 60.0f;
    gameObject()->SetLocalEulerAngles({0, 4.0f * std::sin(t_), 0});
  }

 private:
  float t_ = 0;
};

// The first `count` kinds of the game's catalogue, as the play scene builds them.
std::vector<MeshPtr> Kinds(int count, std::string* error) {
  auto catalogue = content::LoadCatalogue(content::DefaultContentDir() / "objects.json");
  if (!catalogue.error.empty()) {
    *error = catalogue.error;
    return {};
  }
  std::vector<MeshPtr> kinds;
  for (const content::KindDef& k : catalogue.value.kinds) {
    if (static_cast<int>(kinds.size()) >= count) break;
    kinds.push_back(MakeMesh(k.name, content::BuildKindMeshes(k).drawn));
  }
  return kinds;
}

void BuildBench(Scene& s, int objects, const std::vector<MeshPtr>& kinds) {
  GameObject* cam = s.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 15, 0});
  cam->SetEulerAngles({90, 0, 0});
  cam->AddComponent<Camera>();

  MeshPtr cube = MakeMesh("Cube", primitives::Box({1, 1, 1}));
  auto place = [&](const char* name, const MeshPtr& mesh, const MaterialPtr& m, Vec3 at, Vec3 scale, GameObject* parent = nullptr) {
    GameObject* obj = s.CreateObject(name, parent);
    obj->SetPosition(at);
    obj->SetLocalScale(scale);
    obj->AddComponent<MeshRenderer>(mesh, m);
    return obj;
  };
  MaterialPtr floor = MakeMaterial("Floor", {0.62f, 0.8f, 0.5f, 1}), wall = MakeMaterial("Wall", {0.6f, 0.43f, 0.28f, 1});
  place("Floor", cube, floor, {0, -0.25f, 0}, {9, 0.5f, 16});
  place("WallL", cube, wall, {-4.75f, 0.5f, 0}, {0.5f, 1.5f, 16});
  place("WallR", cube, wall, {4.75f, 0.5f, 0}, {0.5f, 1.5f, 16});
  place("WallN", cube, wall, {0, 0.5f, 8.25f}, {10, 1.5f, 0.5f});
  place("WallS", cube, wall, {0, 0.5f, -8.25f}, {10, 1.5f, 0.5f});

  // As in the play scene: the kinds carry their colours in their vertices and share one material.
  MaterialPtr toy = MakeMaterial("Toy");
  GameObject* level = s.CreateObject("Level");
  level->AddComponent<Sway>();
  Pcg32 rng(7);
  auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * rng.Unit(); };
  for (int i = 0; i < objects; ++i) {
    if (kinds.empty()) break;
    size_t k = static_cast<size_t>(i) % kinds.size();
    // Layers of about 60 objects, each a little higher.
    Vec3 at{uniform(-4.0f, 4.0f), 0.3f + 0.45f * static_cast<float>(i / 60), uniform(-5.5f, 7.5f)};
    GameObject* obj = place("Item", kinds[k], toy, at, Vec3::One(), level);
    obj->SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
  }
  GameObject* burst = s.CreateObject("Burst");
  burst->SetPosition({0, 2, -6});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->looping = true;
  ps->burstCount = 60;
  ps->startColor = {1, 0.8f, 0.2f, 1};

  // The in-game interface: a timer on its panel, four booster buttons with counts, pause.
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto element = [&](const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return scenes::ui::Element(s, name, parent, {.anchor = anchor, .position = pos, .size = size, .pivot = anchor});
  };
  auto image = [&](GameObject* obj, const char* recipe) {
    obj->AddComponent<Image>()->sprite = std::make_shared<Sprite>(Sprite{.name = recipe, .generator = recipe});
    return obj;
  };
  auto text = [&](GameObject* obj, const char* t, int size) {
    auto* tx = obj->AddComponent<Text>();
    tx->text = t;
    tx->fontSize = size;
    tx->alignment = TextAnchor::MiddleCenter;
    tx->color = Color::White();
  };
  GameObject* timer = image(element("Timer", canvas, {0.5f, 1}, {0, -40}, {460, 150}), "timerBg");
  text(element("Time", timer, {0.5f, 0.5f}, {0, 0}, {460, 150}), "01:59", 90);
  text(element("Level", canvas, {0, 1}, {40, -60}, {300, 90}), "LEVEL 12", 60);
  image(element("Pause", canvas, {1, 1}, {-40, -40}, {130, 130}), "pause");
  const char* boosters[] = {"hint", "freeze", "extraTime", "magnet"};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = image(element("Booster", canvas, {0.5f, 0}, {-360.0f + 240.0f * static_cast<float>(i), 40}, {200, 200}), "button");
    b->AddComponent<Button>();
    image(element("Icon", b, {0.5f, 0.5f}, {0, 10}, {140, 140}), boosters[i]);
    GameObject* badge = image(element("Badge", b, {1, 1}, {10, 10}, {80, 80}), "badge");
    text(element("Count", badge, {0.5f, 0.5f}, {0, 0}, {80, 80}), std::to_string(i + 1).c_str(), 48);
  }
}

int RunRender(const std::vector<std::string>& args) {
  const int objects = std::max(0, std::stoi(Option(args, "--objects", "240")));
  const int frames = std::max(1, std::stoi(Option(args, "--frames", "600")));
  std::string error;
  std::vector<MeshPtr> kinds = Kinds(std::max(1, std::stoi(Option(args, "--kinds", "30"))), &error);
  if (!error.empty()) {
    std::fprintf(stderr, "render: %s\n", error.c_str());
    return 1;
  }
  WindowHost::Options o;
  o.width = std::stoi(Option(args, "--width", "720"));
  o.height = std::stoi(Option(args, "--height", "1280"));
  o.multisample = std::stoi(Option(args, "--msaa", "4"));
  o.hidden = true;
  o.vsync = false;
  o.sound = false;
  o.seed = 1;
  auto host = WindowHost::Open(o, &error);
  if (!host) {
    std::fprintf(stderr, "render: %s\n", error.c_str());
    return 1;
  }
  sprites::RegisterAll();
  host->engine().RegisterScene("RenderBench", [objects, &kinds](Scene& s) { BuildBench(s, objects, kinds); });
  host->engine().LoadSceneNow("RenderBench");
  host->Frame(1.0f / 60);  // shaders and first uploads, not counted

  std::vector<double> cpu, whole;
  double draws = 0, triangles = 0;
  for (int f = 0; f < frames; ++f) {
    double t0 = NowUs();
    host->Frame(1.0f / 60);
    whole.push_back(NowUs() - t0);
    cpu.push_back(host->lastFrameCpuSeconds() * 1e6);
    draws += host->renderer().stats().drawCalls;
    triangles += static_cast<double>(host->renderer().stats().triangles);
  }
  FrameStats c = Summarize(cpu), w = Summarize(whole);
  std::printf("{\"run\":\"render\",\"objects\":%d,\"kinds\":%zu,\"frames\":%d,\"meanDrawCalls\":%.2f,\"meanTriangles\":%.0f,\"cpuMeanMs\":%.3f,\"cpuP99Ms\":%.3f,"
              "\"frameMeanMs\":%.3f,\"frameP99Ms\":%.3f,\"gl\":\"%s\"}\n",
              objects, kinds.size(), frames, draws / frames, triangles / frames, c.meanUs / 1000, c.p99Us / 1000, w.meanUs / 1000, w.p99Us / 1000,
              gl::DescribeContext().c_str());
  return 0;
}

#else

int RunRender(const std::vector<std::string>&) {
  std::fprintf(stderr, "render: this build has no window back ends (configure with -DTOVARIN_WINDOW=ON)\n");
  return 1;
}

#endif

}  // namespace

TOVARIN_BENCH_RUN("render", RunRender);

}  // namespace tov::bench
