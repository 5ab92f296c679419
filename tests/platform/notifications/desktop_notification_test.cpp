// Reminders really shown on a desktop: a private session bus with a notification server of
// our own that records what it is asked to show, and reports clicks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <atomic>
#include <chrono>
#include <thread>

#include "assets/sprites/game_icon.h"
#include "platform/core/log.h"
#include "platform/notifications/app_icon.h"
#include "platform/notifications/dbus/dbus_presenter.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/render/png_file.h"
#include "support/pipe_trap.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using tov::Clock;
using tov::DbusNotificationPresenter;
using tov::DesktopNotificationBackend;
using tov::NotificationRequest;

// Due six hours after it is scheduled. `data` is the text a click must bring back. Tests that need
// a reminder due at once copy this one and set the delay to 0.
const NotificationRequest kReminder{.delaySeconds = 6 * 3600,
                                    .title = "Tovarin",
                                    .message = "Lets Break This Puzzle",
                                    .smallIcon = tov::kMessageIcon,
                                    .smallIconColor = {0, 0.6f, 1, 1},
                                    .silent = false,
                                    .data = "week-1"};

// Polls `done` until it holds: the service answers on threads of its own. The deadline only
// ends a failing test; a loaded machine may take seconds.
template <class Fn>
bool Eventually(Fn done) {
  // Measured on the steady clock, because the fixture freezes the wall clock and a deadline taken
  // from that would never come.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class DesktopNotificationTest : public ::testing::Test {
 protected:
  // With the time fixed, a reminder falls due only when a test moves the clock, however long the
  // bus takes to answer.
  DesktopNotificationTest() {
    tov::Log::Clear();
    Clock::SetFakeNow("2026-12-23T10:00:00");
  }
  // The fake time is shared by the process, so it must not leak into later tests.
  ~DesktopNotificationTest() override { Clock::ClearFake(); }

  // Writes the icon file into the test's own folder first, because the presenter is given a path
  // and not an image. The bus address ties it to the private bus, so nothing appears on the
  // desktop the tests run on.
  std::unique_ptr<DbusNotificationPresenter> Presenter() {
    return std::make_unique<DbusNotificationPresenter>(
        tov::DbusPresenterOptions{.address = bus.address(), .iconFile = tov::WriteAppIcon(dir.path(), sprites::DrawGameIcon(64))});
  }

  tov::testing::TempDir dir;
  tov::testing::PrivateSessionBus bus;
};

TEST_F(DesktopNotificationTest, ADueReminderIsShownWithTitleTextAndIconAndItsClickOpensTheGame) {
  ASSERT_FALSE(bus.address().empty()) << bus.error();
  tov::testing::FakeNotificationServer server(bus.address());
  ASSERT_TRUE(server.ready());

  auto presenter = Presenter();
  // Ownership moves into the back end below. This plain pointer stays usable while `schedule`
  // lives, and is needed to let the presenter handle the click.
  DbusNotificationPresenter* shows = presenter.get();
  std::atomic<int> activations{0};
  DesktopNotificationBackend schedule({.dataFolder = dir.path(),
                                       .presenter = std::move(presenter),
                                       .threads = tov::Threads::None,
                                       .onActivated = [&] { ++activations; }});
  const int id = schedule.Schedule(kReminder);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(schedule.DeliverNow().shown.empty());  // not yet due

  // One second past the six hours. The back end has no thread here, so nothing is shown until
  // DeliverNow is called.
  Clock::AdvanceFake(6 * 3600 + 1);
  tov::DeliveryReport report = schedule.DeliverNow();
  ASSERT_EQ(report.shown.size(), 1u) << report.problem;
  ASSERT_TRUE(server.WaitForCalls(1));
  tov::testing::NotifyCall call = server.calls().at(0);
  EXPECT_EQ(call.appName, "Tovarin");
  EXPECT_EQ(call.summary, "Tovarin");
  EXPECT_EQ(call.body, "Lets Break This Puzzle");
  // 0 asks for a new notification instead of replacing an earlier one, and the timeout of -1
  // leaves it to the service how long it stays up.
  EXPECT_EQ(call.replacesId, 0u);
  EXPECT_EQ(call.expireTimeout, -1);
  // "default" is the action a service reports when the notification itself is clicked. Without it
  // the click further down would have nothing to invoke.
  EXPECT_NE(std::find(call.actions.begin(), call.actions.end(), "default"), call.actions.end());
  EXPECT_EQ(call.hints["desktop-entry"], "tovarin");
  EXPECT_EQ(call.hints["sound-name"], "message-new-instant");  // not silent
  // The icon is the game's, as a file the service can read.
  const std::filesystem::path icon = dir.path() / tov::kAppIconFileName;
  EXPECT_EQ(call.appIcon, "file://" + icon.string());
  EXPECT_EQ(call.hints["image-path"], call.appIcon);
  std::optional<tov::RgbaImage> shown = tov::ReadPng(icon);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->bytes() == sprites::DrawGameIcon(64).bytes());
  // Shown once: it left the schedule.
  EXPECT_TRUE(schedule.Pending().empty());

  // The click comes back with the reminder's id and data, once.
  EXPECT_FALSE(schedule.TakeLaunch());
  server.Click(call.id);
  ASSERT_TRUE(Eventually([&] {
    // No thread listens to the bus in this test, so each round gives the presenter 10 ms to
    // receive the click. Polling the counter alone would never see it change.
    shows->WaitFor(10ms);
    return activations.load() == 1;
  }));
  EXPECT_EQ(schedule.TakeLaunch(), (tov::NotificationLaunch{id, "week-1"}));
  // Taking the launch clears it, so one click can't open the same reminder twice.
  EXPECT_FALSE(schedule.TakeLaunch());
}

