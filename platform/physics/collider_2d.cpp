/*
 * Finds overlapping pairs of 2D colliders on each physics step and reports the pairs that have
 * come apart. Enabled colliders register with the Physics2D module, which calls Overlap on pairs
 * with at least one trigger. Shape turns a collider into a world-space box or circle, using
 * Placement for the object's position, rotation and scale. Shapes are worked out afresh for each
 * test, so moving an object needs no notice.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/reflect_json.h"

namespace tov {
namespace {

float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// A quarter turn counter-clockwise: (1, 0) becomes (0, 1). It gives a box's y axis from its x
// axis.
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger_(other.isTrigger_), offset_(other.offset_) {}

Collider2D::~Collider2D() {
  if (world_) world_->Remove(this);
}

void Collider2D::OnEnable() {
  if (!world_) Engine::Current().Module<Physics2D>().Add(this);
}

void Collider2D::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider2D::Reflect(Reflector& r) {
  r.Field("enabled", enabled());
  r.Field("isTrigger", isTrigger_);
  r.Value("offset", Reflector::Json::array({offset_.x, offset_.y}));
}

// Flattens the object's transform onto the xy plane. `scale` comes out without signs, while the
// offset keeps them: offset (1, 0) under scale (-2, 1) without rotation puts the centre 2 to the
// left, with scale (2, 1).
void Collider2D::Placement(Vec2& center, Vec2& axisX, Vec2& scale) const {
  const GameObject& o = *gameObject();
  Vec3 p = o.position();
  Vec3 x = o.rotation().Rotate({1, 0, 0});
  float len = std::sqrt(x.x * x.x + x.y * x.y);
  // An x axis turned to point along z has no length left in the plane; the fallback avoids
  // dividing by zero.
  axisX = len > 1e-6f ? Vec2{x.x / len, x.y / len} : Vec2{1, 0};
  Vec3 s = o.lossyScale();
  scale = {std::fabs(s.x), std::fabs(s.y)};
  Vec2 off{offset_.x * s.x, offset_.y * s.y};
  center = Vec2{p.x, p.y} + axisX * off.x + Perp(axisX) * off.y;
}

Collider2D::WorldShape BoxCollider2D::Shape() const {
  WorldShape w;
  Vec2 scale;
  Placement(w.center, w.axisX, scale);
  w.half = {std::fabs(size_.x) * 0.5f * scale.x, std::fabs(size_.y) * 0.5f * scale.y};
  return w;
}

void BoxCollider2D::Reflect(Reflector& r) {
  Collider2D::Reflect(r);
  r.Value("size", Reflector::Json::array({size_.x, size_.y}));
}

Collider2D::WorldShape CircleCollider2D::Shape() const {
  WorldShape w;
  Vec2 scale;
  Placement(w.center, w.axisX, scale);
  // A circle stays a circle under uneven scale by taking the larger one: radius 0.5 under (2, 3)
  // gives 1.5.
  w.radius = std::fabs(radius_) * std::max(scale.x, scale.y);
  w.circle = true;
  return w;
}

void CircleCollider2D::Reflect(Reflector& r) {
  Collider2D::Reflect(r);
  r.Field("radius", radius_);
}

// Shapes that merely touch do not overlap: circles of radius 1 and 2 at distance 3 compare 9 < 9,
// which is false.
bool Collider2D::Overlap(const Collider2D& a, const Collider2D& b) {
  WorldShape sa = a.Shape(), sb = b.Shape();
  if (sa.circle && sb.circle) {
    Vec2 d = sb.center - sa.center;
    float r = sa.radius + sb.radius;
    return Dot2(d, d) < r * r;
  }
  if (sa.circle || sb.circle) {
    const WorldShape& box = sa.circle ? sb : sa;
    const WorldShape& circle = sa.circle ? sa : sb;
    Vec2 d = circle.center - box.center;
    // The circle's centre in the box's own axes, where the box is upright and clamping finds its
    // nearest point.
    Vec2 local{Dot2(d, box.axisX), Dot2(d, Perp(box.axisX))};
    Vec2 nearest{std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y)};
    // For half sizes (2, 1) and a centre at (5, 0) the nearest point is (2, 0) and the gap 3. A
    // centre inside the box gives a gap of 0.
    Vec2 gap = local - nearest;
    return Dot2(gap, gap) < circle.radius * circle.radius;
  }
  // Two boxes: separated when some box axis separates their projections.
  Vec2 d = sb.center - sa.center;
  const Vec2 axes[4] = {sa.axisX, Perp(sa.axisX), sb.axisX, Perp(sb.axisX)};
  for (Vec2 axis : axes) {
    // How far the box reaches from its centre along `axis`: half sizes (1, 1) turned by 45 degrees
    // reach about 1.41.
    float ra = sa.half.x * std::fabs(Dot2(sa.axisX, axis)) + sa.half.y * std::fabs(Dot2(Perp(sa.axisX), axis));
    float rb = sb.half.x * std::fabs(Dot2(sb.axisX, axis)) + sb.half.y * std::fabs(Dot2(Perp(sb.axisX), axis));
    if (std::fabs(Dot2(d, axis)) >= ra + rb) return false;
  }
  return true;
}

Physics2D::~Physics2D() {
  // Colliders may outlive the module; without this their destructors would call Remove on a dead
  // one.
  for (Collider2D* c : colliders_) c->world_ = nullptr;
}

void Physics2D::Add(Collider2D* c) {
  c->world_ = this;
  colliders_.push_back(c);
}

// Pairs already in overlapping_ stay there; the next step drops them without a report because
// world_ is null.
void Physics2D::Remove(Collider2D* c) {
  c->world_ = nullptr;
  std::erase(colliders_, c);
}

void Physics2D::OnPhysicsStep(float) {
  now_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    for (size_t j = i + 1; j < colliders_.size(); ++j) {
      Collider2D* a = colliders_[i];
      Collider2D* b = colliders_[j];
      if (!a->isTrigger() && !b->isTrigger()) continue;
      // The trigger goes first; of two triggers, the older one.
      if (!a->isTrigger() || (b->isTrigger() && b->InstanceId() < a->InstanceId())) std::swap(a, b);
      // The order chosen above, not the place in colliders_, decides which id comes first, so a
      // lasting overlap keeps the same key from step to step.
      if (Collider2D::Overlap(*a, *b)) now_.push_back({a->InstanceId(), b->InstanceId(), a, b});
    }
  }
  std::sort(now_.begin(), now_.end());

  exits_.clear();
  // Both lists must be sorted; overlapping_ is the previous step's now_. With pairs 1-2 and 1-3
  // before and 1-3 and 1-4 now, the exit is 1-2.
  std::set_difference(overlapping_.begin(), overlapping_.end(), now_.begin(), now_.end(), std::back_inserter(exits_));
  overlapping_.swap(now_);

  for (const Pair& p : exits_) {
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    // Colliders that left (disabled, deactivated, destroyed) get no report.
    if (!a || !b || !a->world_ || !b->world_) continue;
    // Tells both sides. A callback may destroy either collider, so the handles are asked again
    // before each call instead of using the raw pointers above.
    for (auto [self, other] : {std::pair{p.a, p.b}, std::pair{p.b, p.a}}) {
      if (!self || !other) break;
      receivers_.clear();
      // Handles are copied first, since a callback may add or remove components while the list is
      // being walked.
      for (auto& c : self->gameObject()->components()) receivers_.emplace_back(c.get());
      for (auto& r : receivers_)
        if (Component* c = r.get(); c && other) c->OnTriggerExit2D(*other);
    }
  }
  exits_.clear();
}

}  // namespace tov
