/*
 * Runs the desktop analytics back end against real files in temporary folders and the recording
 * back end against its in-memory list. Events go in through LogEvent and are read back either as
 * parsed JSON lines or through Drain. Dependency checks go through CheckNow, which waits for the
 * continuation and can report the thread it ran on. The later tests cover who owns a back end
 * while its check is pending, builds without threads, and the static facade feeding the engine's
 * module. Log lines are counted too, so those tests clear the shared log first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "support/engine_fixture.h"
#include "support/pipe_trap.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing file gives an empty list, since the first getline fails. A blank or half-written line
// makes json::parse throw, which fails the calling test.
std::vector<json> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// Turns the asynchronous check into a plain return value. The starting status is what a caller
// sees if the continuation never runs, so a test expecting Available would fail rather than pass
// by accident.
DependencyStatus CheckNow(AnalyticsBackend& backend, std::thread::id* ranOn = nullptr) {
  DependencyStatus result = DependencyStatus::UnavailableOther;
  backend.CheckAndFixDependencies([&](DependencyStatus s) {
    result = s;
    if (ranOn) *ranOn = std::this_thread::get_id();
  });
  // The continuation writes to this function's locals by reference, so it must have finished
  // before the return.
  backend.WaitForDependencyCheck();
  return result;
}

TEST(DesktopAnalytics, EachEventIsOneTypedJsonLineWithTheUserProperties) {
  testing::TempDir dir;
  // The "data" folder does not exist yet; the test leaves making it to the back end.
  auto backend = DesktopAnalyticsBackend::InDataFolder(dir.path() / "data");
  EXPECT_EQ(backend->eventFile(), dir.path() / "data" / "analytics.jsonl");

  std::thread::id ranOn;
  EXPECT_EQ(CheckNow(*backend, &ranOn), DependencyStatus::Available);
  EXPECT_NE(ranOn, std::this_thread::get_id());

  backend->LogEvent("game_start", {});
  backend->SetUserProperty("gender", "male");
  // The explicit std::string and int64_t choose the value's type, which ends up in the "type"
  // field. 0.25 is exact in binary, so the comparison below needs no tolerance.
  backend->LogEvent("level_fail", {{"level_name", std::string("Tovarin 7")}, {"hint_used", int64_t{1}}, {"percent", 0.25}});

  // Flushed per line: readable while the back end is still open.
  std::vector<json> lines = ReadLines(backend->eventFile());
  ASSERT_EQ(lines.size(), 2u);
  // The gender was set after this event, so its "user" object stays empty: each line carries the
  // properties as they stood when it was logged.
  EXPECT_EQ(lines[0], json::parse(R"({"event":"game_start","params":[],"user":{}})"));
  EXPECT_EQ(lines[1], json::parse(R"({"event":"level_fail","params":[
      {"name":"level_name","type":"string","value":"Tovarin 7"},
      {"name":"hint_used","type":"int64","value":1},
      {"name":"percent","type":"double","value":0.25}],"user":{"gender":"male"}})"));
  // The JSON library treats 1 and 1.0 as equal, so the comparison above would let a floating-point
  // value through; this one does not.
  EXPECT_TRUE(lines[1]["params"][1]["value"].is_number_integer());
}

TEST(DesktopAnalytics, AppendsToAnExistingFileAndDropsEventsWhileCollectionIsOff) {
  testing::TempDir dir;
  fs::path file = dir / "events.jsonl";
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // back end opens the file.
  std::ofstream(file) << R"({"event":"earlier","params":[],"user":{}})" << '\n';
  {
    DesktopAnalyticsBackend backend(file);
    backend.SetCollectionEnabled(false);
    backend.LogEvent("dropped", {});
    backend.SetCollectionEnabled(true);
    backend.LogEvent("kept", {});
  }
  std::vector<json> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "earlier");
  EXPECT_EQ(lines[1]["event"], "kept");
}

TEST(DesktopAnalytics, AnUnwritableFileFailsTheCheckOnceAndDropsEvents) {
  testing::TempDir dir;
  fs::create_directories(dir / "taken.jsonl");  // a folder where the file should be
  Log::Clear();
  DesktopAnalyticsBackend backend(dir / "taken.jsonl");
  EXPECT_EQ(CheckNow(backend), DependencyStatus::UnavailablePermission);
  backend.LogEvent("level_success", {});
  backend.LogEvent("level_fail", {});
  std::vector<std::string> log = Log::Lines();
  // One check and two events all meet the unopenable file, yet only one line may be logged.
  ASSERT_EQ(log.size(), 1u);
  // rfind from position 0 that returns 0 means "starts with". What follows the last colon is left
  // out of the comparison and printed on failure.
  EXPECT_EQ(log[0].rfind("analytics: cannot open the event file " + (dir / "taken.jsonl").string() + ": ", 0), 0u) << log[0];
}

TEST(DesktopAnalytics, TheEventFileIsOwnerOnlyAndAnythingElseInItsPlaceIsSetAside) {
  struct Case {
    const char* what;  // in the file's place before the game starts
    // Null means the file is used without a word in the log; otherwise this is the wording
    // expected in the "set aside" line.
    const char* logged;
  };
  const Case cases[] = {
      {"nothing", nullptr},
      {"a file open to all", nullptr},
      {"a named pipe", "a named pipe"},
      {"a link out of the folder", "a symbolic link"},
  };
  // With no mask, the 0600 expected below has to come from the back end itself. The mask belongs
  // to the whole process, so the old one is kept to put back after the loop. The variable hides
  // the function of the same name, hence the leading colons on the calls.
  const mode_t umask = ::umask(0);  // the loosest a player may have
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir, outside;
    const fs::path file = dir / "analytics.jsonl";
    // Filled in one case only, and kept until that case ends so that it outlives the back end.
    std::optional<testing::PipeTrap> pipe;
    // Made a std::string because comparing two char pointers would compare addresses, not text.
    if (c.what == std::string("a file open to all")) {
      std::ofstream(file) << R"({"event":"earlier","params":[],"user":{}})" << '\n';
      ::chmod(file.c_str(), 0666);
    } else if (c.what == std::string("a named pipe")) {
      pipe.emplace(file);
    } else if (c.what == std::string("a link out of the folder")) {
      std::ofstream(outside / "elsewhere") << "someone else's";
      fs::create_symlink(outside / "elsewhere", file);
    }
    Log::Clear();
    {
      DesktopAnalyticsBackend backend(file);
      EXPECT_EQ(CheckNow(backend), DependencyStatus::Available);
      backend.LogEvent("game_start", {});
    }
    struct stat st{};
    // lstat does not follow links, so a link left in place would show up as a link and fail the
    // regular-file check, where stat would report its target.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<json> lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked, because the file open to all already held one before the back
    // end appended.
    EXPECT_EQ(lines.back()["event"], "game_start");
    if (c.logged) {
      ASSERT_EQ(Log::Lines().size(), 1u);
      // Each case has a fresh folder, so the number is 1 every time.
      EXPECT_EQ(Log::Lines()[0], "analytics: " + file.string() + " was " + c.logged + ", not a plain file; set aside as " +
                                     file.string() + ".damaged-1 and a new event file started");
    } else {
      EXPECT_TRUE(Log::Lines().empty());
    }
    // Only the link case makes this file. Unchanged text shows that the event was not written
    // through the link.
    if (fs::exists(outside / "elsewhere")) {
      std::ifstream in(outside / "elsewhere");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    }
  }
  ::umask(umask);
}

TEST(DesktopAnalytics, TextThatIsNotUtf8IsWrittenWithReplacements) {
  testing::TempDir dir;
  DesktopAnalyticsBackend backend(dir / "a.jsonl");
  // The byte 0xFF cannot occur in UTF-8, and the JSON library's default is to throw on such text
  // when writing it out.
  backend.LogEvent("search", {{"search_term", std::string("bad \xff byte")}});
  std::vector<json> lines = ReadLines(dir / "a.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  // The three bytes are U+FFFD, the replacement character. The space after them also ends the last
  // hex escape, as the "b" of "byte" would otherwise be read as another hex digit.
  EXPECT_EQ(lines[0]["params"][0]["value"], "bad \xEF\xBF\xBD byte");
}

TEST(RecordingAnalytics, RecordsInOrderForwardsAndDrains) {
  testing::TempDir dir;
  auto desktop = std::make_shared<DesktopAnalyticsBackend>(dir / "a.jsonl");
  RecordingAnalyticsBackend recording(desktop);
  EXPECT_EQ(CheckNow(recording), DependencyStatus::Available);
  recording.SetCollectionEnabled(true);
  recording.SetUserProperty("name", "Ann");
  recording.LogEvent("one", {{"n", int64_t{1}}});
  recording.LogEvent("two", {});

  // Drain hands over the events and empties the list, which is why the second call below finds
  // nothing.
  std::vector<AnalyticsEvent> events = recording.Drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "one");
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"n", int64_t{1}}}));
  EXPECT_EQ(events[0].userProperties.at("name"), "Ann");
  EXPECT_TRUE(recording.Drain().empty());
  // The value is an optional, so this fails both for false and for never set.
  EXPECT_EQ(recording.collectionEnabled(), true);
  EXPECT_EQ(ReadLines(dir / "a.jsonl").size(), 2u);
}

TEST(RecordingAnalytics, ReportsTheStatusItWasGivenOffTheCallersThread) {
  RecordingAnalyticsBackend recording;
  recording.SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
  std::thread::id ranOn;
  EXPECT_EQ(CheckNow(recording, &ranOn), DependencyStatus::UnavailableUpdateRequired);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(recording.dependencyChecks(), 1);
  // Asking for the check must not switch collection on or off by itself; the value stays unset
  // until SetCollectionEnabled is called.
  EXPECT_FALSE(recording.collectionEnabled().has_value());
}

TEST(RecordingAnalytics, AContinuationMayHoldTheLastReferenceToItsBackend) {
  // Repeated because the outcome is a race: the continuation may finish before the reset below or
  // still be waiting, and both orders must end cleanly.
  for (int i = 0; i < 20; ++i) {
    auto backend = std::make_shared<RecordingAnalyticsBackend>();
    // The captured copy keeps the back end alive until the continuation is released, even after
    // the caller lets go.
    backend->CheckAndFixDependencies([backend](DependencyStatus) { backend->SetCollectionEnabled(true); });
    backend.reset();  // the worker now owns the last reference; it must not join itself
  }
  // Give detached workers time to run out before the process checks for leaks.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// As in a browser page: no thread; the check runs from the main-thread queue, later than
// the call that asked for it, or when it is waited for.
TEST(RecordingAnalytics, WithoutThreadsTheCheckReportsFromTheQueueNeverInsideTheCall) {
  // Work left by an earlier test would otherwise run in the drains below.
  MainThreadQueue::Drain();
  testing::TempDir dir;
  for (bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "waited for" : "from the queue");
    RecordingAnalyticsBackend recording(std::make_shared<DesktopAnalyticsBackend>(dir / "a.jsonl", Threads::None),
                                        Threads::None);
    // Empty until the continuation runs, so "not reported yet" cannot be mistaken for a status.
    std::optional<DependencyStatus> got;
    std::thread::id ranOn;
    recording.CheckAndFixDependencies([&](DependencyStatus s) {
      got = s;
      ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(got.has_value()) << "reported inside the call";
    // With no worker to wait for, the wait itself has to run the check, on the calling thread.
    if (waited) recording.WaitForDependencyCheck();
    else MainThreadQueue::Drain();
    EXPECT_EQ(got, DependencyStatus::Available);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }
  // A continuation holding the last reference to its back end, run from the queue.
  auto backend = std::make_shared<RecordingAnalyticsBackend>(nullptr, Threads::None);
  bool ran = false;
  // mutable lets the lambda reset its own captured pointer, so the back end loses its last
  // reference while its continuation is still running.
  backend->CheckAndFixDependencies([backend, &ran](DependencyStatus) mutable {
    ran = true;
    backend.reset();
  });
  // From here the waiting continuation holds the only reference.
  backend.reset();
  EXPECT_FALSE(ran);
  MainThreadQueue::Drain();
  EXPECT_TRUE(ran);
}

class AnalyticsFacadeTest : public testing::EngineTest {};

TEST_F(AnalyticsFacadeTest, EveryEngineStartsWithARecordingBackendThatTheFacadeFeeds) {
  Analytics::LogEvent("a");
  Analytics::LogEvent("b", "s", std::string("x"));
  Analytics::LogEvent("c", "i", 7);
  Analytics::LogEvent("d", "f", 0.5);
  // Valid only while the recording back end is installed, so it is not used after the swap below.
  RecordingAnalyticsBackend* record = engine->Module<AnalyticsModule>().recording();
  ASSERT_NE(record, nullptr);
  std::vector<AnalyticsEvent> events = record->Drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].parameters[0].value, AnalyticsValue(std::string("x")));
  // The plain int 7 passed to the facade must arrive widened to int64_t.
  EXPECT_EQ(events[2].parameters[0].value, AnalyticsValue(int64_t{7}));
  EXPECT_EQ(events[3].parameters[0].value, AnalyticsValue(0.5));

  testing::TempDir dir;
  engine->Module<AnalyticsModule>().UseBackend(DesktopAnalyticsBackend::InDataFolder(dir.path()));
  EXPECT_EQ(engine->Module<AnalyticsModule>().recording(), nullptr);
  Analytics::LogEvent("to_file");
  // at(0) throws on an empty list, so a missing event fails the test instead of reading out of
  // bounds.
  EXPECT_EQ(ReadLines(dir / "analytics.jsonl").at(0)["event"], "to_file");
}

}  // namespace
}  // namespace tov
