#pragma once
// The 3D physics world of an engine, over Bullet. Created on first use through
// `engine.Module<PhysicsWorld>()`; colliders and rigid bodies join it by themselves.
//
// Each physics step (0.02 s of game time) does, in this order:
//   1. apply the bodies and colliders added, removed or changed since the last step;
//   2. push the transforms changed by code or tweens (TransformVersion) into the world;
//   3. one Bullet step, no sub-steps;
//   4. write the poses of moving bodies back to their objects;
//   5. find the trigger overlaps and deliver enter / stay / exit reports.
// Nothing changes the Bullet world while it steps or while reports are delivered: hooks
// may add or remove bodies, disable colliders and destroy objects; that takes effect for
// the reports at once and for the simulation at the next step.
//
// Trigger rule: a trigger reports an overlapping collider when at least one of the two
// objects has a rigid body (a kinematic one counts). Triggers report colliders, not other
// triggers. Enter comes in the first step of an overlap, stay in every later step, exit in
// the first step without it, also when the rule stops holding because a body was taken off.
// A collider that is disabled, deactivated or destroyed just stops being reported: no
// exit. Reports go, per step, in the order (trigger's creation, other collider's creation)
// to every component of both objects: the trigger's object gets the other collider, the
// other object gets the trigger.
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/engine_module.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tov {

namespace physics_detail {
struct WorldImpl;
}

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// What a ray cast hit. The references test false once their targets are destroyed.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<GameObject> gameObject;
  Ref<Rigidbody> rigidbody;  // the live body of the hit object, if any
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.0f;
};

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  /// The closest non-trigger collider along the ray within `maxDistance` whose object's
  /// current layer is in `layerMask` (bit 1 << layer). A zero direction hits nothing.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               uint32_t layerMask = kAllLayers);

  /// Dynamic bodies built in the world, and those of them that are not asleep.
  size_t BodyCount() const;
  size_t AwakeBodyCount() const;

  void OnPhysicsStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  /// Marks the object of `c` for a rebuild before the next step.
  void Changed(Component* c);

  std::unique_ptr<physics_detail::WorldImpl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

/// Unity-style facade over the current engine's world, for game code.
struct Physics {
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                      uint32_t layerMask = kAllLayers);
  static Vec3 gravity();
  static void SetGravity(Vec3 g);
};

}  // namespace tov
