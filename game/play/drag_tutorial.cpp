/*
 * Loops a hand gesture from a toy to the tray on a single clock, and ends it for good once a slot
 * is promised to a drop. Start decides whether the lesson runs at all. Update then looks for the
 * end first, next for reasons to hide, and only after that advances the clock and places the hand.
 * An interruption resets both the clock and the chosen toy, so the next showing begins with a
 * fresh press.
 */
#include "game/play/drag_tutorial.h"

#include <algorithm>
#include <cmath>

#include "game/play/game_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

namespace {

// The first level, as the player counts it.
constexpr int kFirstLevel = 0;
// How much smaller the hand is while it presses.
constexpr float kPressedScale = 0.85f;

// Cubic ease, slow at both ends: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
float EaseInOut(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }

tov::Vec2 ScreenOf(tov::Vec3 world) {
  tov::Camera* cam = tov::Camera::main();
  if (!cam) return {};
  tov::Vec3 p = cam->WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace

void DragTutorial::Start() {
  // The stored flag matters because the level index returns to 0 after the last level, where the
  // lesson would otherwise show again.
  showing = GameData::GetLevel() == kFirstLevel && GameData::GetDragTutorial() == 0;
  stroke = 0.0f;
  ShowHand(false);
  if (caption) caption->SetActive(showing);
}

void DragTutorial::Update() {
  if (!showing) return;
  if (OnReleaseObject::instance && OnReleaseObject::instance->slotsPromised > 0) {
    Finish();
    return;
  }
  GameManager* gm = GameManager::instance.get();
  const bool held = ObjectPicker::instance && ObjectPicker::instance->pickAble;
  // Under the pause page or the shop the board is covered: the lesson waits with the level.
  const bool inPlay = gm && gm->levelCompleteFg == 0 && !gm->LevelHeld();
  // The caption depends on play alone, so it stays up while a finger holds a toy and the hand is
  // hidden.
  if (caption) caption->SetActive(inPlay);
  if (!inPlay || held) {
    // A finger at work, the board covered or the level over: the hand waits and starts
    // its stroke afresh.
    ShowHand(false);
    stroke = 0.0f;
    toy_.reset();
    return;
  }
  stroke += tov::Time::deltaTime();
  if (stroke >= kStroke) {
    // Keeps the overshoot, so the rhythm does not drift: 2.52 s becomes 0.02 s of the next stroke.
    stroke = std::fmod(stroke, kStroke);
    toy_.reset();
  }
  // The toy is kept for the whole stroke unless it can no longer be held, so the hand does not
  // jump between toys.
  if (!toy_ || !ObjectPicker::instance->CanHold(*toy_)) toy_ = TopToy();
  // From 2.0 s to 2.5 s of the stroke the hand stays hidden, the gap before the next press.
  if (!toy_ || !tray || stroke >= kPress + kDrag + kRest) {
    ShowHand(false);
    return;
  }
  const tov::Vec2 from = ScreenOf(toy_->position()), to = ScreenOf(tray->position());
  ShowHand(true);
  if (stroke < kPress) {
    float t = stroke / kPress;
    // The hand is fully opaque after a third of the press and fully pressed after half of it, at
    // 0.2 s.
    PlaceHand(from, std::min(1.0f, t * 2.0f), std::min(1.0f, t * 3.0f));
  } else if (stroke < kPress + kDrag) {
    float t = EaseInOut((stroke - kPress) / kDrag);
    PlaceHand(from + (to - from) * t, 1.0f, 1.0f);
  } else {
    float t = (stroke - kPress - kDrag) / kRest;
    PlaceHand(to, 1.0f - t, 1.0f - t);
  }
}

void DragTutorial::Finish() {
  showing = false;
  ShowHand(false);
  if (caption) caption->SetActive(false);
  GameData::SetDragTutorial(1);
}

tov::GameObject* DragTutorial::TopToy() const {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->ObjectParent || !ObjectPicker::instance) return nullptr;
  tov::GameObject* best = nullptr;
  for (size_t i = 0; i < gm->ObjectParent->childCount(); ++i) {
    tov::GameObject* toy = gm->ObjectParent->GetChild(i);
    if (!toy->activeInHierarchy() || !ObjectPicker::instance->CanHold(*toy)) continue;
    // Greatest world height wins; at equal height the earlier child stays.
    if (!best || toy->position().y > best->position().y) best = toy;
  }
  return best;
}

void DragTutorial::ShowHand(bool shown) {
  if (hand && hand->activeSelf() != shown) hand->SetActive(shown);
}

void DragTutorial::PlaceHand(tov::Vec2 screen, float press, float alpha) {
  hand->SetPosition({screen.x, screen.y, 0.0f});
  // Shrinks in proportion to the press: 0.5 gives a scale of 0.925, 1 gives 0.85.
  const float s = 1.0f - (1.0f - kPressedScale) * std::clamp(press, 0.0f, 1.0f);
  hand->SetLocalScale({s, s, 1.0f});
  if (auto* image = hand->GetComponent<tov::Image>()) image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void DragTutorial::Reflect(tov::Reflector& r) {
  r.Field("hand", hand);
  r.Field("caption", caption);
  r.Field("tray", tray);
  r.Field("showing", showing);
  r.Field("stroke", stroke);
  r.Bind("Finish", this, &DragTutorial::Finish);
}
