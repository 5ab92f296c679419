/*
 * Picks the notification presenter at compile time and installs the notification and messaging
 * back ends on an engine. The presenter is moved into the notification options, which are moved in
 * turn into the back end that the engine's module receives. The engine's thread choice goes to
 * both back ends.
 */
#include "platform/host/desktop/desktop_services.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/messaging/desktop_messaging.h"
#include "platform/notifications/app_icon.h"
#include "platform/notifications/desktop_notifications.h"

#ifdef TOVARIN_HAS_DBUS
#include "platform/notifications/dbus/dbus_presenter.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/notifications/browser/browser_presenter.h"
#endif

namespace tov {
namespace {

#if !defined(TOVARIN_HAS_DBUS) && !defined(__EMSCRIPTEN__)
// Without the bus nothing can show a notification: the scheduler keeps them armed.
class NoServicePresenter : public NotificationPresenter {
 public:
  Result Show(const ScheduledNotification&, std::string* why) override {
    *why = "this build cannot reach the desktop's notification service";
    return Result::NoService;
  }
  void WaitFor(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    // The flag remembers a Wake that came before this wait, which then returns at once instead of
    // sleeping out the timeout. It also sends spurious wake-ups back to waiting.
    wake_.wait_for(lock, timeout, [this] { return woken_; });
    // Reset under the lock so the next wait sleeps again; several Wakes before one wait count as
    // one.
    woken_ = false;
  }
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    // Notified after the lock is released, so the woken thread need not block on the mutex.
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};
#endif

}  // namespace

// The browser case is tested first, so it wins even if TOVARIN_HAS_DBUS is also defined.
std::unique_ptr<NotificationPresenter> MakeDesktopPresenter(const std::filesystem::path& dataDir, const RgbaImage& icon) {
#if defined(__EMSCRIPTEN__)
  (void)dataDir, (void)icon;
  return std::make_unique<BrowserNotificationPresenter>();
#elif defined(TOVARIN_HAS_DBUS)
  DbusPresenterOptions o;
  // With an empty icon no file is written and iconFile keeps its default.
  if (!icon.empty()) o.iconFile = WriteAppIcon(dataDir, icon);
  return std::make_unique<DbusNotificationPresenter>(std::move(o));
#else
  (void)dataDir, (void)icon;
  return std::make_unique<NoServicePresenter>();
#endif
}

void InstallDesktopServices(Engine& engine, const DesktopServicesOptions& options) {
  DesktopNotificationOptions notifications;
  notifications.dataFolder = options.dataDir;
  notifications.presenter = MakeDesktopPresenter(options.dataDir, options.icon);
  notifications.onActivated = options.onActivated;
  // Without threads (a browser page) due reminders are looked for once a frame instead,
  // after the game has taken the schedule back (or a while, for a game that arms nothing).
  notifications.threads = engine.threads();
  if (notifications.threads == Threads::None) {
    notifications.graceOnFrames = true;
    notifications.startGrace = std::chrono::seconds(30);
  }
  // The options are moved from here, so each field must be set before this line.
  engine.Module<NotificationsModule>().UseBackend(std::make_shared<DesktopNotificationBackend>(std::move(notifications)));
  engine.Module<MessagingModule>().UseBackend(std::make_shared<DesktopMessagingBackend>(options.dataDir, engine.threads()));
}

}  // namespace tov
