#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/headless_host.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

TEST(HeadlessHost, KeepsPreferencesInTheDataFolderAcrossHosts) {
  testing::TempDir dir;
  {
    HeadlessHost host({.dataDir = dir.path()});
    EXPECT_TRUE(host.prefs().Persistent());
    EXPECT_TRUE(Prefs::SetInt("Coins", 150));  // the facade writes to the host's store
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  HeadlessHost again({.dataDir = dir.path()});
  EXPECT_EQ(Prefs::GetInt("Coins"), 150);
}

TEST(HeadlessHost, WithoutAFolderPreferencesStayInMemory) {
  {
    HeadlessHost host;
    EXPECT_FALSE(host.prefs().Persistent());
    Prefs::SetInt("Coins", 5);
  }
  HeadlessHost host;
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
}

TEST(HeadlessHost, SeedsTheRandomSourceFixesTheDayAndSizesTheScreen) {
  Random::InitState(1);
  const int first = Random::Range(0, 1'000'000);
  HeadlessHost host({.screenWidth = 1080, .screenHeight = 1920, .seed = 1, .today = "12/23"});
  EXPECT_EQ(Random::Range(0, 1'000'000), first);
  EXPECT_EQ(Clock::Today(), "12/23");
  EXPECT_EQ(host.input().screenWidth(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST(HeadlessHost, BuildsNothingForDrawing) {
  HeadlessHost host;
  host.engine().RegisterScene("Shown", [](Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    s.CreateObject("Cube")->AddComponent<MeshRenderer>(MakeMesh("Cube", primitives::Box({1, 1, 1})), MakeMaterial("Red"));
  });
  host.engine().LoadSceneNow("Shown");
  host.RunFrames(3);
  RenderModule& render = host.engine().Module<RenderModule>();
  EXPECT_FALSE(render.drawing());
  EXPECT_FALSE(render.lastDrawList().hasCamera);
  EXPECT_TRUE(render.lastDrawList().batches.empty());
  EXPECT_EQ(render.renderer().framesRendered(), 0u);
}

TEST(HeadlessHost, RunsFixedFramesAndWholeFramesForSeconds) {
  HeadlessHost host({.frameTime = 0.02f});
  host.RunFrames(3);
  EXPECT_EQ(host.engine().frameCount(), 3u);
  EXPECT_NEAR(host.engine().realTime(), 0.06, 1e-6);
  host.RunSeconds(1.0f);
  EXPECT_EQ(host.engine().frameCount(), 53u);
  host.RunSeconds(0.5f, 0.1f);
  EXPECT_EQ(host.engine().frameCount(), 58u);

  const struct {
    float seconds, dt;
    int frames;
  } kCases[] = {{1.5f, 1 / 60.0f, 90}, {0.01f, 1 / 60.0f, 1}, {0.0f, 1 / 60.0f, 0}, {1.0f, 0.3f, 4}, {-1.0f, 0.1f, 0}};
  for (const auto& c : kCases) EXPECT_EQ(HeadlessHost::FramesFor(c.seconds, c.dt), c.frames) << c.seconds << " / " << c.dt;
}

// A dependency check whose worker finishes at once, or only after a while.
class TimedCheck : public RecordingAnalyticsBackend {
 public:
  explicit TimedCheck(int delayMs) : delayMs_(delayMs) {}
  void CheckAndFixDependencies(DependencyContinuation done) override {
    thread_ = std::thread([this, done = std::move(done)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
      done(DependencyStatus::Available);
    });
    // Fast: the worker is done before the caller goes on, as a fast thread may be.
    if (delayMs_ == 0) thread_.join();
  }
  void WaitForDependencyCheck() override {
    if (thread_.joinable()) thread_.join();
  }

 private:
  int delayMs_;
  std::thread thread_;
};

// Asks for the check when it starts; its continuation logs from the worker thread.
class AsksForTheCheck : public Component {
  TOV_COMPONENT(AsksForTheCheck)
 public:
  void Start() override {
    Analytics::Sdk()->CheckAndFixDependencies([](DependencyStatus) { Log::Write("check done"); });
  }
};

// Logs in its first frame, after the other's start.
class LogsWhenUpdated : public Component {
  TOV_COMPONENT(LogsWhenUpdated)
 public:
  void Update() override {
    if (!logged) Log::Write("first update");
    logged = true;
  }
  bool logged = false;
};

// The worker's speed must not decide where its work lands among the frame's own: it lands
// at the end of the frame that asked for it, whichever thread is quicker.
TEST(HeadlessHost, AWorkerThreadsWorkLandsAtTheEndOfTheFrameWhateverItsSpeed) {
  std::vector<std::vector<std::string>> logs;
  for (int delayMs : {0, 60}) {
    HeadlessHost host({.analyticsOut = std::make_shared<TimedCheck>(delayMs)});
    host.engine().RegisterScene("Checks", [](Scene& s) {
      s.CreateObject("Asks")->AddComponent<AsksForTheCheck>();
      s.CreateObject("Logs")->AddComponent<LogsWhenUpdated>();
    });
    host.engine().LoadSceneNow("Checks");
    Log::Clear();
    host.Frame();
    logs.push_back(Log::Lines());
  }
  EXPECT_EQ(logs[0], (std::vector<std::string>{"first update", "check done"}));
  EXPECT_EQ(logs[1], logs[0]);
}

}  // namespace
}  // namespace tov
