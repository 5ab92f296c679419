#pragma once
// The level's countdown and its display, a part of the level controller. The limit comes
// from the level time table when the level is built; the clock runs while `timerIsRunning`
// and stops for a win, a freeze or the end of the time.
//
// When the time runs out (`TimeUp`, the frame after the clock reached zero; a last pair
// let go over the tray before that goes down first, and wins): the lose pop-up opens with
// the day's continue offer (LevelLostPage::LevelLoosePop), the clock
// stays at zero and the level counts as ended, so emptying the board no longer wins it.
// A continue then brings 60 more seconds (ExtraTimeBooster), which `Give` adds.
//
// The last ten seconds warn the player: the clock turns red, swells at each new second
// and ticks (the sound board's takSound), while it runs; a freeze, a pause or more time
// quiet it again.
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class LevelCountdown {
 public:
  /// The timer display.
  tov::Ref<tov::Text> timeText;
  /// The image behind the timer text: the extra-time label flies to it.
  tov::Ref<tov::GameObject> timmerBg_Obj;
  /// Whether the countdown runs; the scene starts it running.
  bool timerIsRunning = true;
  /// Seconds left.
  float timeRemaining = 0.0f;

  /// Creation: the level's limit from the time table, for the stored level index.
  void Awake(int levelIndex);
  /// Beginning of play: the clock shows the limit before the first picture.
  void Start();
  /// The frame step's countdown: counts game time down and shows it, or ends the level.
  void Update(GameManager& gm);
  /// Writes the whole seconds left plus one as "mm:ss" into `timeText`.
  void DisplayTime(float timeToDisplay);
  /// Adds seconds; the clock runs again unless the level has ended meanwhile.
  void Give(float seconds, const GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

  static constexpr float kUrgentSeconds = 10.0f;
  static constexpr tov::Color kUrgentColor{1.0f, 0.32f, 0.3f, 1.0f};
  /// How much the clock swells at the start of each of its last seconds.
  static constexpr float kPulse = 0.22f;
  /// How long a spent clock waits for the board's last pair, let go over the tray in time,
  /// to fly into its slot, match and go down (0.3 s + 0.1 s + 0.6 s), with room to spare.
  static constexpr float kLastPairGrace = 1.5f;

 private:
  void TimeUp(GameManager& gm);
  /// Red, swelling and ticking in the last seconds of a running clock; calm otherwise.
  void ShowUrgency(bool running);

  tov::Color calmColor_ = tov::Color::White();
  /// The whole second the clock showed last (its display value), for the tick.
  int shownSecond_ = -1;
  /// Game seconds the spent clock has waited for the last pair.
  float lastPairWait_ = 0.0f;

 public:
  /// How many times the time has run out in this level run: each is a continue's occasion.
  int timeOuts = 0;
};
