#pragma once
// Lets the finger lift one object out of the heap and carry it over the play box. At start
// it lays the box walls and the match zone out along the screen edges; every frame it
// handles press, hold and release of the primary pointer. A press the interface takes (it
// lands on a button or on a page covering the box, see UiModule::pressOverUi) starts no drag.
// It holds an object only while the object is its to hold: whatever else takes a held
// object (a booster's flight or a match takes its rigid body, blocked play moves it off
// the ray's layers, a destroy) ends the drag at once, and the object is left to it.
#include <cstdint>

#include "game/play/pickable.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

class ObjectPicker : public tov::Component {
  TOV_COMPONENT(ObjectPicker)

 public:
  /// World extents the whole screen spans along x and z, computed at start.
  float width = 0.0f;
  float height = 0.0f;
  tov::Ref<tov::GameObject> rightObj;
  tov::Ref<tov::GameObject> leftObj;
  tov::Ref<tov::GameObject> upObj;
  tov::Ref<tov::GameObject> downObj;
  tov::Ref<tov::GameObject> matchPoint;
  /// Layers the press ray may hit (bit 1 << layer): the pickable layer in, layer 0 out.
  uint32_t IgnoreMe = 1u << kPickableLayer;
  /// Depth in front of the camera at which a held object is carried.
  float distance = 10.0f;
  /// True from a press on a pickable object until the release, or until something else
  /// takes the object.
  bool pickAble = false;
  static tov::Ref<ObjectPicker> instance;

 private:
  tov::RaycastHit hit;

 public:
  void Start() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  /// True while the finger carries a toy: false already in the physics steps of the frame
  /// whose input lets go, so whatever listens there hears the release at its first step.
  bool Dragging() const;
  /// The object the last press hit, or nullptr once it is gone or was taken from the picker.
  tov::GameObject* heldObject() const { return hit.gameObject.get(); }
  /// Whether the picker may hold `obj`: in play (see pickable.h), on a layer the ray hits
  /// and under physics (its rigid body stays on it while held).
  bool CanHold(const tov::GameObject& obj) const;

  static constexpr float kRayLength = 100.0f;
  /// The held object stays this many pixels above the bottom and below the top edge.
  static constexpr float kBottomMargin = 300.0f;
  static constexpr float kTopMargin = 280.0f;

  /// Where the side walls stand for a screen `width` world units wide: just outside its
  /// edges, the left one a little further out.
  static constexpr float RightWallX(float width) { return width * 0.5f + 0.2f; }
  static constexpr float LeftWallX(float width) { return -width * 0.5f - 0.27f; }

 private:
  void LayOutBox();
  /// Ends the drag without a throw: the object keeps none of the speed physics gave it
  /// while it was carried.
  void LetGo();
  static void StopBody(tov::GameObject& obj);
  /// The pointer's y kept between the two margins.
  static float ClampedPointerY(float y, int screenHeight);
};
