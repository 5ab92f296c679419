// Building objects into the Bullet world and keeping their poses in step with the scene.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/physics/world_internal.h"

namespace tov::physics_detail {
namespace {

// Shapes need positive sizes, so a mirrored axis of -2 counts as 2 and a flat axis of 0 becomes
// kMinScale.
Vec3 SafeScale(Vec3 s) {
  auto f = [](float v) { return std::max(std::fabs(v), kMinScale); };
  return {f(s.x), f(s.y), f(s.z)};
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds the raw bytes of a value, so T must be trivially copyable and free of padding; otherwise
// equal values could give different keys.
template <class T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A description that cannot make a shape, or an empty text when it can.
std::string Problem(const ShapeDesc& d) {
  if (!Finite(d.center)) return "centre is not finite";
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      // The finite test is needed besides the sign tests: NaN <= 0 is false, so a NaN size would
      // pass them.
      if (!Finite(d.size) || d.size.x <= 0 || d.size.y <= 0 || d.size.z <= 0) return "size must be positive";
      break;
    case ShapeDesc::Kind::Sphere:
      if (!std::isfinite(d.radius) || d.radius <= 0) return "radius must be positive";
      break;
    case ShapeDesc::Kind::Capsule:
    case ShapeDesc::Kind::Cylinder:
      if (!std::isfinite(d.radius) || d.radius <= 0) return "radius must be positive";
      if (!std::isfinite(d.height) || d.height <= 0) return "height must be positive";
      if (d.direction < 0 || d.direction > 2) return "direction must be 0, 1 or 2";
      break;
    case ShapeDesc::Kind::ConvexHull:
      if (!d.points || d.points->empty()) return "no points";
      for (const Vec3& p : *d.points)
        if (!Finite(p)) return "a point is not finite";
      break;
  }
  return {};
}

// Expects a description that passed Problem() and a scale from SafeScale(). The centre is not
// applied here; Build places the shape by its offset.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, Vec3 s) {
  const float axis[3] = {s.x, s.y, s.z};
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      btVector3 half(d.size.x * 0.5f * s.x, d.size.y * 0.5f * s.y, d.size.z * 0.5f * s.z);
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet rounds box edges by its margin; keep the margin inside very small boxes.
      float smallest = std::min({half.x(), half.y(), half.z()});
      if (smallest < 4 * box->getMargin()) box->setMargin(smallest * 0.25f);
      return box;
    }
    case ShapeDesc::Kind::Sphere:
      // A sphere stays round by taking the largest scale: radius 0.5 under (1, 2, 1) gives 1.
      return std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
    case ShapeDesc::Kind::Capsule: {
      int a = d.direction;
      // The radius takes the larger scale of the two axes across the capsule. Bullet's height
      // leaves out the round caps, so they are subtracted. With direction 1, radius 0.5, height 2
      // and scale (1, 2, 3), the radius is 1.5 and the middle is 4 - 3 = 1. A capsule shorter than
      // its diameter gets a middle of 0 and is a sphere.
      float radius = d.radius * std::max(axis[(a + 1) % 3], axis[(a + 2) % 3]);
      float middle = std::max(0.0f, d.height * axis[a] - 2 * radius);
      if (a == 0) return std::make_unique<btCapsuleShapeX>(radius, middle);
      if (a == 2) return std::make_unique<btCapsuleShapeZ>(radius, middle);
      return std::make_unique<btCapsuleShape>(radius, middle);
    }
    case ShapeDesc::Kind::Cylinder: {
      int a = d.direction;
      // All three axes first get the scaled radius, then the long axis is overwritten: direction
      // 0, radius 0.5, height 4 and scale (1, 2, 3) give half extents (2, 1, 1.5).
      btVector3 half(d.radius * s.x, d.radius * s.y, d.radius * s.z);
      half[a] = d.height * 0.5f * axis[a];
      if (a == 0) return std::make_unique<btCylinderShapeX>(half);
      if (a == 2) return std::make_unique<btCylinderShapeZ>(half);
      return std::make_unique<btCylinderShape>(half);
    }
    case ShapeDesc::Kind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the hull's bounding box for each point; setLocalScaling works it
      // out once, so it has to come after the points are in.
      for (const Vec3& p : *d.points) hull->addPoint(ToBt(p), false);
      hull->optimizeConvexHull();
      hull->setLocalScaling(ToBt(s));
      return hull;
    }
  }
  return nullptr;
}

}  // namespace

