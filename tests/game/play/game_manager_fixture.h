#pragma once
// A small GamePlay scene for the level controller: the time table, level templates made of
// named pairs, the slot manager, and every object and widget the controller refers to.
#include <string>
#include <vector>

#include "game/play/game_manager.h"
#include "platform/analytics/analytics.h"
#include "support/engine_fixture.h"

namespace tov {
class Animator;
}

class GameManagerTest : public tov::testing::EngineTest {
 public:
  struct Options {
    int templates = 3;
    std::vector<int> times = {90, 100, 110};
    int pairs = 2;
  };

 protected:
  GameManagerTest();
  ~GameManagerTest() override;

  Options options;

  /// Registers "GamePlay" (built from `options`) and "HomePage", and loads "GamePlay" now.
  void LoadPlay();
  GameManager& gm() { return *GameManager::instance; }
  /// An object of the active scene by its path, e.g. "Ui/Timer".
  tov::GameObject* Find(const std::string& path) const;
  tov::Text& TextAt(const std::string& path) const;
  tov::Animator& AnimatorAt(const std::string& path) const;

  /// Ends the countdown: the next frame opens the lose pop-up.
  void LoseNow();
  /// Removes every object of the level: the second frame after this wins it.
  void EmptyBoard();
  void WinNow();
  /// Analytics events since the last call.
  std::vector<tov::AnalyticsEvent> Events();
};
