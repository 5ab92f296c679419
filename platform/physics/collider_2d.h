#pragma once
// 2D trigger areas on objects laid out in x/y (user-interface objects or world objects seen
// face on). Checked once per physics step with plain overlap math, no Bullet. A pair in
// which at least one collider is a trigger is tracked; when a pair that overlapped stops
// overlapping, both objects' components get OnTriggerExit2D with the other collider.
// A collider that is disabled, deactivated or destroyed just stops being tracked.
// The shapes use the object's world x/y position, its rotation about z and its x/y scale.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_module.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tov {

class Physics2D;

class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { isTrigger_ = trigger; }
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  /// True when the two colliders' shapes overlap now (touching edges do not count).
  static bool Overlap(const Collider2D& a, const Collider2D& b);

 protected:
  Collider2D(bool isTrigger, Vec2 offset) : isTrigger_(isTrigger), offset_(offset) {}
  // A copy has the same settings and is not tracked.
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  /// The shape in world x/y: a box (half extents, rotation) or a circle (radius).
  struct WorldShape {
    Vec2 center;
    Vec2 axisX;  // unit; the box's local x axis
    Vec2 half;   // box half extents; zero for a circle
    float radius = 0;
    bool circle = false;
  };
  virtual WorldShape Shape() const = 0;
  /// Centre, rotation and scale of the object, for Shape().
  void Placement(Vec2& center, Vec2& axisX, Vec2& scale) const;

 private:
  friend class Physics2D;
  bool isTrigger_;
  Vec2 offset_;
  Physics2D* world_ = nullptr;
};

struct BoxCollider2DDef {
  Vec2 size{1, 1};
  Vec2 offset{};
  bool isTrigger = false;
};

class BoxCollider2D : public Collider2D {
  TOV_COMPONENT(BoxCollider2D)
  explicit BoxCollider2D(const BoxCollider2DDef& def = {})
      : Collider2D(def.isTrigger, def.offset), size_(def.size) {}
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  void Reflect(Reflector& r) override;

 protected:
  WorldShape Shape() const override;

 private:
  Vec2 size_;
};

struct CircleCollider2DDef {
  float radius = 0.5f;
  Vec2 offset{};
  bool isTrigger = false;
};

/// Under a non-uniform scale the circle takes the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
  TOV_COMPONENT(CircleCollider2D)
  explicit CircleCollider2D(const CircleCollider2DDef& def = {})
      : Collider2D(def.isTrigger, def.offset), radius_(def.radius) {}
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  void Reflect(Reflector& r) override;

 protected:
  WorldShape Shape() const override;

 private:
  float radius_;
};

/// The engine module that checks the 2D colliders after each physics step. Created on
/// first use by the colliders themselves.
class Physics2D : public EngineModule {
 public:
  explicit Physics2D(Engine&) {}
  ~Physics2D() override;

  void OnPhysicsStep(float dt) override;
  /// Colliders tracked now, in creation order.
  size_t ColliderCount() const { return colliders_.size(); }

 private:
  friend class Collider2D;
  struct Pair {
    uint64_t first, second;  // creation order; first is a trigger
    Ref<Collider2D> a, b;
    bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
  };
  void Add(Collider2D* c);
  void Remove(Collider2D* c);

  std::vector<Collider2D*> colliders_;
  std::vector<Pair> overlapping_;
  std::vector<Pair> now_;
  std::vector<Pair> exits_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace tov