// Solves (1 - damping)^dt = 1 / (1 + dt * drag) for the damping, so the result fits only the dt it
// was made for, which must be above zero. For drag 1 and dt 0.02, the step factor is 1 / 1.02 =
// 0.980, its 50th power is about 0.372, and the damping is about 0.628.
float DragToDamping(float drag, float dt) {
  // Unity scales velocity by 1 / (1 + dt * drag) per step; Bullet by (1 - damping)^dt.
  if (drag <= 0) return 0.0f;
  double perStep = 1.0 / (1.0 + static_cast<double>(dt) * drag);
  return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// Returns one shared shape for equal descriptions and scales, or null when the description is
// unusable. The cache holds weak pointers only, so the caller must keep the result for as long as
// a Bullet object uses it. A returned shape must not be changed, since other objects may share it.
std::shared_ptr<btCollisionShape> ShapeCache::Get(const ShapeDesc& d, Vec3 scale, const GameObject& owner) {
  if (std::string problem = Problem(d); !problem.empty()) {
    Log::Write("physics: collider on \"" + owner.HierarchyPath() + "\" left out: " + problem);
    return nullptr;
  }
  std::string key;
  // The kind comes first so that equal bytes from different kinds cannot match. The centre is left
  // out, which lets colliders that differ only in their centre share a shape.
  Append(key, d.kind);
  Append(key, scale);
  switch (d.kind) {
    case ShapeDesc::Kind::Box: Append(key, d.size); break;
    case ShapeDesc::Kind::Sphere: Append(key, d.radius); break;
    case ShapeDesc::Kind::Capsule:
    case ShapeDesc::Kind::Cylinder:
      Append(key, d.radius);
      Append(key, d.height);
      Append(key, d.direction);
      break;
    case ShapeDesc::Kind::ConvexHull:
      key.append(reinterpret_cast<const char*>(d.points->data()), d.points->size() * sizeof(Vec3));
      break;
  }
  std::weak_ptr<btCollisionShape>& slot = shapes_[key];
  // A new slot and one whose shape has died both fail to lock, and both are filled below.
  if (auto shared = slot.lock()) return shared;
  std::shared_ptr<btCollisionShape> made = MakeShape(d, scale);
  slot = made;
  if (++insertsSinceSweep_ >= 256) {
    insertsSinceSweep_ = 0;
    // Dead entries are swept once per 256 shapes made, which bounds the leftover keys without a
    // walk on every call. The new entry survives because `made` still owns its shape.
    std::erase_if(shapes_, [](auto& entry) { return entry.second.expired(); });
  }
  return made;
}

void WorldImpl::Flush() {
  if (dirty.empty()) return;
  std::vector<ObjectRec*> batch;
  // Works on a swapped-out list, so that a record marked during the rebuilds goes into a fresh
  // list instead of the one being walked.
  batch.swap(dirty);
  for (ObjectRec* r : batch) {
    r->dirty = false;
    Rebuild(*r);
    // Erased only after Rebuild, whose Unbuild has already taken the record out of `built` and
    // `dynamics`; no pointer to it stays there.
    if (r->bodies.empty() && r->colliders.empty()) recs.erase(r->id);
  }
  RefreshTriggerList();
}

void WorldImpl::RefreshTriggerList() {
  if (triggersChanged) {
    triggersChanged = false;
    triggerList.clear();
    // The entries hold a record and an index into its triggers, so they go stale when that record
    // is rebuilt. Build and Unbuild set triggersChanged for this, and both Flush and SyncIn
    // refresh the list after their rebuilds.
    for (ObjectRec* r : built)
      for (size_t i = 0; i < r->triggers.size(); ++i) triggerList.push_back({r->triggers[i].order, r, i});
    std::sort(triggerList.begin(), triggerList.end(),
              [](const TriggerRef& a, const TriggerRef& b) { return a.order < b.order; });
  }
}

void WorldImpl::Rebuild(ObjectRec& r) {
  // A body that stays keeps its motion across the rebuild.
  bool keep = r.rigid && r.body;
  btVector3 v(0, 0, 0), w(0, 0, 0), force(0, 0, 0), torque(0, 0, 0);
  bool sleeping = false;
  if (keep) {
    v = r.rigid->getLinearVelocity();
    w = r.rigid->getAngularVelocity();
    force = r.rigid->getTotalForce();
    torque = r.rigid->getTotalTorque();
    sleeping = !r.rigid->isActive();
  }
  // Unbuild clears r.body, so the body is remembered here. The comparison after Build keeps one
  // body's motion from passing to another that took its place.
  Rigidbody* kept = keep ? r.body : nullptr;
  Unbuild(r);
  if (r.bodies.empty() && r.colliders.empty()) return;
  Build(r);
  if (kept && r.body == kept && r.rigid && !r.rigid->isStaticOrKinematicObject()) {
    r.rigid->setLinearVelocity(v);
    r.rigid->setAngularVelocity(w);
    // Forces added since the last step live only in the old Bullet body and would be lost with it.
    r.rigid->applyCentralForce(force);
    r.rigid->applyTorque(torque);
    // Build makes a dynamic body awake; this puts a resting one back to sleep, so that changing a
    // setting does not wake it.
    if (sleeping && kept->sleepingAllowed()) r.rigid->setActivationState(ISLAND_SLEEPING);
  }
}

void WorldImpl::Unbuild(ObjectRec& r) {
  if (!r.built) return;
  if (!r.triggers.empty()) triggersChanged = true;
  if (r.rigid) {
    // Only objects added to the world have a broadphase handle. Triggers and kinematic bodies
    // without solid colliders are never added.
    if (r.rigid->getBroadphaseHandle()) world.removeRigidBody(r.rigid.get());
    if (r.body) r.body->rec_ = nullptr;
  }
  for (auto& co : r.own)
    if (co->getBroadphaseHandle()) world.removeCollisionObject(co.get());
  std::erase(built, &r);
  std::erase(dynamics, &r);
  // Bullet objects hold plain pointers to their shapes, so the body goes before its compound, and
  // the objects before the shared shapes. All of them have left the world by now.
  r.rigid.reset();
  r.compound.reset();
  r.own.clear();
  r.shapes.clear();
  r.solids.clear();
  r.triggers.clear();
  r.body = nullptr;
  r.built = false;
  r.awake = false;
  // An empty world starts over as a new one would: the next scene steps as if it were the
  // first, not after the history of the broadphase tree, its pair cursor and the solver seed.
  if (world.getNumCollisionObjects() == 0) {
    broadphase.resetPool(&dispatcher);
    solver.reset();
  }
}

// Expects an unbuilt record. Triggers and the solids of a bodiless object become collision objects
// of their own, while the solids of an object with a body are gathered into that body's single
// shape.
void WorldImpl::Build(ObjectRec& r) {
  GameObject& o = *r.obj;
  const Vec3 pos = o.position();
  const Quat rot = o.rotation();
  // The raw scale is kept for the comparison in Push and for the collider offsets, where its sign
  // matters; only the shapes take the safe scale.
  r.scale = o.lossyScale();
  r.version = o.TransformVersion();
  const Vec3 scale = SafeScale(r.scale);
  const btTransform pose = ToBt(pos, rot);
  // With several bodies on one object, the first in the list is built and the others wait until a
  // rebuild finds them in front.
  Rigidbody* body = r.bodies.empty() ? nullptr : r.bodies.front();

  auto ownObject = [&](btCollisionShape* shape, Vec3 offset, int flags) {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(shape);
    co->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(offset)));
    co->setFriction(kFriction);
    co->setRestitution(0);
    co->setCollisionFlags(flags);
    co->setUserPointer(&r);
    btCollisionObject* raw = co.get();
    r.own.push_back(std::move(co));
    return raw;
  };

  std::vector<std::pair<btCollisionShape*, Part>> solidShapes;
  for (Collider* c : r.colliders) {
    ShapeDesc d = c->Describe();
    std::shared_ptr<btCollisionShape> shape = shapes.Get(d, scale, o);
    if (!shape) continue;
    r.shapes.push_back(shape);
    Part part{c, c->InstanceId(), nullptr, -1, Scale(d.center, r.scale)};
    if (c->isTrigger()) {
      part.object = ownObject(shape.get(), part.offset, btCollisionObject::CF_STATIC_OBJECT |
                                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // The index is read before the push, so it equals the trigger's place in r.triggers. The
      // object is not added to the world, so its pose must be kept current by Push and SyncOut.
      part.object->setUserIndex(static_cast<int>(r.triggers.size()));
      r.triggers.push_back(part);
      triggersChanged = true;
    } else if (body) {
      // Held back until all colliders are known, because one solid is used directly and several
      // need a compound.
      solidShapes.emplace_back(shape.get(), part);
    } else {
      part.object = ownObject(shape.get(), part.offset, btCollisionObject::CF_STATIC_OBJECT);
      part.object->setUserIndex(static_cast<int>(r.solids.size()));
      part.object->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(part.object, kStaticGroup, kFixedMask);
      r.solids.push_back(part);
    }
  }

  if (body) {
    btCollisionShape* shape = &emptyShape;
    // Unbuild leaves the offset alone, so a value from an earlier build has to be cleared here.
    r.offset = {};
    if (solidShapes.size() == 1) {
      // One collider: the centre of mass sits at its centre.
      shape = solidShapes[0].first;
      r.offset = solidShapes[0].second.offset;
    } else if (solidShapes.size() > 1) {
      r.compound = std::make_unique<btCompoundShape>();
      for (size_t i = 0; i < solidShapes.size(); ++i) {
        // Matches the order of addChildShape, so Raycast can turn the child that was hit into its
        // collider. A single solid keeps -1, which Raycast accepts for any hit.
        solidShapes[i].second.child = static_cast<int>(i);
        r.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(solidShapes[i].second.offset)),
                                  solidShapes[i].first);
      }
      shape = r.compound.get();
    }
    const RigidbodyDef& def = body->def_;
    bool kinematic = def.isKinematic;
    float mass = kinematic ? 0.0f : def.mass;
    // Written as a negated test so that NaN is caught too. Bullet treats a mass of 0 as static, so
    // a dynamic body needs a small positive one.
    if (!kinematic && !(mass > 0)) {
      Log::Write("physics: rigid body on \"" + o.HierarchyPath() + "\" has mass " + std::to_string(mass) +
                 "; using 0.0001");
      mass = 1e-4f;
    }
    btVector3 inertia(0, 0, 0);
    if (!kinematic && shape != &emptyShape) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose * btTransform(btQuaternion::getIdentity(), ToBt(r.offset));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = DragToDamping(def.drag, stepDt);
    info.m_angularDamping = DragToDamping(def.angularDrag, stepDt);
    r.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *r.rigid;
    rb.setUserPointer(&r);
    rb.setUserIndex(-1);
    // The flags must be set before addRigidBody, which hands the world's gravity to dynamic bodies
    // that lack the disabling flag.
    if (kinematic) rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!def.useGravity) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic || !def.sleepingAllowed) rb.setActivationState(DISABLE_DEACTIVATION);
    int group = kinematic ? kKinematicGroup : kDynamicGroup;
    int mask = shape == &emptyShape ? 0 : kinematic ? kFixedMask : kDynamicMask;
    // A kinematic body with nothing solid only marks its object as carrying a body.
    if (!kinematic || shape != &emptyShape) world.addRigidBody(&rb, group, mask);
    if (!kinematic) {
      rb.setLinearVelocity(ToBt(body->velocity_));
      rb.setAngularVelocity(ToBt(body->angularVelocity_));
      if (body->pendingForce_ != Vec3{}) rb.applyCentralForce(ToBt(body->pendingForce_));
      dynamics.push_back(&r);
      r.awake = true;
    }
    // Also cleared for a kinematic body, so that an old force does not act if the body becomes
    // dynamic later.
    body->pendingForce_ = {};
    body->rec_ = &r;
    r.body = body;
    for (auto& [s, part] : solidShapes) {
      // Pointing the part at the body itself is how Push, CollectWorldObjects and Raycast tell it
      // from a collider with its own object.
      part.object = &rb;
      r.solids.push_back(part);
    }
  }
  built.push_back(&r);
  r.built = true;
}

