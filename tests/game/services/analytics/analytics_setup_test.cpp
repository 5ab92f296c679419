/*
 * Runs the analytics component against a recording backend and compares the events, log lines and
 * user properties that come out with expected tables. The fixture installs the backend before a
 * test loads its scene; the backend also notes which thread delivers the dependency check's
 * result. Tests that need the component start it and wait for that check, while the static level
 * calls also run without one. Events pile up in the backend until drained, so a test drains
 * between steps to tie each batch to the call that made it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/services/analytics/analytics_setup.h"
#include "platform/analytics/analytics.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace {

using tov::AnalyticsEvent;
using tov::AnalyticsParameter;
using tov::DependencyStatus;

// Remembers which thread ran the dependency check's continuation.
class ThreadNotingBackend : public tov::RecordingAnalyticsBackend {
 public:
  // Wraps the caller's continuation instead of replacing it: the thread is noted first, then the
  // status is passed on unchanged, so the component behaves as it would with the plain recording
  // backend.
  void CheckAndFixDependencies(tov::DependencyContinuation done) override {
    RecordingAnalyticsBackend::CheckAndFixDependencies([this, done](DependencyStatus s) {
      continuationThread = std::this_thread::get_id();
      done(s);
    });
  }
  // Stays the default id, which belongs to no thread, until the continuation runs. A test can
  // therefore tell "never ran" from "ran on some thread".
  std::thread::id continuationThread;
};

class AuthenticationTest : public tov::testing::EngineTest {
 protected:
  // The same shared backend goes to the engine and stays in sdk, so tests can script it and read
  // it while the component uses it.
  AuthenticationTest() {
    sdk = std::make_shared<ThreadNotingBackend>();
    engine->Module<tov::AnalyticsModule>().UseBackend(sdk);
  }

  // Returns the component once its dependency check is over. The wait after the frame matters: the
  // check's outcome arrives on another thread, and reading the log or user properties earlier
  // would race with it. The scene owns the object, so the pointer is for use while that scene is
  // loaded.
  Authentication* StartComponent() {
    Authentication* auth = nullptr;
    LoadScene("Services", [&](tov::Scene& s) { auth = s.CreateObject("Analytics")->AddComponent<Authentication>(); });
    RunFrames(1);
    sdk->WaitForDependencyCheck();
    return auth;
  }

  std::shared_ptr<ThreadNotingBackend> sdk;
};

// These three fix the value's type as well as its content: a string, a 64-bit integer or a double.
// The plain 1 in a table row thus becomes an int64_t before it is compared.
AnalyticsParameter S(const char* name, const char* v) { return {name, std::string(v)}; }
AnalyticsParameter I(const char* name, int64_t v) { return {name, v}; }
AnalyticsParameter D(const char* name, double v) { return {name, v}; }

TEST_F(AuthenticationTest, LevelResultsCarryTheLevelNameAndThreeIntegers) {
  struct Case {
    std::function<void()> call;
    const char* event;
    std::vector<AnalyticsParameter> params;
  };
  // No component is started here, so these static calls have to work without one. The hint flag is
  // expected as an integer: true gives 1 and false gives 0.
  Case cases[] = {
      {[] { Authentication::LogLevelSuccessset("Tovarin 7", 1, 1, true); }, "level_success",
       {S("level_name", "Tovarin 7"), I("number_of_attempts", 1), I("elapsed_time_sec", 1), I("hint_used", 1)}},
      {[] { Authentication::LogLevelFail("Tovarin 7", 1, 1, true); }, "level_fail",
       {S("level_name", "Tovarin 7"), I("number_of_attempts", 1), I("elapsed_time_sec", 1), I("hint_used", 1)}},
      {[] { Authentication::LogLevelFail("Tovarin 0", 3, 42, false); }, "level_fail",
       {S("level_name", "Tovarin 0"), I("number_of_attempts", 3), I("elapsed_time_sec", 42), I("hint_used", 0)}},
  };
  for (const Case& c : cases) {
    c.call();
    // Emptied after each call, so the count of one below covers this case alone.
    std::vector<AnalyticsEvent> events = sdk->Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.event);
    EXPECT_EQ(events[0].parameters, c.params) << c.event;
  }
}

TEST_F(AuthenticationTest, TheCatalogueSendsItsEventsAfterItsLogLine) {
  Authentication* auth = StartComponent();
  // Starting the component logs lines of its own, so both records are emptied before the first
  // case is measured.
  sdk->Drain();
  tov::Log::Clear();
  struct Expected {
    const char* event;
    std::vector<AnalyticsParameter> params;
  };
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* logLine;  // nullptr: none
    std::vector<Expected> events;
  };
  // Widening 0.4f keeps its rounding error, giving about 0.400000006, so the expected value has to
  // be built the same way to compare equal.
  const double pointFour = static_cast<double>(0.4f);
  Case cases[] = {
      {"LogGameStart", [] { Authentication::LogGameStart(); }, nullptr, {{"game_start", {}}}},
      {"LogGameComplete", [] { Authentication::LogGameComplete(12); }, nullptr,
       {{"game_complete", {I("number_of_correct_answers", 12)}}}},
      {"LogLevelStart", [] { Authentication::LogLevelStart("Tovarin 2"); }, nullptr,
       {{"level_start", {S("level_name", "Tovarin 2")}}}},
      {"LogLevelWrongAnswer", [] { Authentication::LogLevelWrongAnswer("Tovarin 2"); }, nullptr,
       {{"level_wrong_answer", {S("level_name", "Tovarin 2")}}}},
      {"LogAdRewardPrompt", [] { Authentication::LogAdRewardPrompt("unit-a"); }, nullptr,
       {{"ad_reward_prompt", {S("ad_unit_id", "unit-a")}}}},
      {"LogAdRewardImpression", [] { Authentication::LogAdRewardImpression("unit-b"); }, nullptr,
       {{"ad_reward_impression", {S("ad_unit_id", "unit-b")}}}},
      {"AnalyticsScore", [&] { auth->AnalyticsScore(); }, "Logging a post-score event.",
       {{"post_score", {I("score", 42)}}, {"custom_progress_event", {D("percent", pointFour)}}}},
      {"AnalyticsGroupJoin", [&] { auth->AnalyticsGroupJoin(); }, "Logging a group join event.",
       {{"join_group", {S("group_id", "spoon_welders")}}}},
      {"AnalyticsLevelUp", [&] { auth->AnalyticsLevelUp(); }, "Logging a level up event.",
       {{"level_up", {I("level", 5), S("character", "mrspoon"), D("hit_accuracy", static_cast<double>(3.14f))}}}},
      {"AnalyticsProgress", [&] { auth->AnalyticsProgress(); }, "Logging a progress event.",
       {{"progress", {D("percent", pointFour)}}}},
      {"OnSelectLevel", [&] { auth->OnSelectLevel("Level 3"); }, nullptr, {{"search", {S("search_term", "Level 3")}}}},
      {"OnSelectLevel()", [&] { auth->OnSelectLevel(); }, nullptr, {{"search", {S("search_term", "")}}}},
      {"OnLevelFailed", [&] { auth->OnLevelFailed(); }, nullptr, {{"search", {S("search_term", "LevelFail")}}}},
      {"OnLevelComplete", [&] { auth->OnLevelComplete(); }, nullptr, {{"search", {S("search_term", "LevelComplete")}}}},
  };
  for (const Case& c : cases) {
    c.call();
    std::vector<AnalyticsEvent> events = sdk->Drain();
    // Stops the test on a wrong count, because the loop below indexes the expected list by the
    // position of the received event.
    ASSERT_EQ(events.size(), c.events.size()) << c.what;
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].name, c.events[i].event) << c.what;
      EXPECT_EQ(events[i].parameters, c.events[i].params) << c.what;
    }
    std::vector<std::string> log = tov::Log::Drain();
    // A null logLine expects an empty log, so those cases also fail if the call logs something.
    EXPECT_EQ(log, c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{}) << c.what;
  }
  // The 0.4 sent is the single-precision value, not the nearest double to 0.4.
  EXPECT_NE(pointFour, 0.4);
}

TEST_F(AuthenticationTest, SearchTermsComeFromTheComponentsFields) {
  Authentication* auth = StartComponent();
  sdk->Drain();
  // Changed after the start, so the term must be read from the field at the time of the call; the
  // catalogue test sees its default, "LevelFail".
  auth->LEVELFAIL = "lost it";
  auth->OnLevelFailed();
  EXPECT_EQ(sdk->Drain().at(0).parameters, (std::vector<AnalyticsParameter>{S("search_term", "lost it")}));
}

TEST_F(AuthenticationTest, SetPropertiesAreSentWithLaterEvents) {
  Authentication* auth = StartComponent();
  auth->setPro();
  Authentication::LogGameStart();
  // The properties are looked up on the last event, the game start sent after setPro().
  std::map<std::string, std::string> user = sdk->Drain().back().userProperties;
  EXPECT_EQ(user.at("name"), "Tovarin player");
  EXPECT_EQ(user.at("gender"), "male");
}

TEST_F(AuthenticationTest, AnAvailableSdkIsSwitchedOnOffTheMainThread) {
  Authentication* auth = StartComponent();
  EXPECT_EQ(Authentication::instance.get(), auth);
  // Without this check the next one would also pass if the continuation had never run, since the
  // default id differs from the main thread's.
  EXPECT_NE(sdk->continuationThread, std::thread::id());
  EXPECT_NE(sdk->continuationThread, std::this_thread::get_id());
  EXPECT_EQ(tov::Log::Lines(), (std::vector<std::string>{"Enabling data collection.", "Set user properties."}));
  EXPECT_EQ(sdk->collectionEnabled(), true);
  EXPECT_EQ(sdk->userProperties(), (std::map<std::string, std::string>{{"sign_up_method", "Google"}}));
}

TEST_F(AuthenticationTest, AFailedCheckIsLoggedAndLevelEventsStillGoThrough) {
  // Has to come before the start, because the component asks for the check as it starts.
  sdk->SetDependencyStatus(DependencyStatus::UnavailableMissing);
  StartComponent();
  EXPECT_EQ(tov::Log::Lines(), (std::vector<std::string>{"Could not resolve all analytics dependencies: UnavailableMissing"}));
  // No value means collection was never set at all, which is different from having been switched
  // off.
  EXPECT_FALSE(sdk->collectionEnabled().has_value());
  EXPECT_TRUE(sdk->userProperties().empty());
  EXPECT_EQ(sdk->dependencyChecks(), 1);
  Authentication::LogLevelFail("Tovarin 1", 1, 1, true);
  EXPECT_EQ(sdk->Drain().size(), 1u);
}

}  // namespace
