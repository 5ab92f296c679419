#pragma once
// The magnet booster, a component on the magnet itself. Pre-selected on the home page, it
// spends one magnet as the level starts, slides in over the middle of the box, lights its
// two effects and lifts `Pick_NO_Obj` random pairs out of the heap, one a second, holds
// them, slides out with its catch and destroys it. The pairs leave the level at once (no
// slot, no coins, no sound), so a magnet that takes the last pairs wins the level; the match
// zone forgets what it held or promised to them. The magnet keeps its three own children
// first; everything it catches hangs after them.
//
// Timeline from the component's start, N = Pick_NO_Obj: trigger 0.05 s, slide in until
// 1.05 s, effects on at 1.55 s, pair k chosen at 2.55 + (k - 1) s and carried from 0.5 s
// later, slide out at N + 3.55 s, catch destroyed at N + 4.55 s. All on game time.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

class MagnetPower : public tov::Component {
  TOV_COMPONENT(MagnetPower)

 public:
  /// Pairs one run collects (content).
  int Pick_NO_Obj = 0;
  /// Where the second object of each pair is carried (the twin) ...
  tov::Ref<tov::GameObject> place;
  /// ... and the first one.
  tov::Ref<tov::GameObject> place1;
  /// The two effects, active while the magnet works.
  tov::Ref<tov::GameObject> particle;
  tov::Ref<tov::GameObject> particle1;
  /// The level instance, taken from the level controller when a run starts.
  tov::Ref<tov::GameObject> ObjectParent;

 private:
  tov::Ref<tov::GameObject> randSelectedObj1;
  tov::Ref<tov::GameObject> randSelectedObj;

 public:
  /// The count on the in-level magnet button's badge.
  tov::Ref<tov::Text> numberOfMagnets_text;
  /// One run at a time: from the press (or the level start's selection) until the magnet
  /// has left with its catch.
  tov::ActionLockPtr lock = tov::MakeActionLock();
  static tov::Ref<MagnetPower> instance;

  static constexpr int kOwnChildren = 3;
  static constexpr float kStartDelay = 0.05f;
  /// Where the magnet works (x) and where it leaves to.
  static constexpr float kWorkX = 0.0f;
  static constexpr float kGoneX = 13.0f;

  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// Runs the magnet without touching the stock or the selection.
  void OnClickMagnet();
  void ParticlesOn();
  void On();
  void CloseMagnet();
  void DestroyObj();
  /// Chooses the next pair and takes it out of play.
  void PickObject();
  /// Carries the chosen pair to `place` and `place1`.
  void pick();
  tov::Routine CollectObj(float waitTime);
  /// The in-level magnet button: spends one magnet and runs the magnet, or opens the shop
  /// for magnets when the stock is empty.
  void UseMagnet();
  /// Shows the stored magnet stock on the button's badge (the booster count rule).
  void UpdateMagnetCount();

 private:
  /// 0.05 s after the start: spends the pre-selected magnet and runs it.
  void CallMagnet();
  void Take(tov::GameObject* obj);
  void ForgetInMatchZone(tov::GameObject* obj);
};