// Pushes only objects whose transform version differs from the recorded one. SyncOut records the
// version after its own writes, so simulated motion does not come back here as a teleport.
void WorldImpl::SyncIn() {
  for (ObjectRec* r : built) {
    uint64_t v = r->obj->TransformVersion();
    if (v != r->version) Push(*r, v);
  }
  if (rebuildLater.empty()) return;
  // Done after the loop because Rebuild removes from and appends to `built`, which would break the
  // walk over it.
  for (ObjectRec* r : rebuildLater) Rebuild(*r);
  rebuildLater.clear();
  RefreshTriggerList();
}

void WorldImpl::Push(ObjectRec& r, uint64_t version) {
  GameObject& o = *r.obj;
  if (o.lossyScale() != r.scale) {
    // Shapes carry the scale: rebuild after the walk over `built`.
    r.version = version;
    rebuildLater.push_back(&r);
    return;
  }
  r.version = version;
  const btTransform pose = ToBt(o.position(), o.rotation());
  auto at = [&](Vec3 offset) { return pose * btTransform(btQuaternion::getIdentity(), ToBt(offset)); };
  if (r.rigid) {
    btRigidBody& rb = *r.rigid;
    rb.setWorldTransform(at(r.offset));
    // A kinematic body gets its velocity from the move; a dynamic one is teleported.
    if (!rb.isKinematicObject()) {
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
      rb.activate(true);
    }
    if (rb.getBroadphaseHandle()) world.updateSingleAabb(&rb);
  }
  for (Part& p : r.solids) {
    if (p.object == r.rigid.get()) continue;
    p.object->setWorldTransform(at(p.offset));
    // The world does not refresh the boxes of inactive objects, and these colliders are set to
    // sleeping, so their boxes would stay at the old place.
    world.updateSingleAabb(p.object);
    WakeAround(*p.object);
  }
  for (Part& p : r.triggers) p.object->setWorldTransform(at(p.offset));
}

