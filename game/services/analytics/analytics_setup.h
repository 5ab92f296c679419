#pragma once
// The game's analytics: starts the analytics SDK when it starts and turns game moments into
// events. The level controller reports won and lost levels through the two static level
// operations, which need no live component; the rest is a small event catalogue for scene
// bindings. Despite the name, nothing here signs anybody in.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class Authentication : public tov::Component {
  TOV_COMPONENT(Authentication)

 public:
  static tov::Ref<Authentication> instance;
  /// Search terms sent by OnLevelFailed and OnLevelComplete.
  std::string LEVELFAIL = "LevelFail";
  std::string LEVELCOMPLETE = "LevelComplete";

  /// Registers the instance and starts the SDK's dependency check; its continuation runs
  /// on the SDK's worker thread and touches no scene object.
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  // --- level events (static: no live component needed) ---
  /// A relaxed level (no countdown) adds "relaxed_mode" = 1 after the four parameters.
  static void LogLevelSuccessset(const std::string& levelName, int numberOfAttemps, int elapsedTimeInSec, bool hintUsed,
                                 bool relaxed = false);
  static void LogLevelFail(const std::string& levelName, int numberOfAttempts, int elapsedTimeInSec, bool hintUsed,
                           bool relaxed = false);

  // --- event catalogue ---
  static void LogGameStart();
  static void LogGameComplete(int numberOfCorrectAnswers);
  static void LogLevelStart(const std::string& levelName);
  static void LogLevelWrongAnswer(const std::string& levelName);
  static void LogAdRewardPrompt(const std::string& adUnitId);
  static void LogAdRewardImpression(const std::string& adUnitId);
  void setPro();
  void AnalyticsScore();
  void AnalyticsGroupJoin();
  void AnalyticsLevelUp();
  void AnalyticsProgress();
  /// An absent term is sent as the empty string.
  void OnSelectLevel(std::string myEvent = {});
  void OnLevelFailed();
  void OnLevelComplete();
};
