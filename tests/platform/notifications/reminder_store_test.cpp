// The desktop schedule on disk and its deliveries, without a desktop: owner-only file,
// damaged and foreign files set aside, ids, one claim per reminder across processes, and
// reminders missed while nothing could show them, and what a presenter is handed.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/notifications/notifications_json.h"
#include "platform/notifications/reminder_store.h"
#include "platform/prefs/prefs_store.h"
#include "support/counting_vfs.h"
#include "support/pipe_trap.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::minutes;
using tov::Clock;
using tov::ReminderStore;
using tov::ScheduledNotification;

// Records each schedule the back end hands it, as the ids armed.
class KeepingPresenter : public tov::NotificationPresenter {
 public:
  // The list belongs to the test. The back end owns the presenter, so the record has to live
  // outside it to be read at the end.
  explicit KeepingPresenter(std::vector<std::vector<int>>* armed) : armed_(armed) {}
  // Reports success for everything, so a due reminder leaves the schedule as soon as it is
  // delivered.
  Result Show(const ScheduledNotification&, std::string*) override { return Result::Shown; }
  void WaitFor(std::chrono::milliseconds) override {}
  void Wake() override {}
  void Armed(const std::vector<ScheduledNotification>& pending) override {
    // Adds one entry per call, even for an empty schedule, so the test can also check how often
    // the back end called.
    std::vector<int>& ids = armed_->emplace_back();
    for (const ScheduledNotification& n : pending) ids.push_back(n.id);
  }

 private:
  std::vector<std::vector<int>>* armed_;
};

tov::NotificationRequest In(int64_t seconds, std::string message = "Lets Break This Puzzle") {
  return {.delaySeconds = seconds, .title = "Tovarin", .message = std::move(message)};
}

// The id of 0 is a placeholder: the store gives out the real one, which Add and ReplaceAll return.
ScheduledNotification At(tov::WallTime due, std::string message = "Lets Break This Puzzle") {
  return {0, due, "Tovarin", std::move(message), tov::kMessageIcon, {0, 0.6f, 1, 1}, false, ""};
}

class ReminderStoreTest : public ::testing::Test {
 protected:
  ReminderStoreTest() {
    tov::Log::Clear();
    Clock::SetFakeNow("2026-12-23T10:00:00");
  }
  ~ReminderStoreTest() override { Clock::ClearFake(); }
  fs::path File() const { return dir / ReminderStore::kFileName; }

  tov::testing::TempDir dir;
};

// A week armed again at every start: one transaction, one sync of the log, new ids.
TEST_F(ReminderStoreTest, ReplacingTheWeekIsOneSync) {
  // SQLite takes its file layer when a database is opened, so the counter has to be in place
  // before the store is.
  tov::testing::CountingVfs vfs;
  auto store = ReminderStore::Open(File());
  std::vector<ScheduledNotification> week;
  for (int day = 1; day <= 8; ++day) week.push_back(At(Clock::Now() + hours(24 * day)));
  ASSERT_EQ(store->ReplaceAll(week).size(), 8u);
  // The first week is stored before the counting starts, which keeps the cost of creating the
  // database out of the numbers.
  vfs.ResetCounts();
  for (int start = 0; start < 10; ++start) {
    std::vector<int> ids = store->ReplaceAll(week);
    ASSERT_EQ(ids.size(), 8u);
    // Replaced reminders don't give their ids back. The first week took 1 to 8, so the first round
    // starts at 9, the next at 17 and the tenth at 81.
    EXPECT_EQ(ids.front(), 9 + 8 * start);
  }
  // Ten replacements and ten syncs, none of them on the database file itself. A transaction per
  // reminder would sync far more often.
  EXPECT_EQ(vfs.syncs(), 10);
  EXPECT_EQ(vfs.databaseSyncs(), 0);
  EXPECT_EQ(store->Pending().size(), 8u);
}