namespace {
// Wakes the sleeping dynamic bodies whose boxes meet a moved bodiless collider: Bullet
// would let it pass through them.
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The upcast gives null for colliders without a body.
    if (btRigidBody* rb = btRigidBody::upcast(co); rb && !rb->isStaticOrKinematicObject() && !rb->isActive())
      rb->activate();
    // Returning true lets the search go on to the other boxes.
    return true;
  }
};
}  // namespace

void WorldImpl::WakeAround(btCollisionObject& co) {
  if (dynamics.empty()) return;
  btVector3 mn, mx;
  co.getCollisionShape()->getAabb(co.getWorldTransform(), mn, mx);
  WakeCallback cb;
  broadphase.aabbTest(mn, mx, cb);
}

void WorldImpl::SyncOut() {
  // Siblings share their parent's world transform: work it out once per parent (the same
  // arithmetic GameObject::SetPosition / SetRotation do).
  const GameObject* parent = nullptr;
  uint64_t parentVersion = 0;
  Mat4 parentInverse;
  Quat parentRotationInverse;
  for (ObjectRec* r : dynamics) {
    btRigidBody& rb = *r->rigid;
    bool active = rb.isActive();
    // Also once after falling asleep: the body moved in the step that put it to sleep.
    if (!active && !r->awake) continue;
    r->awake = active;
    const btTransform& t = rb.getWorldTransform();
    btQuaternion q = t.getRotation();
    Quat rot{q.x(), q.y(), q.z(), q.w()};
    Vec3 pos = FromBt(t.getOrigin());
    // Bullet's origin is the centre of mass, so the rotated offset is taken off: an unrotated body
    // at (0, 5, 0) with offset (0, 1, 0) puts its object at (0, 4, 0).
    if (r->offset != Vec3{}) pos -= rot.Rotate(r->offset);
    GameObject& o = *r->obj;
    if (const GameObject* p = o.parent()) {
      // The version is compared as well, because the parent may itself be a dynamic body that this
      // loop moved between two of its children.
      if (p != parent || p->TransformVersion() != parentVersion) {
        parent = p;
        parentVersion = p->TransformVersion();
        parentInverse = p->LocalToWorld().Inverse();
        parentRotationInverse = p->rotation().Inverse();
      }
      o.SetLocalPosition(parentInverse.TransformPoint(pos));
      o.SetLocalRotation(parentRotationInverse * rot);
    } else {
      o.SetLocalPosition(pos);
      o.SetLocalRotation(rot);
    }
    // Without this, the next SyncIn would take the pose just written for a move made by code,
    // teleport the body and wake it.
    r->version = o.TransformVersion();
    // Triggers must be moved here, before the overlaps are searched: with the version already
    // recorded, Push will not do it.
    if (!r->triggers.empty()) {
      const btTransform pose = ToBt(pos, rot);
      for (Part& p : r->triggers)
        p.object->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), ToBt(p.offset)));
    }
  }
}

