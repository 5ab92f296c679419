#include "game/play/object_picker.h"

#include "game/play/pickable.h"
#include "platform/core/log.h"
#include "platform/core/reflect_json.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_module.h"

tov::Ref<ObjectPicker> ObjectPicker::instance;

namespace {

// Moves one coordinate of an object, keeping the other two.
void SetWorldX(const tov::Ref<tov::GameObject>& obj, float x) {
  if (!obj) return;
  tov::Vec3 p = obj->position();
  p.x = x;
  obj->SetPosition(p);
}

void SetWorldZ(const tov::Ref<tov::GameObject>& obj, float z) {
  if (!obj) return;
  tov::Vec3 p = obj->position();
  p.z = z;
  obj->SetPosition(p);
}

}  // namespace

void ObjectPicker::Start() {
  instance = this;
  LayOutBox();
}

void ObjectPicker::LayOutBox() {
  tov::Camera* cam = tov::Camera::main();
  if (!cam) {
    tov::Log::Write("ObjectPicker: no main camera, the play box keeps its scene layout");
    return;
  }
  // One world unit off the centre line, seen in viewport units, gives the screen's extent.
  float vx = cam->WorldToViewportPoint({1, 1, 0}).x;
  float vy = cam->WorldToViewportPoint({1, 0, 1}).y;
  // The viewport centre is 0.5, so the difference is the share of the screen one unit covers. If
  // the point shows at 0.6, one unit is 0.1 of the screen and the width is 10, which puts the side
  // walls at 5.2 and -5.27. This relies on the camera being centred on x = 0 and z = 0.
  width = 1.0f / (vx - 0.5f);
  height = 1.0f / (vy - 0.5f);

  SetWorldX(rightObj, RightWallX(width));
  SetWorldX(leftObj, LeftWallX(width));
  SetWorldZ(upObj, height * 0.5f);
  SetWorldZ(downObj, -height * 0.5f);
  SetWorldZ(matchPoint, -height * 0.5f);
}

// On a screen 1920 pixels high the result lies between 300 and 1640: a pointer at 100 gives 300,
// one at 1800 gives 1640.
float ObjectPicker::ClampedPointerY(float y, int screenHeight) {
  if (y <= kBottomMargin) return kBottomMargin;
  float top = static_cast<float>(screenHeight) - kTopMargin;
  if (y > top) return top;
  return y;
}

void ObjectPicker::Update() {
  tov::Camera* cam = tov::Camera::main();
  if (!cam) return;
  tov::Vec3 pointer = tov::Input::mousePosition();

  // A press on the interface (a button, or a page or pop-up covering the box) is the
  // interface's: it lifts nothing behind it.
  if (tov::Input::GetMouseButtonDown(0) && !tov::UiModule::Current().pressOverUi()) {
    // A miss leaves an empty record, so nothing stale follows the finger. The ray goes
    // where the finger went down: on a slow frame it may already have moved off the toy.
    hit = {};
    tov::Ray ray = cam->ScreenPointToRay(tov::Input::mousePressPosition());
    bool got = tov::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, IgnoreMe);
    if (got && hit.gameObject && CanHold(*hit.gameObject)) pickAble = true;
  }
  tov::GameObject* held = hit.gameObject.get();
  if (pickAble && (!held || !CanHold(*held))) LetGo();
  if (!pickAble) return;

  float y = ClampedPointerY(pointer.y, tov::Screen::height());
  held->SetPosition(cam->ScreenToWorldPoint({pointer.x, y, distance}));
  // Gravity acts on the carried body between frames; left alone its speed grows with the
  // hold, and a slow frame's steps would carry a dropped toy past the zone onto the rail.
  StopBody(*held);
  // A release drops the toy from rest where the finger let go, even when the finger's last
  // move came in the same frame.
  if (tov::Input::GetMouseButtonUp(0)) LetGo();
}

bool ObjectPicker::Dragging() const { return pickAble && !tov::Input::GetMouseButtonUp(0); }

bool ObjectPicker::CanHold(const tov::GameObject& obj) const {
  const bool onRayLayer = obj.layer >= 0 && obj.layer < 32 && (IgnoreMe & (1u << obj.layer)) != 0;
  return InPlay(&obj) && onRayLayer && tov::Rigidbody::Of(&obj);
}

void ObjectPicker::LetGo() {
  pickAble = false;
  if (tov::GameObject* obj = hit.gameObject.get()) StopBody(*obj);
  hit = {};
}

void ObjectPicker::StopBody(tov::GameObject& obj) {
  if (tov::Rigidbody* body = tov::Rigidbody::Of(&obj)) {
    body->SetVelocity(tov::Vec3::Zero());
    body->SetAngularVelocity(tov::Vec3::Zero());
  }
}

void ObjectPicker::Reflect(tov::Reflector& r) {
  r.Field("width", width);
  r.Field("height", height);
  r.Field("rightObj", rightObj);
  r.Field("leftObj", leftObj);
  r.Field("upObj", upObj);
  r.Field("downObj", downObj);
  r.Field("matchPoint", matchPoint);
  r.Value("IgnoreMe", IgnoreMe);
  r.Field("distance", distance);
  r.Field("pickAble", pickAble);
  r.ObjectRef("hit", hit.gameObject.get());
}
