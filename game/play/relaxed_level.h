#pragma once
// A relaxed level, a part of the level controller: when the home page's switch was on as the
// level started (GameData "RelaxedMode" 1), the level runs with no countdown. The clock shows
// the calm icon instead of the time, so no lose pop-up and no failed page can come; the
// freeze button is hidden and a pre-selected extra time is kept for a timed level, since
// neither has a clock to work on. Hint, magnet, the win and its coins work as in a timed
// level. The mode is read once, at creation: the switch lives on the home page only, and a
// level keeps the mode it started in.
#include "platform/core/ref.h"

namespace tov {
class GameObject;
class Reflector;
}  // namespace tov
class GameManager;

class RelaxedLevel {
 public:
  /// Shown in the clock's place in a relaxed level; the scene has it hidden.
  tov::Ref<tov::GameObject> calmIcon;
  /// Whether this level runs with no countdown.
  bool relaxedLevel = false;

  /// Creation: reads the stored mode.
  void Awake();
  /// Beginning of play, after the countdown's: stops the clock, shows the calm icon and
  /// hides the freeze.
  void Start(GameManager& gm);

  void Reflect(tov::Reflector& r);
};
