#pragma once
// The local notification scheduler: the game arms notifications to be shown later (a
// delay, a title, a message, a small icon and its colour, a silent flag; the large icon is
// the application's), cancels them all, asks whether the app was opened from one, and
// shows a text in the scheduler's message pop-up (message_popup.h).
//
// The back end lives in an engine module, so each engine (and each test) starts with the
// recording fake; the desktop host installs the persisted schedule (desktop_notifications.h).
// A phone back end hands the same calls to the system's alarm and notification services.
//
//   int id = LocalNotifications::Schedule({.delaySeconds = 6 * 3600, .title = "Tovarin", ...});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine_module.h"
#include "platform/core/math.h"

namespace tov {

/// The scheduler's own small icon: an envelope.
inline constexpr const char* kMessageIcon = "icon_message";

/// What the game asks the scheduler to show later.
struct NotificationRequest {
  /// Seconds from now, 0 or more. The scheduler may show it somewhat later (never earlier).
  int64_t delaySeconds = 0;
  std::string title;
  std::string message;
  std::string smallIcon = kMessageIcon;
  Color smallIconColor = Color::White();
  /// Not silent: the notification comes with sound, vibration and the notification light.
  bool silent = false;
  /// Handed back by TakeLaunch when the notification opens the app.
  std::string data;
};

/// One armed notification.
struct ScheduledNotification {
  /// `request` armed at `now`: due its delay later (a negative delay counts as 0).
  static ScheduledNotification For(const NotificationRequest& request, WallTime now);

  int id = 0;
  WallTime due{};
  std::string title;
  std::string message;
  std::string smallIcon;
  Color smallIconColor = Color::White();
  bool silent = false;
  std::string data;
};

/// The notification the app was opened from.
struct NotificationLaunch {
  int id = 0;
  std::string data;
  bool operator==(const NotificationLaunch&) const = default;
};

/// One call a back end received or one notification it showed, for tests and the runner.
struct NotificationRecord {
  enum class Kind { Schedule, CancelAll, Show };
  Kind kind = Kind::Schedule;
  /// Schedule and Show: the notification (for Schedule as armed, id 0 if refused).
  ScheduledNotification notification{};
  /// Schedule: the delay asked for.
  int64_t delaySeconds = 0;
};

class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  /// Cancels every notification of this application that has not been shown yet.
  virtual void CancelAll() = 0;
  /// Arms one notification; returns its id (above 0), or 0 when it could not be armed (the
  /// back end logs why).
  virtual int Schedule(const NotificationRequest& request) = 0;
  /// Cancels every notification not shown yet and arms `requests` in their place,
  /// together where the back end keeps a schedule: a kill or a failure part-way leaves the
  /// old series armed. The new ids in order (0 for one refused).
  virtual std::vector<int> ReplaceAll(const std::vector<NotificationRequest>& requests);
  /// The armed notifications, soonest first (ties by id).
  virtual std::vector<ScheduledNotification> Pending() = 0;
  /// The notification the app was opened (or brought back) from since the last call, if
  /// any: each opening is answered once.
  virtual std::optional<NotificationLaunch> TakeLaunch() = 0;
  /// Shows the notifications that have fallen due and returns them. Called by the module at
  /// the start of every frame; a back end that shows them from a thread of its own (the
  /// desktop one) returns none.
  virtual std::vector<ScheduledNotification> DeliverDue() { return {}; }
  /// See LocalNotifications::OfferReminders.
  virtual void OfferReminders() {}
};

/// The test fake and decorator: records every call and every notification shown, in order,
/// and forwards the calls to `inner` when one is given (so the runner keeps the schedule in
/// its data folder). Without an inner back end it keeps the schedule in memory and shows a
/// notification (in the record only) at the first frame its due time has passed on Clock.
class RecordingNotificationBackend : public NotificationBackend {
 public:
  explicit RecordingNotificationBackend(std::shared_ptr<NotificationBackend> inner = nullptr);

  void CancelAll() override;
  int Schedule(const NotificationRequest& request) override;
  /// Recorded as a CancelAll and one Schedule a request.
  std::vector<int> ReplaceAll(const std::vector<NotificationRequest>& requests) override;
  std::vector<ScheduledNotification> Pending() override;
  std::optional<NotificationLaunch> TakeLaunch() override;
  std::vector<ScheduledNotification> DeliverDue() override;
  void OfferReminders() override;

  /// The next TakeLaunch answers that the app was opened from this notification.
  void SetLaunch(NotificationLaunch launch) { launch_ = std::move(launch); }
  /// Calls and shown notifications since the last Drain, oldest first; forgets them.
  std::vector<NotificationRecord> Drain();
  const std::vector<NotificationRecord>& records() const { return records_; }
  /// How many times TakeLaunch was asked.
  int launchChecks() const { return launchChecks_; }
  /// How many times the game offered its reminders.
  int offers() const { return offers_; }

 private:
  std::shared_ptr<NotificationBackend> inner_;
  std::vector<ScheduledNotification> pending_;
  std::vector<NotificationRecord> records_;
  std::optional<NotificationLaunch> launch_;
  int nextId_ = 1;
  int launchChecks_ = 0;
  int offers_ = 0;
};

class NotificationsModule : public EngineModule {
 public:
  explicit NotificationsModule(Engine&);
  ~NotificationsModule() override;
  const std::shared_ptr<NotificationBackend>& backend() const { return backend_; }
  /// Replaces the back end (null is ignored).
  void UseBackend(std::shared_ptr<NotificationBackend> backend);
  /// The active back end when it is a recording one, else null.
  RecordingNotificationBackend* recording() const { return recording_; }

  void OnFrameBegin() override;

 private:
  std::shared_ptr<NotificationBackend> backend_;
  RecordingNotificationBackend* recording_ = nullptr;
};

/// The game's calls, on the current engine's back end (main thread).
struct LocalNotifications {
  static void CancelAll();
  static int Schedule(const NotificationRequest& request);
  /// See NotificationBackend::ReplaceAll.
  static std::vector<int> ReplaceAll(const std::vector<NotificationRequest>& requests);
  static std::vector<ScheduledNotification> Pending();
  /// See NotificationBackend::TakeLaunch.
  static std::optional<NotificationLaunch> GetLastNotification();
  /// Shows `text` in the message pop-up of the scene; false (and nothing shown) when the
  /// scene has none.
  static bool ShowMessage(const std::string& text);
  /// The game would like to show its reminders (the player just won): where the system
  /// needs the player's leave first (a browser), the player is asked now, after the game's
  /// own question; elsewhere nothing happens.
  static void OfferReminders();
};

}  // namespace tov