TEST_F(DesktopNotificationTest, TheBackEndsThreadShowsWhatFallsDueAndTakesTheClick) {
  ASSERT_FALSE(bus.address().empty()) << bus.error();
  tov::testing::FakeNotificationServer server(bus.address());
  ASSERT_TRUE(server.ready());
  std::atomic<int> activations{0};
  // `threads` is left at its default and the grace period is set to zero, so the back end delivers
  // by itself and at once. The test never calls DeliverNow or WaitFor.
  DesktopNotificationBackend schedule(
      {.dataFolder = dir.path(), .presenter = Presenter(), .startGrace = 0ms, .onActivated = [&] { ++activations; }});
  NotificationRequest now = kReminder;
  now.delaySeconds = 0;
  now.silent = true;
  const int id = schedule.Schedule(now);
  ASSERT_TRUE(server.WaitForCalls(1));
  EXPECT_EQ(server.calls().at(0).hints["suppress-sound"], "1");
  server.Click(server.calls().at(0).id);
  ASSERT_TRUE(Eventually([&] { return activations.load() == 1; }));
  EXPECT_EQ(schedule.TakeLaunch(), (tov::NotificationLaunch{id, "week-1"}));
}

TEST_F(DesktopNotificationTest, WithoutAServiceTheScheduleIsKeptAndThatIsSaidOnce) {
  ASSERT_FALSE(bus.address().empty()) << bus.error();
  // The bus is running, but no notification server was started on it. That is a different
  // condition from having no bus at all.
  DesktopNotificationBackend schedule({.dataFolder = dir.path(), .presenter = Presenter(), .threads = tov::Threads::None});
  NotificationRequest now = kReminder;
  now.delaySeconds = 0;
  const int id = schedule.Schedule(now);
  tov::DeliveryReport report = schedule.DeliverNow();
  EXPECT_TRUE(report.shown.empty());
  EXPECT_EQ(report.kept, 1);
  // A second failed delivery: the reminder must survive it, and the log line must not be repeated.
  schedule.DeliverNow();
  ASSERT_EQ(schedule.Pending().size(), 1u);
  EXPECT_EQ(schedule.Pending()[0].id, id);
  std::vector<std::string> lines = tov::Log::Lines();
  long said = std::count(lines.begin(), lines.end(),
                         "notifications: no notification service on the session bus; the reminders stay scheduled");
  EXPECT_EQ(said, 1) << ::testing::PrintToString(lines);
}

TEST(DbusPresenterText, IconUrisAndMarkupAreEscaped) {
  // The slashes stay, the space becomes %20, and ü becomes %C3%BC, its two bytes in UTF-8.
  EXPECT_EQ(DbusNotificationPresenter::FileUri("/home/a b/ü.png"), "file:///home/a%20b/%C3%BC.png");
  // The ampersands made by the escaping must not be escaped again: "<" gives "&lt;" and not
  // "&amp;lt;".
  EXPECT_EQ(DbusNotificationPresenter::EscapeMarkup("<b>Tom & Jerry</b>"), "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
}

TEST(AppIcon, IsWrittenOwnerOnlyAndNeverThroughALinkOrAPipe) {
  const tov::RgbaImage icon = sprites::DrawGameIcon(32);
  struct Case {
    const char* what;  // in the icon's place before
  };
  const Case cases[] = {{"nothing"}, {"an older icon open to all"}, {"a link out of the folder"}, {"a named pipe"}};
  // With an empty umask nothing is taken off the mode a file is created with, so the 0600 expected
  // below has to come from WriteAppIcon itself.
  const mode_t umask = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tov::testing::TempDir dir, outside;
    const std::filesystem::path file = dir / tov::kAppIconFileName;
    // Declared after the folders, so the pipe goes away before the folder it lies in.
    std::optional<tov::testing::PipeTrap> pipe;
    const std::string what = c.what;
    if (what == "an older icon open to all") {
      // Drawn at 16 while the new icon is drawn at 32, so the comparison of bytes below can tell a
      // replaced file from one that was only given new permissions.
      ASSERT_TRUE(tov::WritePng(file, sprites::DrawGameIcon(16)));
      ::chmod(file.c_str(), 0666);
    } else if (what == "a link out of the folder") {
      std::ofstream(outside / "elsewhere.png") << "someone else's";
      std::filesystem::create_symlink(outside / "elsewhere.png", file);
    } else if (what == "a named pipe") {
      pipe.emplace(file);
    }
    EXPECT_EQ(tov::WriteAppIcon(dir.path(), icon), file);
    struct stat st{};
    // lstat looks at the entry itself. stat would follow a link left in place and report the
    // regular file behind it.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::optional<tov::RgbaImage> written = tov::ReadPng(file);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->bytes() == icon.bytes());
    if (what == "a link out of the folder") {
      std::ifstream in(outside / "elsewhere.png");
      // The link must have been replaced and not written through, so the file it pointed to keeps
      // its text.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    }
  }
  ::umask(umask);
}

}  // namespace
