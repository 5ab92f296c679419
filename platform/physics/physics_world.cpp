#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/world_internal.h"

namespace tov {
namespace physics_detail {

WorldImpl::WorldImpl() {
  // Static colliders do not move by themselves; the ones moved by code are refreshed when
  // they are pushed.
  world.setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
  for (auto& [obj, rec] : recs) Unbuild(*rec);
}

ObjectRec& WorldImpl::RecFor(GameObject* obj) {
  auto& slot = recs[obj->InstanceId()];
  if (!slot) {
    slot = std::make_unique<ObjectRec>();
    slot->obj = obj;
    slot->id = obj->InstanceId();
  }
  return *slot;
}

ObjectRec* WorldImpl::Find(const GameObject* obj) {
  auto it = recs.find(obj->InstanceId());
  return it == recs.end() ? nullptr : it->second.get();
}

void WorldImpl::MarkDirty(ObjectRec& r) {
  ++changes;
  if (r.dirty) return;
  r.dirty = true;
  dirty.push_back(&r);
}

}  // namespace physics_detail

using physics_detail::ObjectRec;

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<physics_detail::WorldImpl>()) {
  impl_->world.setGravity(physics_detail::ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components still in the world (there are none after a normal engine shutdown) forget it.
  for (auto& [obj, rec] : impl_->recs) {
    for (Collider* c : rec->colliders) c->world_ = nullptr;
    for (Rigidbody* b : rec->bodies) {
      b->world_ = nullptr;
      b->rec_ = nullptr;
    }
  }
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  // Bullet passes the new gravity to awake bodies only: wake them all first.
  for (ObjectRec* r : impl_->dynamics) r->rigid->activate(true);
  impl_->world.setGravity(physics_detail::ToBt(g));
}

void PhysicsWorld::AddCollider(Collider* c) {
  ObjectRec& r = impl_->RecFor(c->gameObject());
  r.colliders.push_back(c);
  c->world_ = this;
  impl_->MarkDirty(r);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  c->world_ = nullptr;
  ObjectRec* r = impl_->Find(c->gameObject());
  if (!r) return;
  std::erase(r->colliders, c);
  for (auto* parts : {&r->solids, &r->triggers})
    for (auto& p : *parts)
      if (p.collider == c) p.collider = nullptr;
  impl_->MarkDirty(*r);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  ObjectRec& r = impl_->RecFor(b->gameObject());
  r.bodies.push_back(b);
  b->world_ = this;
  impl_->MarkDirty(r);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  b->world_ = nullptr;
  ObjectRec* r = impl_->Find(b->gameObject());
  if (!r) return;
  if (b->rec_ && r->rigid && r->body == b) {
    // Keep the motion for velocity() and for a body that comes back.
    b->velocity_ = physics_detail::FromBt(r->rigid->getLinearVelocity());
    b->angularVelocity_ = physics_detail::FromBt(r->rigid->getAngularVelocity());
    r->body = nullptr;
  }
  b->rec_ = nullptr;
  std::erase(r->bodies, b);
  impl_->MarkDirty(*r);
}

void PhysicsWorld::Changed(Component* c) {
  if (ObjectRec* r = impl_->Find(c->gameObject())) impl_->MarkDirty(*r);
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  auto& w = *impl_;
  w.stepDt = dt;
  w.Flush();
  w.SyncIn();
  w.world.stepSimulation(dt, 0, dt);
  w.SyncOut();
  w.FindOverlaps();
  w.DiffOverlaps();
  w.Deliver();
}

size_t PhysicsWorld::BodyCount() const { return impl_->dynamics.size(); }

size_t PhysicsWorld::AwakeBodyCount() const {
  return static_cast<size_t>(std::count_if(impl_->dynamics.begin(), impl_->dynamics.end(),
                                           [](const ObjectRec* r) { return r->rigid->isActive(); }));
}

namespace {

// Closest hit among objects whose current layer is in the mask. The layer is read at the
// time of the cast, so moving an object to another layer takes effect at once.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {}

  bool Accepts(const ObjectRec& rec) const {
    int layer = rec.obj->layer;
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A compound shape names the child that was hit in the triangle index.
    child = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1
                ? result.m_localShapeInfo->m_triangleIndex
                : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  uint32_t layerMask;
  int child = -1;
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Vec3 dir = Normalize(direction);
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  auto& w = *impl_;
  w.Flush();
  w.SyncIn();
  // Bullet needs a finite ray.
  const float reach = std::min(maxDistance, 1e6f);
  btVector3 from = physics_detail::ToBt(origin), to = physics_detail::ToBt(origin + dir * reach);
  btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  LayerRayCallback cb(from, to, layerMask);
  // Each object where it is now, without touching Bullet's broadphase (see world_internal.h).
  w.CollectWorldObjects();
  for (const physics_detail::WorldObject& o : w.worldObjects) {
    if (!cb.Accepts(*o.rec)) continue;
    btScalar param = cb.m_closestHitFraction;
    btVector3 normal;
    if (!btRayAabb(from, to, o.aabbMin, o.aabbMax, param, normal)) continue;
    btCollisionWorld::rayTestSingle(fromT, toT, o.object, o.object->getCollisionShape(), o.object->getWorldTransform(),
                                    cb);
  }
  if (!cb.hasHit()) return false;
  auto* rec = static_cast<ObjectRec*>(cb.m_collisionObject->getUserPointer());
  Collider* collider = nullptr;
  for (auto& p : rec->solids) {
    if (p.object != cb.m_collisionObject) continue;
    if (p.child < 0 || p.child == cb.child) {
      collider = p.collider;
      break;
    }
  }
  hit.collider = collider;
  hit.gameObject = rec->obj;
  hit.rigidbody = Rigidbody::Of(rec->obj);
  hit.point = physics_detail::FromBt(cb.m_hitPointWorld);
  hit.normal = Normalize(physics_detail::FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * reach;
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Engine::Current().Module<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, layerMask);
}
Vec3 Physics::gravity() { return Engine::Current().Module<PhysicsWorld>().gravity(); }
void Physics::SetGravity(Vec3 g) { Engine::Current().Module<PhysicsWorld>().SetGravity(g); }

}  // namespace tov