TEST_F(ReminderStoreTest, KeepsEveryFieldOwnerOnly) {
  {
    // Closed at the end of this scope, so what is compared below was read from the disk by a
    // second store.
    auto store = ReminderStore::Open(File());
    ASSERT_TRUE(store->Persistent());
    ScheduledNotification n = At(Clock::Now() + hours(6));
    n.silent = true;
    n.data = "tap";
    EXPECT_EQ(store->Add(n), 1);
  }
  struct stat st{};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto store = ReminderStore::Open(File());
  std::vector<ScheduledNotification> pending = store->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].due, Clock::Now() + hours(6));
  EXPECT_EQ(pending[0].message, "Lets Break This Puzzle");
  EXPECT_EQ(pending[0].smallIconColor, (tov::Color{0, 0.6f, 1, 1}));
  EXPECT_TRUE(pending[0].silent);
  EXPECT_EQ(pending[0].data, "tap");
}

TEST_F(ReminderStoreTest, DamagedOrForeignFilesAreSetAsideAndTheScheduleStartsEmpty) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // The first is no database at all and SQLite refuses it. The second is a sound database that
  // holds something else, so the store has to recognise by itself that it is not a schedule.
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "not a database at all, just words"; }, "file is not a database"},
      {"the preferences", [](const fs::path& f) { tov::PrefsStore::Open(f)->SetInt("Coins", 5); }, "not a reminder schedule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the file set aside gets the suffix -1 each time.
    tov::testing::TempDir here;
    const fs::path file = here / ReminderStore::kFileName;
    c.make(file);
    // Cleared after the file is made, so that only what opening the schedule logs is left.
    tov::Log::Clear();
    auto store = ReminderStore::Open(file);
    EXPECT_TRUE(store->Persistent());
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
    std::vector<std::string> lines = tov::Log::Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("notifications: database damaged, set aside as " + file.string() + ".damaged-1", 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();
  }
}

TEST_F(ReminderStoreTest, APipeOrALinkInPlaceOfTheFileIsSetAsideNeverOpened) {
  tov::testing::TempDir outside;
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a link");
    // Empties the folder, including the file set aside in the round before. Otherwise that name
    // would be taken and the expected ".damaged-1" would not fit.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    std::optional<tov::testing::PipeTrap> trap;
    if (pipe) {
      trap.emplace(File());
    } else {
      std::ofstream(outside / "elsewhere") << "someone else's";
      fs::create_symlink(outside / "elsewhere", File());
    }
    tov::Log::Clear();
    auto store = ReminderStore::Open(File());
    EXPECT_TRUE(store->Persistent());
    // An id of 1 shows that a fresh schedule was started and can be written to.
    EXPECT_EQ(store->Add(At(Clock::Now() + hours(6))), 1);
    ASSERT_FALSE(tov::Log::Lines().empty());
    EXPECT_EQ(tov::Log::Lines()[0], "notifications: " + File().string() + " is " + (pipe ? "a named pipe" : "a symbolic link") +
                                        ", not a database file; set aside as " + File().string() + ".damaged-1 and a fresh one started");
  }
  // Had the link been opened as a database, this file would have been changed or moved.
  std::ifstream in(outside / "elsewhere");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
}

TEST_F(ReminderStoreTest, IdsKeepGrowingAcrossCancelsUntilErased) {
  auto store = ReminderStore::Open(File());
  EXPECT_EQ(store->Add(At(Clock::Now())), 1);
  EXPECT_EQ(store->Add(At(Clock::Now())), 2);
  // Cancelling empties the schedule but keeps the id counter, so the next reminder gets 3. A click
  // on an old notification can then not be taken for a newer reminder. Only EraseAll starts again
  // at 1.
  EXPECT_TRUE(store->CancelAll());
  EXPECT_TRUE(store->Pending().empty());
  EXPECT_EQ(store->Add(At(Clock::Now())), 3);
  EXPECT_TRUE(store->EraseAll());
  EXPECT_EQ(store->Add(At(Clock::Now())), 1);
}

