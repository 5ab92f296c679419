/*
 * Sends the game's events and user properties to the analytics layer. Start publishes the instance
 * and asks the SDK to check its dependencies; the callback switches collection on only when they
 * are available. The logging methods do not wait for that result, they pass their event straight
 * on. Reflect makes many of these methods callable by name, with JSON arguments where they take
 * one.
 */
#include "game/services/analytics/analytics_setup.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

using tov::Analytics;
using tov::AnalyticsParameter;
namespace names = tov::analytics_names;

tov::Ref<Authentication> Authentication::instance;

namespace {

// The user name setPro stores; a fixed label, not anybody's account.
constexpr const char* kProUserName = "Tovarin player";

// Single-precision values widened, exactly as the events have always carried them.
constexpr double kProgressPercent = static_cast<double>(0.4f);
// Widening keeps the single-precision rounding: 3.14f becomes about 3.1400001 as a double, and
// 0.4f above about 0.400000006. Writing plain double literals would change the values sent.
constexpr double kHitAccuracy = static_cast<double>(3.14f);

// Shared by the success and fail events, so both carry the same parameters in the same order. A
// relaxed level adds a fifth one; a timed level is recognised by its absence, not by a 0.
std::vector<AnalyticsParameter> LevelResult(const std::string& levelName, int attempts, int seconds, bool hintUsed, bool relaxed) {
  // The integers are widened to int64_t, and the hint flag is sent as the number 1 or 0.
  std::vector<AnalyticsParameter> params{{names::kParameterLevelName, levelName},
                                         {"number_of_attempts", int64_t{attempts}},
                                         {"elapsed_time_sec", int64_t{seconds}},
                                         {"hint_used", int64_t{hintUsed ? 1 : 0}}};
  // Timed levels keep the four parameters they have always had.
  if (relaxed) params.push_back({"relaxed_mode", int64_t{1}});
  return params;
}

}  // namespace

void Authentication::Start() {
  instance = this;
  // The continuation runs on the SDK's thread: it keeps its own handle on the SDK and only
  // logs and calls the SDK.
  std::shared_ptr<tov::AnalyticsBackend> sdk = Analytics::Sdk();
  // The lambda holds its own shared_ptr, so the SDK object stays alive for as long as the callback
  // does. It does not capture `this`, so it does not depend on the component still existing when
  // it runs.
  sdk->CheckAndFixDependencies([sdk](tov::DependencyStatus status) {
    // Any status but Available ends the callback here: it logs the status by name, and neither
    // collection nor the user property is set.
    if (status != tov::DependencyStatus::Available) {
      tov::Log::Write(std::string("Could not resolve all analytics dependencies: ") + tov::DependencyStatusName(status));
      return;
    }
    tov::Log::Write("Enabling data collection.");
    // Collection is enabled first, then the property is set; both calls go to the captured handle.
    sdk->SetCollectionEnabled(true);
    tov::Log::Write("Set user properties.");
    sdk->SetUserProperty(names::kUserPropertySignUpMethod, "Google");
  });
}

void Authentication::LogLevelSuccessset(const std::string& levelName, int numberOfAttemps, int elapsedTimeInSec, bool hintUsed,
                                        bool relaxed) {
  Analytics::LogEvent("level_success", LevelResult(levelName, numberOfAttemps, elapsedTimeInSec, hintUsed, relaxed));
}

void Authentication::LogLevelFail(const std::string& levelName, int numberOfAttempts, int elapsedTimeInSec, bool hintUsed,
                                  bool relaxed) {
  Analytics::LogEvent("level_fail", LevelResult(levelName, numberOfAttempts, elapsedTimeInSec, hintUsed, relaxed));
}

void Authentication::LogGameStart() { Analytics::LogEvent("game_start"); }

void Authentication::LogGameComplete(int numberOfCorrectAnswers) {
  Analytics::LogEvent("game_complete", "number_of_correct_answers", numberOfCorrectAnswers);
}

void Authentication::LogLevelStart(const std::string& levelName) {
  // The event and parameter names come from the shared constants here, while the game's own
  // events, such as level_wrong_answer, are spelt out as literals.
  Analytics::LogEvent(names::kEventLevelStart, names::kParameterLevelName, levelName);
}

void Authentication::LogLevelWrongAnswer(const std::string& levelName) {
  Analytics::LogEvent("level_wrong_answer", names::kParameterLevelName, levelName);
}

