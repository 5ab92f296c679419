/*
 * Holds the settings of the 3D colliders and tells the physics world about them. Enabling a
 * collider adds it to the current engine's PhysicsWorld; disabling or destroying it takes it out.
 * The setters store a value and call ShapeChanged, which passes the change on while the collider
 * is in a world, and Describe gives the shape from the current values.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/reflect_json.h"
#include "platform/physics/physics_world.h"

namespace tov {

// world_ is deliberately not copied: it stays null, so enabling the copy adds it to the world in
// its own right.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  // Keeps the world from holding a dangling pointer. The derived part is already destroyed here,
  // so the world must not call Describe() while removing it.
  if (world_) world_->RemoveCollider(this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again costs no rebuild; the other setters report a change even when the
  // value is equal.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return Rigidbody::Of(gameObject()); }

void Collider::ShapeChanged() {
  // Outside a world there is nothing to rebuild, so the new value is just stored.
  if (world_) world_->Changed(this);
}

void Collider::OnEnable() {
  if (!world_) Engine::Current().Module<PhysicsWorld>().AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::Reflect(Reflector& r) {
  r.Field("enabled", enabled());
  r.Field("isTrigger", isTrigger_);
  r.Field("center", center_);
}

// --- box ---

BoxCollider::BoxCollider(const BoxColliderDef& def) : Collider(def.isTrigger, def.center), size_(def.size) {}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
  // Fields not named here keep the ShapeDesc defaults, so a reader must look at `kind` before
  // using them.
  return {.kind = ShapeDesc::Kind::Box, .center = center(), .size = size_};
}

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("size", size_);
}

// --- sphere ---

SphereCollider::SphereCollider(const SphereColliderDef& def)
    : Collider(def.isTrigger, def.center), radius_(def.radius) {}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
  return {.kind = ShapeDesc::Kind::Sphere, .center = center(), .radius = radius_};
}

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("radius", radius_);
}

// --- capsule and cylinder ---

AxialCollider::AxialCollider(ShapeDesc::Kind kind, const AxialColliderDef& def)
    : Collider(def.isTrigger, def.center), kind_(kind), radius_(def.radius), height_(def.height), direction_(def.direction) {}

void AxialCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

ShapeDesc AxialCollider::Describe() const {
  // One body serves capsules and cylinders; kind_, fixed at construction, tells them apart.
  return {.kind = kind_, .center = center(), .radius = radius_, .height = height_, .direction = direction_};
}

void AxialCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("radius", radius_);
  r.Field("height", height_);
  r.Field("direction", direction_);
}

// --- convex hull ---

ConvexHullCollider::ConvexHullCollider(ConvexHullColliderDef def)
    : Collider(def.isTrigger, def.center), points_(std::move(def.points)) {}

void ConvexHullCollider::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

ShapeDesc ConvexHullCollider::Describe() const {
  // Lends a pointer to the collider's own list: it must not outlive the collider, and SetPoints
  // changes what it points at.
  return {.kind = ShapeDesc::Kind::ConvexHull, .center = center(), .points = &points_};
}

void ConvexHullCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  Reflector::Json list = Reflector::Json::array();
  // Each point becomes an array of three numbers: (1, 2, 3) is written as [1,2,3].
  for (const Vec3& p : points_) list.push_back({p.x, p.y, p.z});
  r.Value("points", list);
}

// Walks the whole subtree depth first and sets each collider's own flag, so colliders that were
// switched off individually come back on with the rest. A null `obj` is ignored.
void SetCollidersEnabled(GameObject* obj, bool enabled) {
  if (!obj) return;
  for (auto& c : obj->components())
    if (auto* collider = ComponentAs<Collider>(c.get())) collider->SetEnabled(enabled);
  for (size_t i = 0; i < obj->childCount(); ++i) SetCollidersEnabled(obj->GetChild(i), enabled);
}

}  // namespace tov
