// The week of reminders: what each start arms, what survives the process, and what a click
// on a reminder shows when the app starts or comes back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/services/reminders/reminder_scheduler.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "scenes/shared/message_popup.h"
#include "support/counting_vfs.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::hours;
using tov::Clock;
using tov::ScheduledNotification;

constexpr const char* kStart = "2026-12-23T10:00:00";

// A scene with the scheduler and, when asked, the message pop-up.
void BuildScene(tov::Scene& s, bool popup) {
  if (popup) scenes::PlaceMessagePopup(s, *s.CreateObject("BackKey")->AddComponent<tov::BackKey>());
  s.CreateObject("ReminderScheduler")->AddComponent<ReminderScheduler>();
}

class ReminderSchedulerTest : public ::testing::Test {
 protected:
  explicit ReminderSchedulerTest(tov::HeadlessHostOptions options = {}) : host(std::move(options)) {
    tov::Log::Clear();
    EXPECT_TRUE(Clock::SetFakeNow(kStart));
    host.engine().RegisterScene("WithPopup", [](tov::Scene& s) { BuildScene(s, true); });
    host.engine().RegisterScene("Bare", [](tov::Scene& s) { BuildScene(s, false); });
  }

  void Start(const char* scene = "Bare") {
    host.engine().LoadSceneNow(scene);
    host.Frame();
  }

  tov::MessagePopup* Popup() { return tov::MessagePopup::InScene(host.engine()); }

  tov::HeadlessHost host;
};

// Due times, texts and presentation of a series armed at `start`.
void ExpectWeekFrom(const std::vector<ScheduledNotification>& pending, tov::WallTime start) {
  const int kHours[] = {6, 24, 48, 72, 96, 120, 144, 168};
  ASSERT_EQ(pending.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const ScheduledNotification& n = pending[i];
    SCOPED_TRACE("reminder " + std::to_string(i + 1));
    EXPECT_EQ(n.due, start + hours(kHours[i]));
    EXPECT_EQ(n.title, "Tovarin");
    EXPECT_EQ(n.message, i == 7 ? "Get it now." : "Lets Break This Puzzle");
    EXPECT_EQ(n.smallIcon, tov::kMessageIcon);
    EXPECT_EQ(n.smallIconColor, (tov::Color{0.0f, 0.6f, 1.0f, 1.0f}));
    EXPECT_FALSE(n.silent);
  }
}

TEST_F(ReminderSchedulerTest, TwoStartsAMinuteApartLeaveOneWeekFromTheSecond) {
  Start();
  host.RunSeconds(60.0f, 1.0f);  // the clock moves with the frames
  // Start hooks run in the frame after the load, before the frame moves the clock on.
  const tov::WallTime secondStart = Clock::Now();
  Start();
  ExpectWeekFrom(host.notifications().Pending(), secondStart);

  // Each start cancels before it arms: two cancels, sixteen schedules in all.
  int cancels = 0, schedules = 0;
  for (const tov::NotificationRecord& r : host.notifications().Drain()) {
    cancels += r.kind == tov::NotificationRecord::Kind::CancelAll;
    schedules += r.kind == tov::NotificationRecord::Kind::Schedule;
  }
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(schedules, 16);
}

TEST_F(ReminderSchedulerTest, CancelAllEmptiesTheSeries) {
  Start();
  ASSERT_EQ(host.notifications().Pending().size(), 8u);
  host.engine().activeScene()->roots().front()->GetComponent<ReminderScheduler>()->CancelAll();
  EXPECT_TRUE(host.notifications().Pending().empty());
}

TEST_F(ReminderSchedulerTest, AClickOnAReminderIsToldInThePopup) {
  struct Case {
    const char* scene;
    bool resume;  // else the app starts from the click
    const char* shown;
  };
  const Case cases[] = {
      {"WithPopup", false, "The app was started by clicking a notification, callback.Data = week"},
      {"WithPopup", true, "The app was resumed by clicking a notification, callback.Data = week"},
      {"Bare", false, nullptr},
      {"Bare", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.resume ? ", resumed" : ", started"));
    if (!c.resume) host.notifications().SetLaunch({3, "week"});
    Start(c.scene);
    if (c.resume) {
      host.notifications().SetLaunch({3, "week"});
      host.engine().SetApplicationPaused(true);
      host.engine().SetApplicationPaused(false);
    }
    if (c.shown) {
      ASSERT_NE(Popup(), nullptr);
      EXPECT_TRUE(Popup()->isShowing());
      EXPECT_EQ(Popup()->message->text, c.shown);
    } else {
      EXPECT_EQ(Popup(), nullptr);
    }
    // The start goes on as ever: the series is armed.
    EXPECT_EQ(host.notifications().Pending().size(), 8u);
  }
}

