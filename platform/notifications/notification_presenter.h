#pragma once
// What puts a due notification on the screen for the desktop scheduler: the desktop's
// notification service (dbus/dbus_presenter.h), or a test's stand-in. The scheduler calls
// Show and WaitFor from one thread at a time; Wake may come from any thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/notifications/notifications.h"

namespace tov {

class NotificationPresenter {
 public:
  enum class Result {
    Shown,
    /// Nobody shows notifications here (no session bus, or no service on it).
    NoService,
    /// The service refused it or did not answer.
    Failed,
  };

  virtual ~NotificationPresenter() = default;
  /// Shows `n` now, with the application's icon and a default action that opens the app.
  /// `why` says what went wrong when it is not shown.
  virtual Result Show(const ScheduledNotification& n, std::string* why) = 0;
  /// Waits at most `timeout` for what the service sends (a click on a notification, which
  /// calls `onActivated` before this returns) or for Wake.
  virtual void WaitFor(std::chrono::milliseconds timeout) = 0;
  /// Ends a running WaitFor early, or the next one when none is running. Safe from any thread.
  virtual void Wake() = 0;
  /// The game offers its reminders (after a win): a presenter that needs the player's leave
  /// to show notifications asks for it here, on the game's own terms, never earlier. The
  /// desktop's service needs none.
  virtual void Offer() {}
  /// The schedule now holds `pending` (after each change the back end makes to it, and once
  /// when it opens it): a presenter that can show notifications while the game is closed
  /// (the page's service worker) keeps a copy, so what was cancelled or replaced never shows.
  /// Called on the thread that made the change.
  virtual void Armed(const std::vector<ScheduledNotification>& pending) { (void)pending; }

  /// The player clicked a notification this presenter showed.
  std::function<void(const NotificationLaunch&)> onActivated;
};

}  // namespace tov
