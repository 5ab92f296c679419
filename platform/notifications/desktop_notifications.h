#pragma once
// The desktop stand-in for a phone's notification scheduler. The schedule lives in the data
// folder (reminder_store.h), so the armed series outlives the game as it would on a phone.
// While the game runs, a thread of the back end's own sleeps until the next notification
// falls due and hands it to the presenter (the desktop's notification service); a click on
// it is recorded for TakeLaunch and reported through `onActivated`. When the game is not
// running, `tovarin --deliver-due` shows what is due (DeliverNow) and ends.
//
// Notifications that fell due long before anything could show them (the machine was off,
// the game closed) are not all shown at once: only the newest of them is, and the others
// are dropped with one log line. With no notification service the due ones stay armed, the
// log says so once, and the back end tries again a minute later.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/threads.h"
#include "platform/notifications/notification_presenter.h"
#include "platform/notifications/notifications.h"
#include "platform/notifications/reminder_store.h"

namespace tov {

struct DesktopNotificationOptions {
  /// Holds the schedule (ReminderStore::kFileName). Empty: the schedule lives in memory.
  std::filesystem::path dataFolder{};
  /// Null: due notifications are taken from the schedule and shown to nobody (the scenario
  /// runner sees them in its record).
  std::unique_ptr<NotificationPresenter> presenter{};
  /// Shows due notifications from a thread of the back end's own; none (a browser page, the
  /// runner, a one-off delivery): only from DeliverDue (every frame) and DeliverNow.
  Threads threads = Threads::Own;
  /// The thread shows nothing in its first moments, or until the game first changes the
  /// schedule, so a start of the game that arms a new series replaces reminders that fell
  /// due while it was closed instead of showing them.
  std::chrono::milliseconds startGrace{3000};
  /// DeliverDue keeps startGrace too (a page, which has no thread but its frames).
  bool graceOnFrames = false;
  /// Due longer ago than this when claimed: missed (see above).
  std::chrono::seconds missedAfter{15 * 60};
  /// After a click was recorded, on the back end's thread: bring the game to the front.
  std::function<void()> onActivated{};
};

/// What one delivery did.
struct DeliveryReport {
  std::vector<ScheduledNotification> shown;
  /// Missed notifications dropped unshown.
  int dropped = 0;
  /// Due, not shown, and left armed (no service, or it failed; `problem` says why).
  int kept = 0;
  std::string problem;
};

class DesktopNotificationBackend : public NotificationBackend {
 public:
  explicit DesktopNotificationBackend(DesktopNotificationOptions options);
  ~DesktopNotificationBackend() override;

  void CancelAll() override;
  int Schedule(const NotificationRequest& request) override;
  /// In one transaction of the schedule.
  std::vector<int> ReplaceAll(const std::vector<NotificationRequest>& requests) override;
  std::vector<ScheduledNotification> Pending() override;
  std::optional<NotificationLaunch> TakeLaunch() override;
  /// Without a thread of its own: delivers what is due and returns what was shown.
  std::vector<ScheduledNotification> DeliverDue() override;
  /// Passed to the presenter (see NotificationPresenter::Offer).
  void OfferReminders() override;

  /// Delivers what is due now, on the caller's thread (never together with the back end's
  /// own thread: for a back end made without one).
  DeliveryReport DeliverNow();
  /// Empties the schedule and starts the ids at 1 again.
  bool EraseAll();
  bool persistent() const;

 private:
  struct State;
  void RunThread();
  void Wake();
  DeliveryReport Deliver(WallTime now);
  /// Shows claimed notifications (dropping the missed ones); puts back what it could not show.
  DeliveryReport ShowClaimed(std::vector<ScheduledNotification> due, WallTime now);
  void Activated(const NotificationLaunch& launch);
  /// Hands the presenter the schedule as it now is (NotificationPresenter::Armed).
  void Publish();
  bool InGrace() const;

  std::unique_ptr<State> state_;
};

}  // namespace tov
