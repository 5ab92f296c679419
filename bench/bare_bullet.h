#pragma once
// Bullet alone, set up as the engine sets up its world (gravity, groups, friction, damping),
// for the runs that compare the engine with it. Kept apart from the engine's own code on
// purpose: the comparison is only fair if this side does no more than Bullet needs.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/pair_order.h"

namespace tov::bench {

// The engine's broadphase groups: dynamic bodies, static colliders, and all three kinds.
inline constexpr int kBareDynamic = 1, kBareStatic = 4, kBareAll = 7;
inline constexpr float kBareFriction = 0.6f;

class BareBulletWorld {
 public:
  BareBulletWorld() {
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(btVector3(0, -9.81f, 0));
  }
  ~BareBulletWorld() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& co : fixed_) world_.removeCollisionObject(co.get());
  }
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;

  /// A shape that lives as long as the world.
  template <class Shape, class... Args>
  Shape* MakeShape(Args&&... args) {
    auto shape = std::make_unique<Shape>(std::forward<Args>(args)...);
    Shape* raw = shape.get();
    shapes_.push_back(std::move(shape));
    return raw;
  }

  /// A static box (a wall, the floor) that only dynamic bodies touch.
  void AddStaticBox(btVector3 halfExtents, const btTransform& pose) {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(MakeShape<btBoxShape>(halfExtents));
    co->setWorldTransform(pose);
    co->setFriction(kBareFriction);
    co->setRestitution(0);
    co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    co->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(co.get(), kBareStatic, kBareDynamic);
    fixed_.push_back(std::move(co));
  }

  /// A dynamic body; `awake` keeps it from ever sleeping.
  btRigidBody* AddBody(btCollisionShape* shape, float mass, const btTransform& pose, float linearDamping,
                       float angularDamping, bool awake) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = kBareFriction;
    info.m_restitution = 0;
    info.m_linearDamping = linearDamping;
    info.m_angularDamping = angularDamping;
    auto rb = std::make_unique<btRigidBody>(info);
    if (awake) rb->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(rb.get(), kBareDynamic, kBareAll);
    bodies_.push_back(std::move(rb));
    return bodies_.back().get();
  }

  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }
  const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }
  int AwakeCount() const {
    int n = 0;
    for (const auto& b : bodies_) n += b->isActive() ? 1 : 0;
    return n;
  }

 private:
  btDefaultCollisionConfiguration config_;
  // The engine's pair order (platform/physics/pair_order.h): without it the two runs would
  // solve contacts in different orders and end in different poses.
  physics_detail::OrderedPairCache pairs_;
  physics_detail::OrderedDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_{&pairs_};
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> fixed_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

inline btTransform BarePose(Vec3 p, const Quat& q) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

/// Bullet's per-second damping for a per-step drag over steps of `dt`, as the engine converts it.
inline float BareDamping(float drag, float dt) {
  if (drag <= 0) return 0;
  double perStep = 1.0 / (1.0 + static_cast<double>(dt) * drag);
  return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace tov::bench
