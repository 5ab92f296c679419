#include "platform/host/headless_host.h"

#include <cassert>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace tov {

HeadlessHost::HeadlessHost(HeadlessHostOptions options) : options_(std::move(options)) {
  assert(options_.frameTime > 0.0f && "a frame must have a length");
  Random::InitState(options_.seed);
  if (options_.today) ownsFakeClock_ = Clock::SetFake(*options_.today);

  // The store first: it outlives the engine, whose teardown hooks may still write values.
  Prefs::Install(PrefsStore::OpenInFolder(options_.dataDir));

  engine_ = std::make_unique<Engine>(options_.threads);
  input_ = &engine_->Module<Input>();
  input_->SetScreenSize(options_.screenWidth, options_.screenHeight);
  engine_->Module<UiModule>();

  // Nothing is shown, so nothing is built for drawing.
  engine_->Module<RenderModule>().SetDrawing(false);

  AudioModule& audio = engine_->Module<AudioModule>();
  auto recordingAudio = std::make_unique<RecordingAudioBackend>();
  audio_ = recordingAudio.get();
  audio.UseBackend(std::move(recordingAudio));

  DeviceModule& device = engine_->Module<DeviceModule>();
  auto recordingDevice = std::make_unique<RecordingDeviceBackend>();
  device_ = recordingDevice.get();
  device.UseBackend(std::move(recordingDevice));

  auto recordingAnalytics = std::make_shared<RecordingAnalyticsBackend>(options_.analyticsOut, options_.threads);
  // A check finishing on its thread whenever the thread gets to it would land at a moment
  // of the clock's choosing (before or after the rest of its frame's work): held, it lands
  // at the end of the frame that asked for it, in every run.
  recordingAnalytics->HoldChecksUntilWait(true);
  analytics_ = recordingAnalytics.get();
  engine_->Module<AnalyticsModule>().UseBackend(std::move(recordingAnalytics));

  auto recordingNotifications = std::make_shared<RecordingNotificationBackend>(options_.notificationsOut);
  notifications_ = recordingNotifications.get();
  engine_->Module<NotificationsModule>().UseBackend(std::move(recordingNotifications));

  messaging_ = std::make_shared<FakeMessagingBackend>(FakeMessagingBackend::kFakeToken, /*gated=*/true, options_.threads);
  engine_->Module<MessagingModule>().UseBackend(options_.messaging ? options_.messaging : messaging_);
}

HeadlessHost::~HeadlessHost() {
  // A held check keeps the back end alive through its continuation; let it finish first.
  analytics_->WaitForDependencyCheck();
  engine_.reset();
  Prefs::Uninstall();
  if (ownsFakeClock_) Clock::ClearFake();
}

void HeadlessHost::Frame() { Frame(options_.frameTime); }

void HeadlessHost::Frame(float dt) {
  engine_->Frame(dt);
  // The check asked for in this frame runs now, on its worker thread, and is done before
  // the next frame.
  analytics_->WaitForDependencyCheck();
  // Push messages and the token are handed on now, on the SDK's thread, after the frame's
  // own work, so their log lines land at the same place in every run.
  messaging_->WaitIdle();
  // The wall clock moves with the frames, so a reminder falls due after its hours of play.
  if (ownsFakeClock_) Clock::AdvanceFake(dt);
}

void HeadlessHost::RunFrames(int n) { RunFrames(n, options_.frameTime); }

void HeadlessHost::RunFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

int HeadlessHost::FramesFor(float seconds, float dt) {
  if (seconds <= 0.0f || dt <= 0.0f) return 0;
  // The small slack keeps 1.5 s at 1/60 s from becoming 91 frames through rounding.
  return static_cast<int>(std::ceil(seconds / dt - 1e-4f));
}

void HeadlessHost::RunSeconds(float seconds) { RunSeconds(seconds, options_.frameTime); }

void HeadlessHost::RunSeconds(float seconds, float dt) { RunFrames(FramesFor(seconds, dt), dt); }

}  // namespace tov
