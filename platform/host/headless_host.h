#pragma once
// The headless host: one engine with no window, no GPU and no sound card. It installs the
// headless back ends (pointer input fed by code, the UI module, no drawing, the
// recording audio, device, analytics and notification back ends, the fake push messaging),
// opens the preferences store in the data folder, seeds the random source, sets the fake
// clock and runs frames of a fixed length; each frame moves the fake clock on by its length. The scenario runner, the game's --headless mode, tests and benchmarks use it.
//
//   HeadlessHost host({.dataDir = dir});
//   host.engine().RegisterScene("Play", BuildPlay);
//   host.engine().LoadSceneNow("Play");
//   host.RunSeconds(2.0f);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/analytics.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/threads.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/messaging/messaging.h"
#include "platform/notifications/notifications.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"

namespace tov {

struct HeadlessHostOptions {
  /// Holds "prefs.db". Empty: the preferences live in memory only.
  std::filesystem::path dataDir{};
  /// Seconds of real time per frame.
  float frameTime = 1.0f / 60.0f;
  int screenWidth = Input::kDefaultScreenWidth;
  int screenHeight = Input::kDefaultScreenHeight;
  uint64_t seed = 1;
  /// The fake clock's "MM/dd" for the life of the host; nullopt keeps the real date.
  std::optional<std::string> today = "01/01";
  /// Where the recorded analytics events also go (the game's headless mode passes the
  /// event file of its data folder); null: they are only recorded.
  std::shared_ptr<AnalyticsBackend> analyticsOut{};
  /// Where the recorded notification calls also go (the runner passes the schedule of its
  /// data folder); null: the schedule is kept in memory by the recording back end.
  std::shared_ptr<NotificationBackend> notificationsOut{};
  /// The push messaging back end (the game's headless mode passes its data folder's inbox);
  /// null: the gated fake, which messaging() also gives while another is installed.
  std::shared_ptr<MessagingBackend> messaging{};
  /// Whether the engine's services start threads of their own; none runs them the way a
  /// browser page does (threads.h).
  Threads threads = Threads::Own;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessHostOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  Engine& engine() { return *engine_; }
  Input& input() { return *input_; }
  /// The store installed in the Prefs facade for the life of the host.
  PrefsStore& prefs() { return Prefs::Store(); }
  RecordingAudioBackend& audio() { return *audio_; }
  RecordingDeviceBackend& device() { return *device_; }
  RecordingAnalyticsBackend& analytics() { return *analytics_; }
  RecordingNotificationBackend& notifications() { return *notifications_; }
  FakeMessagingBackend& messaging() { return *messaging_; }
  const HeadlessHostOptions& options() const { return options_; }

  float frameTime() const { return options_.frameTime; }
  /// One frame of the fixed frame time, or of `dt` seconds. A frame ends once an analytics
  /// dependency check started before or during it has reported, so runs repeat exactly.
  void Frame();
  void Frame(float dt);
  void RunFrames(int n);
  void RunFrames(int n, float dt);
  /// Runs whole frames until at least `seconds` of real time have passed.
  void RunSeconds(float seconds);
  void RunSeconds(float seconds, float dt);
  /// The number of frames of `dt` that RunSeconds(seconds, dt) runs.
  static int FramesFor(float seconds, float dt);

 private:
  HeadlessHostOptions options_;
  std::unique_ptr<Engine> engine_;
  Input* input_ = nullptr;
  RecordingAudioBackend* audio_ = nullptr;
  RecordingDeviceBackend* device_ = nullptr;
  RecordingAnalyticsBackend* analytics_ = nullptr;
  RecordingNotificationBackend* notifications_ = nullptr;
  // Kept by the host, installed or not.
  std::shared_ptr<FakeMessagingBackend> messaging_;
  bool ownsFakeClock_ = false;
};

}  // namespace tov
