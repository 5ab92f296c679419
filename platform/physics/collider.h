#pragma once
// Colliders: the shapes an object has for physics. A collider is in the world while it is
// enabled and its object is active. Without a rigid body on its object it follows the
// object's transform (moved by code or tweens); with one it moves with the body. A trigger
// has no contact response: it reports the colliders it overlaps (see physics_world.h).
// The object's scale applies to every shape.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

class PhysicsWorld;
class Rigidbody;

/// A collider's shape in its object's local space, before the object's scale.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Cylinder, ConvexHull };
  Kind kind = Kind::Box;
  Vec3 center{};
  Vec3 size{1, 1, 1};   // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 2.0f;  // capsule: end to end, caps included; cylinder: full height
  int direction = 1;    // capsule and cylinder axis: 0 = x, 1 = y, 2 = z
  const std::vector<Vec3>* points = nullptr;  // convex hull
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  /// The live rigid body on this collider's object, or nullptr.
  Rigidbody* attachedRigidbody() const;

  virtual ShapeDesc Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 protected:
  Collider(bool isTrigger, Vec3 center) : isTrigger_(isTrigger), center_(center) {}
  // A copy has the same settings and is not in any world.
  Collider(const Collider& other);
  ~Collider() override;
  /// Call when a shape parameter changed: the world rebuilds the shape before its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_;
  Vec3 center_;
  PhysicsWorld* world_ = nullptr;  // set while the collider is in a world
};

struct BoxColliderDef {
  Vec3 size{1, 1, 1};
  Vec3 center{};
  bool isTrigger = false;
};

class BoxCollider : public Collider {
  TOV_COMPONENT(BoxCollider)
  explicit BoxCollider(const BoxColliderDef& def = {});
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  ShapeDesc Describe() const override;
  void Reflect(Reflector& r) override;

 private:
  Vec3 size_;
};

struct SphereColliderDef {
  float radius = 0.5f;
  Vec3 center{};
  bool isTrigger = false;
};

/// Under a non-uniform scale the sphere takes the largest scale component.
class SphereCollider : public Collider {
  TOV_COMPONENT(SphereCollider)
  explicit SphereCollider(const SphereColliderDef& def = {});
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDesc Describe() const override;
  void Reflect(Reflector& r) override;

 private:
  float radius_;
};

/// A round shape along one local axis: what capsules and cylinders share.
struct AxialColliderDef {
  float radius = 0.5f;
  float height = 2.0f;  // capsule: end to end, caps included; cylinder: full height
  int direction = 1;    // 0 = x, 1 = y, 2 = z
  Vec3 center{};
  bool isTrigger = false;
};

class AxialCollider : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);
  ShapeDesc Describe() const override;
  void Reflect(Reflector& r) override;

 protected:
  AxialCollider(ShapeDesc::Kind kind, const AxialColliderDef& def);
  AxialCollider(const AxialCollider&) = default;

 private:
  ShapeDesc::Kind kind_;
  float radius_;
  float height_;
  int direction_;
};

using CapsuleColliderDef = AxialColliderDef;
using CylinderColliderDef = AxialColliderDef;

class CapsuleCollider : public AxialCollider {
  TOV_COMPONENT(CapsuleCollider)
  explicit CapsuleCollider(const CapsuleColliderDef& def = {}) : AxialCollider(ShapeDesc::Kind::Capsule, def) {}
};

class CylinderCollider : public AxialCollider {
  TOV_COMPONENT(CylinderCollider)
  explicit CylinderCollider(const CylinderColliderDef& def = {}) : AxialCollider(ShapeDesc::Kind::Cylinder, def) {}
};

struct ConvexHullColliderDef {
  std::vector<Vec3> points;
  Vec3 center{};
  bool isTrigger = false;
};

/// The convex hull of a point list. Colliders with equal points under an equal scale share
/// one shape in the world, so a heap of copies of one object kind costs one shape.
class ConvexHullCollider : public Collider {
  TOV_COMPONENT(ConvexHullCollider)
  explicit ConvexHullCollider(ConvexHullColliderDef def = {});
  const std::vector<Vec3>& points() const { return points_; }
  void SetPoints(std::vector<Vec3> points);
  ShapeDesc Describe() const override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<Vec3> points_;
};

/// A mesh collider is the convex hull of the mesh's vertices (bodies need convex shapes).
class MeshCollider : public ConvexHullCollider {
  TOV_COMPONENT(MeshCollider)
  explicit MeshCollider(ConvexHullColliderDef def = {}) : ConvexHullCollider(std::move(def)) {}
};

/// Enables or disables every collider of `obj` and of its children (nothing of a disabled
/// object reaches a trigger or a ray).
void SetCollidersEnabled(GameObject* obj, bool enabled);

}  // namespace tov
