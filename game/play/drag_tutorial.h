#pragma once
// The first level's lesson: a hand presses on a toy and draws the drag down to the tray,
// again and again, until the player's first drop lands in the tray. It shows once per
// install (GameData's drag-tutorial flag is set at that drop), hides while a finger holds a
// toy or a page (pause, shop) covers the board.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class DragTutorial : public tov::Component {
  TOV_COMPONENT(DragTutorial)

 public:
  /// The hand: an element of a root canvas, its pivot on the fingertip.
  tov::Ref<tov::GameObject> hand;
  /// The line that says what to do, shown with the hand.
  tov::Ref<tov::GameObject> caption;
  /// Where the drag ends: the tray, in the world.
  tov::Ref<tov::GameObject> tray;
  /// True while the lesson runs in this level.
  bool showing = false;
  /// Seconds of game time into the current stroke.
  float stroke = 0.0f;

  void Start() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  /// The first drop landed: the hand goes, for good.
  void Finish();

  // One stroke: the press on the toy, the drag, a rest over the tray, a pause unseen.
  static constexpr float kPress = 0.4f;
  static constexpr float kDrag = 1.2f;
  static constexpr float kRest = 0.4f;
  static constexpr float kGap = 0.5f;
  static constexpr float kStroke = kPress + kDrag + kRest + kGap;

 private:
  /// The toy the stroke starts from: the one on top of the heap, which a press finds.
  tov::GameObject* TopToy() const;
  void ShowHand(bool shown);
  /// Puts the fingertip on a screen point, pressed (smaller) or not, at `alpha`.
  void PlaceHand(tov::Vec2 screen, float press, float alpha);

  tov::Ref<tov::GameObject> toy_;
};
