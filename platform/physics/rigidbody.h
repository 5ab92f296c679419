#pragma once
// A rigid body puts its object under physics: the non-trigger colliders of the same object
// are its shape, and after every physics step the body's pose is written to the object's
// world position and rotation. A kinematic body is moved by its transform only, but counts
// as a body for trigger reports. Bodies may be added and taken off at run time.
// A body takes the colliders of its own object only; colliders on child objects stay
// separate colliders that follow their transforms (so give a body's object its colliders).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

class PhysicsWorld;
namespace physics_detail {
struct ObjectRec;
struct WorldImpl;
}

struct RigidbodyDef {
  float mass = 1.0f;
  float drag = 0.0f;          // linear, per second (Unity's meaning)
  float angularDrag = 0.05f;  // per second
  bool useGravity = true;
  bool isKinematic = false;
  bool sleepingAllowed = true;
};

class Rigidbody : public Component {
  TOV_COMPONENT(Rigidbody)
  explicit Rigidbody(const RigidbodyDef& def = {}) : def_(def) {}
  // A copy has the same settings and velocities and is not in any world.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// The live rigid body of `obj` (one taken off with RemoveFrom does not count), or nullptr.
  static Rigidbody* Of(const GameObject* obj);
  /// The live body of `obj`; when it has none, a new one made from `def`.
  static Rigidbody* AddTo(GameObject* obj, const RigidbodyDef& def = {});
  /// Takes the body off `obj` at once: from now on Of(obj) is nullptr, no trigger report
  /// counts it and its colliders follow the transform from the next step. The component
  /// itself is deleted at the end of the frame. Safe inside trigger reports. Returns false
  /// when `obj` had no live body.
  static bool RemoveFrom(GameObject* obj);
  /// True once RemoveFrom took this body off.
  bool removed() const { return removed_; }

  float mass() const { return def_.mass; }
  void SetMass(float mass);
  float drag() const { return def_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return def_.useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return def_.isKinematic; }
  void SetKinematic(bool kinematic);
  bool sleepingAllowed() const { return def_.sleepingAllowed; }
  void SetSleepingAllowed(bool allowed);

  /// World units per second, world axes.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  /// Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  /// A continuous force in world axes (newtons), like Unity's ForceMode.Force: it acts
  /// during the next physics step and is then used up. Calls add up. Wakes the body.
  void AddForce(Vec3 force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  void SettingsChanged();

  RigidbodyDef def_;
  Vec3 velocity_{};         // kept while the body is not built in the world
  Vec3 angularVelocity_{};
  Vec3 pendingForce_{};
  bool removed_ = false;
  PhysicsWorld* world_ = nullptr;  // set while the body is in a world
  physics_detail::ObjectRec* rec_ = nullptr;  // the world's record while the body is built
};

}  // namespace tov