TEST_F(ReminderSchedulerTest, OnlyTheResumeChecksNotThePause) {
  Start("WithPopup");
  const int afterStart = host.notifications().launchChecks();
  EXPECT_EQ(afterStart, 1);  // the one when it was created
  host.notifications().SetLaunch({5, "later"});
  host.engine().SetApplicationPaused(true);
  EXPECT_EQ(host.notifications().launchChecks(), afterStart);
  EXPECT_FALSE(Popup()->isShowing());
  host.engine().SetApplicationPaused(false);
  EXPECT_EQ(host.notifications().launchChecks(), afterStart + 1);
  EXPECT_EQ(Popup()->message->text, "The app was resumed by clicking a notification, callback.Data = later");
}

TEST_F(ReminderSchedulerTest, ThePopupClosesWithItsButton) {
  Start("WithPopup");
  host.notifications().SetLaunch({1, ""});
  host.engine().SetApplicationPaused(true);
  host.engine().SetApplicationPaused(false);
  ASSERT_TRUE(Popup()->isShowing());
  tov::GameObject* ok = Popup()->panel->FindChild("Box")->FindChild("OkButton");
  ASSERT_NE(ok, nullptr);
  // Pressed and released by the pointer, through the hit test, as a player would.
  auto rect = host.engine().Module<tov::UiModule>().ScreenRect(ok);
  ASSERT_TRUE(rect);
  tov::Vec2 at = rect->center();
  EXPECT_EQ(host.engine().Module<tov::UiModule>().ButtonAt(at), ok->GetComponent<tov::Button>());
  host.input().InjectDown(at.x, at.y);
  host.Frame();
  host.input().InjectUp(at.x, at.y);
  host.Frame();
  EXPECT_FALSE(Popup()->isShowing());
}

// The series lives in the data folder: a kill right after the start loses none of it, and
// a later process finds it without starting the component again.
TEST(ReminderScheduleOnDisk, SurvivesAKillAndARestart) {
  tov::testing::TempDir dir;
  ASSERT_TRUE(Clock::SetFakeNow(kStart));
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    auto schedule = std::make_shared<tov::DesktopNotificationBackend>(
        tov::DesktopNotificationOptions{.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None});
    tov::HeadlessHost host({.today = std::nullopt, .notificationsOut = schedule});
    host.engine().RegisterScene("Bare", [](tov::Scene& s) { BuildScene(s, false); });
    host.engine().LoadSceneNow("Bare");
    host.Frame();
    char done = schedule->Pending().size() == 8 ? 'y' : 'n';
    if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(pipeFds[1]);
  char done = 0;
  ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(done, 'y');

  {
    tov::DesktopNotificationBackend reopened({.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None});
    ExpectWeekFrom(reopened.Pending(), Clock::Now());
    reopened.CancelAll();
  }
  tov::DesktopNotificationBackend again({.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None});
  EXPECT_TRUE(again.Pending().empty());
  Clock::ClearFake();
}

// A start whose writes to the schedule fail part-way (a full disk, a kill) leaves the week
// armed before it whole: never fewer reminders, never two weeks. Each budget cuts the start
// at another write; the last ones let it through.
TEST(ReminderScheduleOnDisk, AStartCutShortLeavesOneWholeWeek) {
  tov::testing::CountingVfs vfs;
  for (int writes : {0, 1, 2, 3, 5, 8, 12, 20, 40, 1000}) {
    SCOPED_TRACE("writes allowed: " + std::to_string(writes));
    tov::testing::TempDir dir;
    ASSERT_TRUE(Clock::SetFakeNow(kStart));
    auto schedule = std::make_shared<tov::DesktopNotificationBackend>(
        tov::DesktopNotificationOptions{.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None});
    tov::HeadlessHost host({.today = std::nullopt, .notificationsOut = schedule});
    host.engine().RegisterScene("Bare", [](tov::Scene& s) { BuildScene(s, false); });
    host.engine().LoadSceneNow("Bare");
    host.Frame();
    const tov::WallTime firstStart = Clock::Now();
    host.RunSeconds(60.0f, 1.0f);
    const tov::WallTime secondStart = Clock::Now();

    vfs.FailWritesAfter(writes);
    host.engine().LoadSceneNow("Bare");
    host.Frame();
    vfs.Heal();
    std::vector<ScheduledNotification> pending = schedule->Pending();
    ASSERT_EQ(pending.size(), 8u);
    ExpectWeekFrom(pending, pending.front().due == firstStart + hours(6) ? firstStart : secondStart);
  }
  Clock::ClearFake();
}

}  // namespace
