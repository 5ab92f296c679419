#pragma once
// Private to platform/physics: the Bullet side of PhysicsWorld. Nothing outside this folder
// includes it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/physics/pair_order.h"
#include "platform/physics/physics_world.h"

namespace tov::physics_detail {

// Broadphase groups of the objects in the Bullet world. Triggers are not in the Bullet
// world at all (see world_triggers).
//
// Between steps nothing but pending changes and code-moved transforms touches the Bullet
// world: trigger checks and ray casts only read it, so a scene steps exactly as it would in
// Bullet alone whatever is queried (bench/heap_bench.cpp checks this bit for bit).
constexpr int kDynamicGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kStaticGroup = 4;
// Kinematic bodies and bodiless colliders only ever touch dynamic bodies.
constexpr int kDynamicMask = kDynamicGroup | kKinematicGroup | kStaticGroup;
constexpr int kFixedMask = kDynamicGroup;

constexpr float kFriction = 0.6f;
constexpr float kMinScale = 1e-4f;

/// Bullet's damping factor for a Unity-style drag over one step of `dt`.
float DragToDamping(float drag, float dt);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btTransform ToBt(Vec3 p, const Quat& q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p)); }

/// One enabled collider as built.
struct Part {
  Collider* collider = nullptr;  // cleared when the collider leaves before the rebuild
  uint64_t order = 0;            // the collider's InstanceId: creation order
  btCollisionObject* object = nullptr;  // the body, or the part's own object
  int child = -1;                // index in the body's compound shape, or -1
  Vec3 offset{};                 // the collider's centre, scaled, in the object's axes
};

/// Everything the world knows about one object.
struct ObjectRec {
  GameObject* obj = nullptr;
  uint64_t id = 0;  // the object's InstanceId, its key in WorldImpl::recs
  std::vector<Rigidbody*> bodies;    // in the world, in order; the first is the one used
  std::vector<Collider*> colliders;  // in the world, in order
  bool dirty = false;

  // Built state.
  bool built = false;
  Rigidbody* body = nullptr;  // the body the rigid body was built for; null once it left
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::shared_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> own;  // bodiless parts and triggers
  std::vector<Part> solids;
  std::vector<Part> triggers;
  Vec3 offset{};  // the body's centre of mass in the object's axes
  Vec3 scale{1, 1, 1};
  uint64_t version = 0;
  bool awake = false;  // written back after the last step

  bool dynamic() const { return rigid && !rigid->isStaticOrKinematicObject(); }
};

/// Shapes shared by every collider with the same description under the same scale.
class ShapeCache {
 public:
  /// The shape, or null (logged) when the description is not usable.
  std::shared_ptr<btCollisionShape> Get(const ShapeDesc& d, Vec3 scale, const GameObject& owner);

 private:
  std::unordered_map<std::string, std::weak_ptr<btCollisionShape>> shapes_;
  size_t insertsSinceSweep_ = 0;
};

struct TriggerRef {
  uint64_t order;
  ObjectRec* rec;
  size_t index;  // in rec->triggers
};

/// An object in the Bullet world with its box where it is now.
struct WorldObject {
  btCollisionObject* object;
  ObjectRec* rec;
  btVector3 aabbMin, aabbMax;
};

enum class ReportKind { Enter, Stay, Exit };

struct Overlap {
  uint64_t triggerOrder;
  uint64_t otherOrder;
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool operator<(const Overlap& o) const {
    return triggerOrder != o.triggerOrder ? triggerOrder < o.triggerOrder : otherOrder < o.otherOrder;
  }
  bool SameKey(const Overlap& o) const { return triggerOrder == o.triggerOrder && otherOrder == o.otherOrder; }
};

struct Report {
  ReportKind kind;
  Ref<Collider> trigger;
  Ref<Collider> other;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  ObjectRec& RecFor(GameObject* obj);
  ObjectRec* Find(const GameObject* obj);
  void MarkDirty(ObjectRec& r);

  // world_build.cpp
  void Flush();
  void RefreshTriggerList();
  void Rebuild(ObjectRec& r);
  void Build(ObjectRec& r);
  void Unbuild(ObjectRec& r);
  void SyncIn();
  void Push(ObjectRec& r, uint64_t version);
  void SyncOut();
  void CollectWorldObjects();
  void WakeAround(btCollisionObject& co);

  // world_triggers.cpp
  void FindOverlaps();
  void DiffOverlaps();
  void Deliver();

  btDefaultCollisionConfiguration config;
  // Pairs in the order of the objects' creation, whatever the tree and the allocator did.
  OrderedPairCache pairs;
  OrderedDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  float stepDt = Engine::kFixedStep;

  // By the object's id, not its address: an object made where a destroyed one lay (its
  // record still waiting for the next flush to take its parts out) gets a record of its own,
  // built in its own turn, so the world's order does not follow the allocator.
  std::unordered_map<uint64_t, std::unique_ptr<ObjectRec>> recs;
  std::vector<ObjectRec*> built;     // build order
  std::vector<ObjectRec*> dynamics;  // built with a dynamic body
  std::vector<ObjectRec*> dirty;
  std::vector<ObjectRec*> rebuildLater;
  std::vector<TriggerRef> triggerList;  // by trigger creation order
  bool triggersChanged = false;
  ShapeCache shapes;

  std::vector<Overlap> overlaps;  // previous step's, sorted
  std::vector<Overlap> current;
  std::vector<Report> reports;
  std::vector<WorldObject> worldObjects;  // for the trigger checks and ray casts
  uint64_t changes = 0;                   // bodies and colliders added, removed or changed
};

}  // namespace tov::physics_detail