// Prompt and impression are separate events with the same parameter key, so the two can be
// compared for one ad unit.
void Authentication::LogAdRewardPrompt(const std::string& adUnitId) {
  Analytics::LogEvent("ad_reward_prompt", "ad_unit_id", adUnitId);
}

void Authentication::LogAdRewardImpression(const std::string& adUnitId) {
  Analytics::LogEvent("ad_reward_impression", "ad_unit_id", adUnitId);
}

void Authentication::setPro() {
  Analytics::SetUserProperty("name", kProUserName);
  Analytics::SetUserProperty("gender", "male");
}

void Authentication::AnalyticsScore() {
  tov::Log::Write("Logging a post-score event.");
  // Two events go out per call, a score and a percentage, both with fixed values.
  Analytics::LogEvent(names::kEventPostScore, names::kParameterScore, 42);
  Analytics::LogEvent("custom_progress_event", "percent", kProgressPercent);
}

void Authentication::AnalyticsGroupJoin() {
  tov::Log::Write("Logging a group join event.");
  Analytics::LogEvent(names::kEventJoinGroup, names::kParameterGroupId, std::string("spoon_welders"));
}

void Authentication::AnalyticsLevelUp() {
  tov::Log::Write("Logging a level up event.");
  // One event mixes three value types: an integer level, a string character and a double accuracy.
  Analytics::LogEvent(names::kEventLevelUp, {{names::kParameterLevel, int64_t{5}},
                                             {names::kParameterCharacter, std::string("mrspoon")},
                                             {"hit_accuracy", kHitAccuracy}});
}

void Authentication::AnalyticsProgress() {
  tov::Log::Write("Logging a progress event.");
  // Sends the same percentage as AnalyticsScore, but under a different event name.
  Analytics::LogEvent("progress", "percent", kProgressPercent);
}

void Authentication::OnSelectLevel(std::string myEvent) {
  // The text travels as a search term. OnLevelFailed and OnLevelComplete send the same event and
  // parameter, so only the term tells the three apart.
  Analytics::LogEvent(names::kEventSearch, names::kParameterSearchTerm, myEvent);
}

void Authentication::OnLevelFailed() { Analytics::LogEvent(names::kEventSearch, names::kParameterSearchTerm, LEVELFAIL); }

void Authentication::OnLevelComplete() {
  Analytics::LogEvent(names::kEventSearch, names::kParameterSearchTerm, LEVELCOMPLETE);
}

namespace {
using Json = tov::Reflector::Json;
using tov::Reflector;
}  // namespace

void Authentication::Reflect(tov::Reflector& r) {
  r.Field("LEVELFAIL", LEVELFAIL);
  r.Field("LEVELCOMPLETE", LEVELCOMPLETE);
  // The lambdas with no capture call methods that need no object, and Arg turns the JSON into the
  // parameter's type. Bind is used for the member functions that take no argument.
  r.Method("LogGameStart", [](const Json&) { LogGameStart(); });
  r.Method("LogGameComplete", [](const Json& a) { LogGameComplete(Reflector::Arg<int>(a)); });
  r.Method("LogLevelStart", [](const Json& a) { LogLevelStart(Reflector::Arg<std::string>(a)); });
  r.Method("LogLevelWrongAnswer", [](const Json& a) { LogLevelWrongAnswer(Reflector::Arg<std::string>(a)); });
  r.Method("LogAdRewardPrompt", [](const Json& a) { LogAdRewardPrompt(Reflector::Arg<std::string>(a)); });
  r.Method("LogAdRewardImpression", [](const Json& a) { LogAdRewardImpression(Reflector::Arg<std::string>(a)); });
  r.Bind("setPro", this, &Authentication::setPro);
  r.Bind("AnalyticsScore", this, &Authentication::AnalyticsScore);
  r.Bind("AnalyticsGroupJoin", this, &Authentication::AnalyticsGroupJoin);
  r.Bind("AnalyticsLevelUp", this, &Authentication::AnalyticsLevelUp);
  r.Bind("AnalyticsProgress", this, &Authentication::AnalyticsProgress);
  // This one captures `this`, as do the bindings around it, so the registered call must not be
  // used after the component is gone.
  r.Method("OnSelectLevel", [this](const Json& a) { OnSelectLevel(Reflector::Arg<std::string>(a)); });
  r.Bind("OnLevelFailed", this, &Authentication::OnLevelFailed);
  r.Bind("OnLevelComplete", this, &Authentication::OnLevelComplete);
}
