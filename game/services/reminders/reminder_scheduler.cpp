/*
 * Turns eight fixed delays into local notifications and reports a launch or resume that came from
 * one. Start clears what was armed and then calls the ScheduleNormal methods, which differ only in
 * hours and text and meet in Schedule. Awake and a resume both go through CheckOpened, which shows
 * a message only if a last notification is reported.
 */
#include "game/services/reminders/reminder_scheduler.h"

#include "platform/core/reflect.h"
#include "platform/notifications/notifications.h"

using tov::LocalNotifications;

namespace {

constexpr const char* kTitle = "Tovarin";
constexpr const char* kComeBack = "Lets Break This Puzzle";
constexpr const char* kLastCall = "Get it now.";
constexpr tov::Color kIconColor{0.0f, 0.6f, 1.0f, 1.0f};
constexpr int64_t kSecondsPerHour = 3600;

}  // namespace

void ReminderScheduler::Awake() { CheckOpened("started"); }

// Cancelling has to come first: done last it would remove the new series, and left out it would
// let every start add eight more.
void ReminderScheduler::Start() {
  CancelAll();
  ScheduleNormal_1();
  ScheduleNormal_2();
  ScheduleNormal_3();
  ScheduleNormal_4();
  ScheduleNormal_5();
  ScheduleNormal_6();
  ScheduleNormal_7();
  ScheduleNormal_8();
}

void ReminderScheduler::OnApplicationPause(bool paused) {
  if (!paused) CheckOpened("resumed");
}

// The text of how goes into the sentence unchanged, so it must fit between "The app was" and "by
// clicking".
void ReminderScheduler::CheckOpened(const std::string& how) {
  std::optional<tov::NotificationLaunch> launch = LocalNotifications::GetLastNotification();
  if (!launch) return;
  // A scene without the pop-up shows nothing.
  LocalNotifications::ShowMessage("The app was " + how + " by clicking a notification, callback.Data = " + launch->data);
}

// The product is 64-bit because kSecondsPerHour is: 6 hours give 21600 seconds and 168 hours give
// 604800.
void ReminderScheduler::Schedule(int hours, const std::string& message) {
  // The id is not needed: CancelAll is how a series ends.
  LocalNotifications::Schedule({.delaySeconds = hours * kSecondsPerHour,
                                .title = kTitle,
                                .message = message,
                                .smallIcon = tov::kMessageIcon,
                                .smallIconColor = kIconColor,
                                .silent = false});
}

// After the first at 6 hours the reminders are a day apart, from 24 to 168 hours.
void ReminderScheduler::ScheduleNormal_1() { Schedule(6, kComeBack); }
void ReminderScheduler::ScheduleNormal_2() { Schedule(24, kComeBack); }
void ReminderScheduler::ScheduleNormal_3() { Schedule(48, kComeBack); }
void ReminderScheduler::ScheduleNormal_4() { Schedule(72, kComeBack); }
void ReminderScheduler::ScheduleNormal_5() { Schedule(96, kComeBack); }
void ReminderScheduler::ScheduleNormal_6() { Schedule(120, kComeBack); }
void ReminderScheduler::ScheduleNormal_7() { Schedule(144, kComeBack); }
void ReminderScheduler::ScheduleNormal_8() { Schedule(168, kLastCall); }

void ReminderScheduler::CancelAll() { LocalNotifications::CancelAll(); }

// A bound call arms one reminder on its own, without the cancelling that Start does first.
void ReminderScheduler::Reflect(tov::Reflector& r) {
  r.Bind("ScheduleNormal_1", this, &ReminderScheduler::ScheduleNormal_1);
  r.Bind("ScheduleNormal_2", this, &ReminderScheduler::ScheduleNormal_2);
  r.Bind("ScheduleNormal_3", this, &ReminderScheduler::ScheduleNormal_3);
  r.Bind("ScheduleNormal_4", this, &ReminderScheduler::ScheduleNormal_4);
  r.Bind("ScheduleNormal_5", this, &ReminderScheduler::ScheduleNormal_5);
  r.Bind("ScheduleNormal_6", this, &ReminderScheduler::ScheduleNormal_6);
  r.Bind("ScheduleNormal_7", this, &ReminderScheduler::ScheduleNormal_7);
  r.Bind("ScheduleNormal_8", this, &ReminderScheduler::ScheduleNormal_8);
  r.Bind("CancelAll", this, &ReminderScheduler::CancelAll);
}