void WorldImpl::CollectWorldObjects() {
  // Bullet updated the broadphase boxes before it moved the bodies: take the boxes of
  // moving bodies where they are now. Others keep the exact box of their proxy.
  worldObjects.clear();
  for (ObjectRec* r : built) {
    // Leaves out objects with triggers only and bodies without solids, since a ray cannot hit
    // them.
    if (r->solids.empty()) continue;
    if (r->rigid && r->rigid->getBroadphaseHandle()) {
      WorldObject w{r->rigid.get(), r, {}, {}};
      if (r->dynamic()) {
        r->rigid->getCollisionShape()->getAabb(r->rigid->getWorldTransform(), w.aabbMin, w.aabbMax);
      } else {
        w.aabbMin = r->rigid->getBroadphaseHandle()->m_aabbMin;
        w.aabbMax = r->rigid->getBroadphaseHandle()->m_aabbMax;
      }
      worldObjects.push_back(w);
    }
    for (const Part& p : r->solids) {
      if (p.object == r->rigid.get()) continue;
      // The handle is present because Build adds each bodiless solid to the world when it makes
      // it.
      const btBroadphaseProxy* proxy = p.object->getBroadphaseHandle();
      worldObjects.push_back({p.object, r, proxy->m_aabbMin, proxy->m_aabbMax});
    }
  }
}

}  // namespace tov::physics_detail
