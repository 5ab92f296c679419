/*
 * Links the component to a Bullet body that exists only while rec_ is set. While rec_ is null,
 * velocities and forces wait in the component's own fields; WorldImpl::Build copies them into the
 * new body, and PhysicsWorld::RemoveBody copies the velocities back out. Drag, velocity and force
 * go straight to a built body, while mass, gravity use, kinematic state and sleeping permission
 * mark the object for a rebuild at the next flush.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/physics/world_internal.h"

namespace tov {

using physics_detail::FromBt;
using physics_detail::ToBt;

// Reads the source through its getters, because the velocity fields of a built dynamic body can be
// out of date. A pending force is not copied.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      def_(other.def_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      removed_(other.removed_) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(this);
}

Rigidbody* Rigidbody::Of(const GameObject* obj) {
  if (!obj) return nullptr;
  for (auto& c : obj->components())
    if (auto* b = ComponentAs<Rigidbody>(c.get()); b && !b->removed_) return b;
  return nullptr;
}

Rigidbody* Rigidbody::AddTo(GameObject* obj, const RigidbodyDef& def) {
  if (Rigidbody* b = Of(obj)) return b;
  return obj->AddComponent<Rigidbody>(def);
}

bool Rigidbody::RemoveFrom(GameObject* obj) {
  Rigidbody* b = Of(obj);
  if (!b) return false;
  // Set before anything else so that Of() skips this body while the component is still in the
  // object's list.
  b->removed_ = true;
  // This clears world_, so the later OnDisable or destructor does not take the body out a second
  // time.
  if (b->world_) b->world_->RemoveBody(b);
  Engine::Current().Destroy(b);
  return true;
}

void Rigidbody::OnEnable() {
  if (removed_) {
    // A copy of a body that was taken off: it never joins a world.
    Engine::Current().Destroy(this);
    return;
  }
  if (!world_) Engine::Current().Module<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::SettingsChanged() {
  if (world_) world_->Changed(this);
}

void Rigidbody::SetMass(float mass) {
  def_.mass = mass;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  def_.drag = drag;
  // Bullet sets both dampings in one call, so the other one is read back and passed unchanged.
  if (rec_) rec_->rigid->setDamping(physics_detail::DragToDamping(drag, Engine::kFixedStep),
                                     rec_->rigid->getAngularDamping());
}

void Rigidbody::SetAngularDrag(float drag) {
  def_.angularDrag = drag;
  if (rec_) rec_->rigid->setDamping(rec_->rigid->getLinearDamping(),
                                     physics_detail::DragToDamping(drag, Engine::kFixedStep));
}

void Rigidbody::SetUseGravity(bool use) {
  if (def_.useGravity == use) return;
  def_.useGravity = use;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (def_.isKinematic == kinematic) return;
  def_.isKinematic = kinematic;
  SettingsChanged();
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
  if (def_.sleepingAllowed == allowed) return;
  def_.sleepingAllowed = allowed;
  SettingsChanged();
}

Vec3 Rigidbody::velocity() const {
  return rec_ && !def_.isKinematic ? FromBt(rec_->rigid->getLinearVelocity()) : velocity_;
}

Vec3 Rigidbody::angularVelocity() const {
  return rec_ && !def_.isKinematic ? FromBt(rec_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  // Stored even when a body is built: velocity() returns this field for a kinematic body, and
  // Build starts a new body from it.
  velocity_ = v;
  if (!rec_ || def_.isKinematic) return;
  btRigidBody& rb = *rec_->rigid;
  // Setting the same velocity (zero on a resting body) must not keep it awake.
  if (FromBt(rb.getLinearVelocity()) == v) return;
  rb.setLinearVelocity(ToBt(v));
  rb.activate();
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (!rec_ || def_.isKinematic) return;
  btRigidBody& rb = *rec_->rigid;
  if (FromBt(rb.getAngularVelocity()) == w) return;
  rb.setAngularVelocity(ToBt(w));
  rb.activate();
}

void Rigidbody::AddForce(Vec3 force) {
  if (def_.isKinematic) return;
  if (!rec_) {
    // Build applies the sum once to a dynamic body and then clears it, so forces added before the
    // first step are not lost.
    pendingForce_ += force;
    return;
  }
  rec_->rigid->applyCentralForce(ToBt(force));
  rec_->rigid->activate();
}

bool Rigidbody::IsSleeping() const { return rec_ && !rec_->rigid->isActive(); }

void Rigidbody::WakeUp() {
  if (rec_) rec_->rigid->activate(true);
}

void Rigidbody::Reflect(Reflector& r) {
  r.Field("mass", def_.mass);
  r.Field("drag", def_.drag);
  r.Field("angularDrag", def_.angularDrag);
  r.Field("useGravity", def_.useGravity);
  r.Field("isKinematic", def_.isKinematic);
  r.Field("sleepingAllowed", def_.sleepingAllowed);
  r.Field("velocity", velocity());
  r.Field("angularVelocity", angularVelocity());
  r.Field("isSleeping", IsSleeping());
}

}  // namespace tov
