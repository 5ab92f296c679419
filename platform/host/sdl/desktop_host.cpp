// The window host's desktop parts (window_host.h): a display that may be missing, swaps
// that wait for the display, and a loop of its own paced to the display.
#include "platform/host/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/sdl/sdl_device.h"
#include "platform/host/frame_pacer.h"
#include "platform/render/gles/gles_renderer.h"

namespace tov {
namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

Threads WindowThreads() { return Threads::Own; }

bool WindowHost::PreparePlatform(std::string* error) {
  if (HasEnv("SDL_VIDEODRIVER") || HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) return true;
  if (options_.needsDisplay) {
    if (error)
      *error = "window: no display to open the game on (DISPLAY and WAYLAND_DISPLAY are unset); "
               "--screenshot FILE renders without one, --headless --autoplay plays without a window";
    return false;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::Write("window: no display, rendering offscreen");
  return true;
}

void WindowHost::ChooseSwapInterval() {
  swapWaits_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
}

// The renderer smooths edges itself (scene_target.h), so the window's buffer needs none.
int WindowHost::ContextSamples() const { return 0; }

void WindowHost::ChooseSmoothing(GlesRenderer& renderer) {
  renderer.SetAntialiasing(PickAntialiasing());
  Log::Write("window: smoothing edges by " + Describe(renderer.antialiasing()));
}

void WindowHost::PrepareDataFolder() {}  // a desktop's data folder is on its disk already

void WindowHost::ReadWindowInsets() {}

void WindowHost::UsePlatformBackends() {
  engine_->Module<DeviceModule>().UseBackend(std::make_unique<SdlDeviceBackend>());
}

Insets WindowHost::WindowInsets() const { return options_.safeInsets; }

void WindowHost::BeforeFrame() {}

void WindowHost::FirstFrameShown() {}

void WindowHost::HandlePlatformWindowEvent(uint8_t) {}

bool WindowHost::TouchWasCancelled(int64_t) const { return false; }

void WindowHost::WaitWhilePaused() { SDL_WaitEventTimeout(nullptr, 100); }

// The main thread's own processor time: the renderer's threads and waits do not count.
double WindowHost::ThreadCpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void WindowHost::ForgetPlatform() {}

double WindowHost::DisplayRefreshHz() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

void WindowHost::Run() {
  // Never faster than the display: drawing frames nobody sees only burns the processor.
  FramePacer pacer(DisplayRefreshHz(), swapWaits_);
  bool told = false;
  double last = Now();
  while (!closed_) {
    double now = Now();
    float dt = StepAfter(now - last);
    last = now;
    if (paused_) {
      HoldWhilePaused();
      continue;
    }
    Frame(dt);
    const double wait = pacer.WaitAfterFrame(Now());
    if (pacer.pacing() && !told) {
      told = true;
      Log::Write("window: " + pacer.reason());
    }
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

}  // namespace tov
