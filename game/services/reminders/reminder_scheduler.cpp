/*
 * Turns a fixed table of eight delays and texts into local notifications. Start and the
 * ScheduleNormal methods build their requests through the same Request helper, but Start hands
 * over the full table in one ReplaceAll, while a ScheduleNormal method arms a single entry through
 * Schedule. Awake and OnApplicationPause share CheckOpened, which asks LocalNotifications for a
 * launch record and shows it as a message. The component declares no fields of its own, so what is
 * armed is held by LocalNotifications.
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

// The week, ScheduleNormal_1 … ScheduleNormal_8: hours after the start.
const ReminderScheduler::Reminder ReminderScheduler::kWeek[8] = {
    {6, kComeBack},  {24, kComeBack},  {48, kComeBack},  {72, kComeBack},
    {96, kComeBack}, {120, kComeBack}, {144, kComeBack}, {168, kLastCall},
};

void ReminderScheduler::Awake() { CheckOpened("started"); }

void ReminderScheduler::Start() {
  // The whole week at once: a kill at a scene start leaves the old week or the new one.
  std::vector<tov::NotificationRequest> week;
  for (const Reminder& r : kWeek) week.push_back(Request(r));
  LocalNotifications::ReplaceAll(week);
}

void ReminderScheduler::OnApplicationPause(bool paused) {
  if (!paused) CheckOpened("resumed");
}

void ReminderScheduler::CheckOpened(const std::string& how) {
  // An empty result means there is no launch record to report, so both callers end here without a
  // message.
  std::optional<tov::NotificationLaunch> launch = LocalNotifications::GetLastNotification();
  if (!launch) return;
  // A scene without the pop-up shows nothing.
  LocalNotifications::ShowMessage("The app was " + how + " by clicking a notification, callback.Data = " + launch->data);
}

tov::NotificationRequest ReminderScheduler::Request(const Reminder& r) {
  // The 64-bit constant makes this a 64-bit product: the last entry gives 168 * 3600 = 604800
  // seconds.
  return {.delaySeconds = r.hours * kSecondsPerHour,
          .title = kTitle,
          .message = r.message,
          .smallIcon = tov::kMessageIcon,
          .smallIconColor = kIconColor,
          .silent = false};
}

// The id is not needed: CancelAll is how a series ends.
void ReminderScheduler::Schedule(int day) { LocalNotifications::Schedule(Request(kWeek[day])); }

// Method suffixes count from 1 and table indexes from 0, so ScheduleNormal_8 arms kWeek[7], at 168
// hours. Schedule does not check its index, which must stay within 0 to 7.
void ReminderScheduler::ScheduleNormal_1() { Schedule(0); }
void ReminderScheduler::ScheduleNormal_2() { Schedule(1); }
void ReminderScheduler::ScheduleNormal_3() { Schedule(2); }
void ReminderScheduler::ScheduleNormal_4() { Schedule(3); }
void ReminderScheduler::ScheduleNormal_5() { Schedule(4); }
void ReminderScheduler::ScheduleNormal_6() { Schedule(5); }
void ReminderScheduler::ScheduleNormal_7() { Schedule(6); }
void ReminderScheduler::ScheduleNormal_8() { Schedule(7); }

void ReminderScheduler::CancelAll() { LocalNotifications::CancelAll(); }

// The bound names are plain strings, so renaming a method does not change the name it is bound
// under.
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