TEST_F(ReminderStoreTest, TwoProcessesClaimEachDueReminderOnce) {
  auto game = ReminderStore::Open(File());
  auto timer = ReminderStore::Open(File());  // a --deliver-due beside the running game
  game->Add(At(Clock::Now() - minutes(1)));
  game->Add(At(Clock::Now() + hours(1)));
  // Claiming takes the reminder out of the shared file, so the other store finds nothing due
  // although it opened the file earlier and added the reminder itself. The one due in an hour
  // stays for both.
  std::vector<ScheduledNotification> first = timer->ClaimDue(Clock::Now());
  std::vector<ScheduledNotification> second = game->ClaimDue(Clock::Now());
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(game->Pending().size(), 1u);
  EXPECT_EQ(game->NextDue(), Clock::Now() + hours(1));
}

TEST_F(ReminderStoreTest, DueTimesOutsideTheClocksRangeAreSetAside) {
  // Damaged due times, as bits gone bad or a hand edit leave them.
  const int64_t kDamaged[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), -1,
                              Clock::kLatestUnixMs + 1, 9223372036855 /* 2262 */};
  {
    auto store = ReminderStore::Open(File());
    // Five reminders stored in the normal way get ids 1 to 5, one for each damaged value. "sound"
    // gets 6 and is not touched.
    for (size_t i = 0; i < std::size(kDamaged); ++i) store->Add(At(Clock::Now(), "damaged"));
    store->Add(At(Clock::Now() + hours(6), "sound"));
  }
  // Changed through SQLite directly, with the store closed, so that the values get into the file
  // without passing through the store's own code.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  for (size_t i = 0; i < std::size(kDamaged); ++i) {
    const std::string sql = "UPDATE reminders SET due_ms = " + std::to_string(kDamaged[i]) + " WHERE id = " + std::to_string(i + 1);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  tov::Log::Clear();
  auto store = ReminderStore::Open(File());
  std::vector<ScheduledNotification> pending = store->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].message, "sound");
  EXPECT_EQ(store->NextDue(), Clock::Now() + hours(6));
  // Far in the future, so that everything with a usable time is due. Damaged times below zero
  // would also count as past if they were merely compared with the clock.
  Clock::SetFakeNow("2199-12-31T23:59:59");
  std::vector<ScheduledNotification> claimed = store->ClaimDue(Clock::Now());
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0].message, "sound");
  // With "sound" claimed, no damaged time may come up as the next one to wait for.
  EXPECT_FALSE(store->NextDue());
  std::vector<std::string> lines = tov::Log::Lines();
  // One line for all five, although the schedule has been read several times by now.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("notifications: 5 reminders in " + File().string() + " are due outside the clock's range", 0), 0u)
      << lines[0];
}

TEST_F(ReminderStoreTest, RemindersMissedWhileNothingRanShowOnlyTheLatest) {
  // Nothing is shown without a presenter, but deliveries are still decided and reported, so the
  // report tells what would have appeared.
  tov::DesktopNotificationBackend schedule({.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None});
  // Armed a week ago; the game was not run since.
  Clock::SetFakeNow("2026-12-16T10:00:00");
  // Due on the 16th at 16:00, the 17th at 10:00 and the 18th at 10:00, all days before the
  // delivery on the 23rd.
  for (int h : {6, 24, 48}) schedule.Schedule({.delaySeconds = h * 3600, .title = "Tovarin", .message = std::to_string(h)});
  // A week and a minute after the 16th at 10:00 is the 23rd at 10:01, so this one is still to come
  // at the first delivery.
  schedule.Schedule({.delaySeconds = 7 * 24 * 3600 + 60, .title = "Tovarin", .message = "due in a minute"});
  Clock::SetFakeNow("2026-12-23T10:00:00");
  tov::DeliveryReport report = schedule.DeliverNow();
  ASSERT_EQ(report.shown.size(), 1u);
  EXPECT_EQ(report.shown[0].message, "48");
  // "6" and "24" are dropped in favour of "48", the latest of those missed, so the player is not
  // met by a pile of old reminders.
  EXPECT_EQ(report.dropped, 2);
  EXPECT_EQ(schedule.Pending().size(), 1u);
  // Reminders due within the last minutes are all shown.
  Clock::AdvanceFake(120);
  schedule.Schedule({.delaySeconds = 0, .title = "Tovarin", .message = "now"});
  // At 10:02 one reminder is a minute late and the other due this moment. Neither counts as
  // missed, so both are shown.
  EXPECT_EQ(schedule.DeliverNow().shown.size(), 2u);
}

