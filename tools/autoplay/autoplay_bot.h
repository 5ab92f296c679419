#pragma once
// The autoplay bot: plays the live level through the same pointer path a finger takes. It
// presses on an object's screen point (only where a ray through that point hits the
// object), drags it over several frames to the release zone, lets go, waits until the slot
// holds it, then does the same with its twin. A twin that lies under another object is
// uncovered first by dragging the covering object aside. After the level ends it can click
// through the result screens like a player (the next-level button after a win, give up
// and retry after a loss). Told to use boosters, it plays them like a keen player (see
// autoplay_boosters.cpp); by default it never touches them.
//
// The bot is driven from outside, once before every frame, so the headless game, the
// scenario runner and the window can all use it:
//
//   AutoplayBot bot(engine, {.clickNextAfterWin = true});
//   for (;;) { bot.BeforeFrame(); host.Frame(); }
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"

class GameManager;
namespace tov {
class Engine;
class GameObject;
}  // namespace tov

enum class AutoplayResult { NoLevel, Playing, Won, Lost };

/// "none", "playing", "win", "lose".
const char* AutoplayResultName(AutoplayResult result);

/// A player's pace rather than the bot's own: every pick, from the press to the drop, takes
/// `pickSeconds` give or take `pickSpread` (drawn evenly), and now and then one misses: the
/// finger lands on the neighbour of the toy it wanted, or a toy meant for the empty tray is
/// let go short of it.
struct HumanPace {
  float pickSeconds = 1.5f;
  float pickSpread = 0.4f;
  /// The chance that a pick meant for the tray misses.
  float missChance = 0.1f;
  uint64_t seed = 1;
};

struct AutoplayOptions {
  /// Frames of pointer movement between the press and the release.
  int dragFrames = 12;
  /// Game seconds to let a new heap settle before the first press.
  float settleSeconds = 0.8f;
  /// Game seconds to wait for a slot to take a dropped object before choosing again.
  float slotTimeout = 1.5f;
  bool clickNextAfterWin = false;
  bool retryAfterLoss = false;
  /// Uses the magnet, the freeze and the hint during a level and tries a coin continue
  /// after a loss; closes the shop whenever it opens.
  bool useBoosters = false;
  /// Plays at a player's pace (see HumanPace); nullopt: as fast as the picker allows.
  std::optional<HumanPace> humanPace;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(tov::Engine& engine, AutoplayOptions options = {});

  /// Looks at the live level and feeds the pointer for the coming frame.
  void BeforeFrame();
  /// Updates result() and matches() from the live level without touching the pointer.
  void Observe();
  /// Lets go of the pointer if the bot holds it down (takes effect next frame).
  void ReleasePointer();

  AutoplayResult result() const { return result_; }
  /// Pairs removed in the current level since it started.
  int matches() const { return matches_; }
  /// Levels the bot has seen start (a retry or next level counts again).
  int levelsStarted() const { return levelsStarted_; }
  /// Game time at which the current level started.
  double levelStartTime() const { return levelStart_; }
  /// Picks made in the current level, and how many of them missed (human pace only).
  int picks() const { return picks_; }
  int misses() const { return misses_; }

 private:
  enum class Phase { Settle, Choose, Press, Drag, WaitSlot, WaitAside, ClickDown, ClickUp };
  enum class Purpose { ToZone, Aside, Miss };

  void StartLevel(GameManager* gm);
  void Play();
  void Choose();
  void AfterPress();
  void Navigate();
  void Carry(tov::GameObject* obj, tov::Vec2 from, tov::Vec2 to, Purpose purpose);
  /// At a human pace, sometimes turns a pick for the tray into a miss (true when it did).
  bool Miss(tov::GameObject* target, tov::Vec2 from);
  /// How far the drag has gone, 0 at the press to 1 at the drop.
  float DragProgress();
  /// Presses the live button under `root` whose click runs `label` ("GameManager.Retry").
  bool Click(tov::GameObject* root, const std::string& label);
  // Boosters (autoplay_boosters.cpp): each true when it clicked or waits for a booster.
  bool CloseShop();
  bool BoosterTurn();
  bool TryContinue();
  std::optional<tov::Vec2> Reach(tov::GameObject* obj) const;
  tov::GameObject* CoverOf(tov::GameObject* obj) const;
  tov::Vec2 ZonePoint() const;
  tov::Vec2 AsidePoint(const tov::GameObject* moving, const tov::GameObject* keepClear) const;
  tov::Vec2 HoldPoint(tov::Vec3 world) const;
  int InPlayCount() const;

  tov::Engine& engine_;
  AutoplayOptions options_;
  tov::Ref<GameManager> level_;
  AutoplayResult result_ = AutoplayResult::NoLevel;
  int matches_ = 0;
  int startCount_ = 0;
  int levelsStarted_ = 0;
  double levelStart_ = 0;

  Phase phase_ = Phase::Settle;
  Purpose purpose_ = Purpose::ToZone;
  tov::Ref<tov::GameObject> carried_;
  tov::Vec2 from_{}, to_{};
  int dragStep_ = 0;
  double pressTime_ = 0;
  double dragSeconds_ = 0;
  tov::Pcg32 paceRandom_;
  int picks_ = 0;
  int misses_ = 0;
  uint64_t pressedAt_ = 0;
  double waitSince_ = 0;
  bool pointerDown_ = false;
  tov::Vec2 clickAt_{};
  double lastClick_ = -1e9;

  // Boosters used in the current level.
  bool magnetTried_ = false;
  bool freezeTried_ = false;
  int hintAtMatches_ = 0;
  int continues_ = 0;
  bool continueTried_ = false;
};
