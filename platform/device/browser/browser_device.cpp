/*
 * Passes vibration, address opening and the screen-on wish from C++ to the page through EM_JS
 * functions. The first two are single calls. A wake lock arrives asynchronously, so the wish, the
 * held lock and the request under way sit in one object on Module, which later calls and browser
 * events bring back into line.
 */
#include "platform/device/browser/browser_device.h"

#include <emscripten.h>

#include "platform/core/log.h"

namespace {

// 1 when the browser took the request (a phone vibrates; a desktop browser may not).
EM_JS(int, tovarin_vibrate, (int ms), {
  return typeof navigator.vibrate === 'function' && navigator.vibrate(ms) ? 1 : 0;
});

EM_JS(void, tovarin_open_url, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

// Module.wakeLock: what the game wants and the lock held for it; the page's state for tests.
EM_JS(void, tovarin_keep_screen_on, (int on), {
  var w = Module.wakeLock;
  if (!w) {
    w = Module.wakeLock = { wanted: false, lock: null, asking: false, problem: "" };
    document.addEventListener('visibilitychange', function() { if (!document.hidden) w.take(); });
    w.take = function() {
      // With asking set, a second call cannot start another request and end up with two locks.
      if (!w.wanted || w.lock || w.asking || document.hidden) return;
      if (!navigator.wakeLock) { w.problem = 'this browser cannot keep the screen on'; return; }
      w.asking = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        w.asking = false;
        w.problem = "";
        lock.addEventListener('release', function() { if (w.lock === lock) w.lock = null; });
        // The wish may have turned false while the request was pending; the late lock is then
        // given back at once.
        if (w.wanted) w.lock = lock; else lock.release();
      }, function(e) {
        w.asking = false;
        w.problem = e.message;
      });
    };
  }
  w.wanted = !!on;
  if (w.wanted) {
    w.take();
  } else if (w.lock) {
    var held = w.lock;
    // Cleared before the release, so the release listener finds no match and cannot wipe a newer
    // lock.
    w.lock = null;
    held.release();
  }
});

}  // namespace

namespace tov {

void BrowserDeviceBackend::Vibrate(int ms) {
  if (!tovarin_vibrate(ms)) Log::Write("device: vibrate " + std::to_string(ms) + " ms (this browser has no vibration)");
}

void BrowserDeviceBackend::OpenURL(const std::string& url) { tovarin_open_url(url.c_str()); }

void BrowserDeviceBackend::KeepScreenOn(bool on) { tovarin_keep_screen_on(on ? 1 : 0); }

}  // namespace tov