TEST_F(ReminderStoreTest, ThePresenterIsHandedTheScheduleAtOpenAndAfterEveryChange) {
  // A temporary back end, gone at the end of the statement, leaves reminder 1 in the file for the
  // next one to find.
  tov::DesktopNotificationBackend({.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None}).Schedule(In(60));
  std::vector<std::vector<int>> armed;
  tov::DesktopNotificationBackend schedule(
      {.dataFolder = dir.path(), .presenter = std::make_unique<KeepingPresenter>(&armed), .threads = tov::Threads::None});
  schedule.ReplaceAll({In(0), In(3600)});
  schedule.DeliverDue();  // shows the first: it leaves the copy too
  schedule.Schedule(In(7200));
  schedule.CancelAll();
  // In order: 1 found at opening, 2 and 3 after the replacement, 3 once 2 was shown, 3 and 4 after
  // the new one, and nothing after the cancel.
  EXPECT_EQ(armed, (std::vector<std::vector<int>>{{1}, {2, 3}, {3}, {3, 4}, {}}));
}

TEST_F(ReminderStoreTest, APagesFramesShowNothingUntilTheGameHasTakenTheScheduleBack) {
  tov::DesktopNotificationBackend({.dataFolder = dir.path(), .presenter = nullptr, .threads = tov::Threads::None})
      .Schedule(In(0, "due while the game was closed"));
  // The old reminder is already due, but a grace of an hour holds deliveries back after the start.
  tov::DesktopNotificationBackend page({.dataFolder = dir.path(),
                                        .presenter = nullptr,
                                        .threads = tov::Threads::None,
                                        .startGrace = hours(1),
                                        .graceOnFrames = true});
  EXPECT_TRUE(page.DeliverDue().empty());
  // The clock has not moved, so it is this call and not the passing of the hour that ends the
  // grace. It also replaces the old reminder, which is therefore never shown.
  page.ReplaceAll({In(0, "the new week")});
  std::vector<ScheduledNotification> shown = page.DeliverDue();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "the new week");
}

TEST_F(ReminderStoreTest, TheRecordingFakeShowsAReminderAtTheFrameItFallsDue) {
  tov::RecordingNotificationBackend fake;
  EXPECT_EQ(fake.Schedule({.delaySeconds = 60, .title = "Tovarin", .message = "soon"}), 1);
  EXPECT_TRUE(fake.DeliverDue().empty());
  // Exactly the delay and no more: a reminder is due at its time, not only after it.
  Clock::AdvanceFake(60);
  ASSERT_EQ(fake.DeliverDue().size(), 1u);
  EXPECT_TRUE(fake.Pending().empty());
  std::vector<tov::NotificationRecord> records = fake.Drain();
  // Scheduling and showing leave one record each. The calls that only asked what was due or
  // pending leave none.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].kind, tov::NotificationRecord::Kind::Show);
  // Compared as text, so the order of the fields counts too. The time is the fixed 10:00:00 plus
  // 60 seconds; icon, colour and sound were not given in the request and appear with their
  // defaults.
  EXPECT_EQ(tov::NotificationRecordJson(records[0]).dump(),
            R"({"call":"schedule","id":1,"due":"2026-12-23T10:01:00","title":"Tovarin","message":"soon",)"
            R"("smallIcon":"icon_message","color":[1.0,1.0,1.0,1.0],"silent":false,"delay":60})");
}

}  // namespace
