#pragma once
// Arms the week of eight local reminders every time it starts, replacing the series armed
// before (so the first stays about 6 hours ahead of the last start), and tells the player,
// in the scene's message pop-up if it has one, when the app was started or brought back by
// a click on one of its notifications.
#include <string>

#include "platform/core/component.h"
#include "platform/notifications/notifications.h"

class ReminderScheduler : public tov::Component {
  TOV_COMPONENT(ReminderScheduler)

 public:
  /// Checks whether the app was started from a notification.
  void Awake() override;
  /// Replaces every armed notification with ScheduleNormal_1 … ScheduleNormal_8, together.
  void Start() override;
  /// On a resume (not a pause), checks whether the app was brought back from a notification.
  void OnApplicationPause(bool paused) override;

  void ScheduleNormal_1();
  void ScheduleNormal_2();
  void ScheduleNormal_3();
  void ScheduleNormal_4();
  void ScheduleNormal_5();
  void ScheduleNormal_6();
  void ScheduleNormal_7();
  void ScheduleNormal_8();
  /// Cancels every notification the app has armed.
  void CancelAll();

  void Reflect(tov::Reflector& r) override;

 private:
  struct Reminder {
    int hours;
    const char* message;
  };
  static const Reminder kWeek[8];
  static tov::NotificationRequest Request(const Reminder& r);
  void Schedule(int day);
  void CheckOpened(const std::string& how);
};
