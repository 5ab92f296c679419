// The window host's browser parts (window_host.h): the page's canvas is the display, its
// safe-area insets come from the page's layout, a hidden tab holds the game, the browser's
// own frame loop drives the frames, and the page has no threads.
#include "platform/host/sdl/window_host.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "platform/device/browser/browser_device.h"
#include "platform/host/sdl/browser_files.h"
#include "platform/host/sdl/page_query.h"
#include "platform/notifications/notifications.h"

namespace tov {
namespace {

WindowHost* gRunning = nullptr;

// The page's env(safe-area-inset-*), in CSS pixels, from its probe element (index.html).
Insets ReadPageInsets() {
  auto side = [](int i) {
    return static_cast<float>(EM_ASM_DOUBLE({
      var probe = document.getElementById('safe-area');
      if (!probe) return 0;
      var s = getComputedStyle(probe);
      return parseFloat([s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft][$0]) || 0;
    }, i));
  };
  return {side(0), side(1), side(2), side(3)};
}

}  // namespace

Threads WindowThreads() { return Threads::None; }

bool WindowHost::PreparePlatform(std::string*) {
  // The page's canvas is the display; its size comes from the page's layout.
  options_.fitToDisplay = false;
  // And it has no threads, whatever was asked for.
  options_.threads = Threads::None;
  return true;
}

// The browser's frame loop is the display's own (requestAnimationFrame).
void WindowHost::ChooseSwapInterval() {}

// The page's canvas multisamples; the renderer keeps to that.
int WindowHost::ContextSamples() const { return std::max(0, options_.multisample); }

void WindowHost::ChooseSmoothing(GlesRenderer&) {}

void WindowHost::PrepareDataFolder() { KeepDataFolderInBrowser(options_.dataDir); }

void WindowHost::ReadWindowInsets() { pageInsets_ = ReadPageInsets(); }

void WindowHost::UsePlatformBackends() {
  engine_->Module<DeviceModule>().UseBackend(std::make_unique<BrowserDeviceBackend>());
}

Insets WindowHost::WindowInsets() const { return pageInsets_; }

void WindowHost::BeforeFrame() {
  // A turned phone resizes the page, but insets may change alone (a bar shown or hidden).
  if (engine_->frameCount() % 30 != 0) return;
  if (Insets now = ReadPageInsets(); !(now == pageInsets_)) {
    pageInsets_ = now;
    UpdateScreenSize();
  }
}

void WindowHost::FirstFrameShown() {
  // The page shows its loading cover until the game has drawn.
  EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
}

void WindowHost::HandlePlatformWindowEvent(uint8_t event) {
  // A tab in the background is hidden (and gets no frames) without always losing focus.
  if (event == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
  if (event == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
}

bool WindowHost::TouchWasCancelled(int64_t fingerId) const {
  return EM_ASM_INT({ return Module.takeCancelledTouch && Module.takeCancelledTouch($0) ? 1 : 0; }, static_cast<int>(fingerId)) != 0;
}

void WindowHost::WaitWhilePaused() {}  // the page may not block: its loop is the browser's

double WindowHost::ThreadCpuNow() { return Now(); }  // the page has one thread and no per-thread clock

void WindowHost::ForgetPlatform() {
  SetQueriedHost(nullptr);
  if (gRunning == this) gRunning = nullptr;
}

void WindowHost::Run() {
  SetQueriedHost(this);
  gRunning = this;
  lastLoop_ = Now();
  // The browser calls the loop once per display frame. This never returns: the page keeps
  // the program (and this host) alive after main's stack is gone.
  emscripten_set_main_loop_arg([](void* host) { static_cast<WindowHost*>(host)->LoopOnce(); }, this, 0, 1);
}

void WindowHost::LoopOnce() {
  const double now = Now();
  const float dt = StepAfter(now - lastLoop_);
  lastLoop_ = now;
  if (paused_) {
    HoldWhilePaused();
  } else {
    Frame(dt);
  }
  if (closed_) emscripten_cancel_main_loop();
}

}  // namespace tov

// A hidden page gets no frames; it calls this now and then so that a reminder that falls
// due meanwhile is shown all the same.
extern "C" EMSCRIPTEN_KEEPALIVE void tovarin_deliver_reminders() {
  if (tov::gRunning) tov::gRunning->engine().Module<tov::NotificationsModule>().backend()->DeliverDue();
}
