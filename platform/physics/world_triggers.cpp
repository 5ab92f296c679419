// Trigger overlaps after each step and their reports.
//
// Triggers are not in the Bullet world. After the step each trigger takes the objects
// whose current boxes meet its own and tests each exactly, shape against shape: the
// persistent manifolds Bullet keeps for its pairs hold stale points and report leaves many
// steps late. Overlap needs no contact points, so a plain GJK distance does
// (contact generation would run EPA on every deep overlap).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/world_internal.h"

namespace tov::physics_detail {
namespace {

// Bullet's contact test, for when GJK alone cannot tell.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0) touching = true;
    return 0;
  }
  bool touching = false;
};

// Whether two convex shapes overlap: their cores (without margins) come closer than the
// margins. Bullet's own contacts use the same rounded shapes.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                   bool& failed) {
  btGjkEpaSolver2::sResults res;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
  if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, res)) return res.distance < a->getMargin() + b->getMargin();
  failed = res.status != btGjkEpaSolver2::sResults::Penetrating;
  return true;
}

bool HasLiveBody(const GameObject* obj) {
  Rigidbody* b = Rigidbody::Of(obj);
  return b && b->isActiveAndEnabled();
}

// Still in a world: not destroyed, enabled and on an active object.
bool InWorld(const Collider* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

void WorldImpl::FindOverlaps() {
  current.clear();
  if (triggerList.empty()) return;
  CollectWorldObjects();
  for (const TriggerRef& t : triggerList) {
    ObjectRec& r = *t.rec;
    const Part& trig = r.triggers[t.index];
    const bool triggerHasBody = r.rigid != nullptr;
    const btTransform& tt = trig.object->getWorldTransform();
    auto* tshape = static_cast<const btConvexShape*>(trig.object->getCollisionShape());
    btVector3 mn, mx;
    tshape->getAabb(tt, mn, mx);
    // An unrotated box trigger is its own box: whatever lies wholly inside it overlaps.
    const bool boxIsExact = tshape->getShapeType() == BOX_SHAPE_PROXYTYPE && tt.getBasis() == btMatrix3x3::getIdentity();
    for (const WorldObject& w : worldObjects) {
      ObjectRec* other = w.rec;
      btCollisionObject* co = w.object;
      if (other == &r) continue;
      // The trigger rule: at least one of the two carries a body.
      if (!triggerHasBody && !btRigidBody::upcast(co)) continue;
      if (!TestAabbAgainstAabb2(mn, mx, w.aabbMin, w.aabbMax)) continue;
      auto* compound = co->getCollisionShape()->isCompound() ? static_cast<btCompoundShape*>(co->getCollisionShape())
                                                             : nullptr;
      bool failed = false;
      bool inside = boxIsExact && mn.x() <= w.aabbMin.x() && mn.y() <= w.aabbMin.y() && mn.z() <= w.aabbMin.z() &&
                    w.aabbMax.x() <= mx.x() && w.aabbMax.y() <= mx.y() && w.aabbMax.z() <= mx.z();
      bool whole = inside || (!compound && ConvexOverlap(tshape, tt, static_cast<const btConvexShape*>(
                                                                          co->getCollisionShape()),
                                                         co->getWorldTransform(), failed));
      if (failed) {
        // GJK gave up (degenerate shapes): let Bullet's contact test decide.
        ContactCallback contacts;
        world.contactPairTest(trig.object, co, contacts);
        whole = contacts.touching;
      }
      for (const Part& p : other->solids) {
        if (p.object != co) continue;
        bool hit = whole;
        if (compound && p.child >= 0 && !inside) {
          bool childFailed = false;
          hit = ConvexOverlap(tshape, tt, static_cast<const btConvexShape*>(compound->getChildShape(p.child)),
                              co->getWorldTransform() * compound->getChildTransform(p.child), childFailed);
        }
        if (hit) current.push_back({trig.order, p.order, Ref<Collider>(trig.collider), Ref<Collider>(p.collider)});
      }
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(), [](auto& a, auto& b) { return a.SameKey(b); }),
                current.end());
}

void WorldImpl::DiffOverlaps() {
  reports.clear();
  size_t i = 0, j = 0;
  while (i < overlaps.size() || j < current.size()) {
    if (j == current.size() || (i < overlaps.size() && overlaps[i] < current[j])) {
      // Gone. A collider that left the world is just not reported any more.
      const Overlap& gone = overlaps[i++];
      if (InWorld(gone.trigger.get()) && InWorld(gone.other.get()))
        reports.push_back({ReportKind::Exit, gone.trigger, gone.other});
    } else if (i == overlaps.size() || current[j] < overlaps[i]) {
      reports.push_back({ReportKind::Enter, current[j].trigger, current[j].other});
      ++j;
    } else {
      reports.push_back({ReportKind::Stay, current[j].trigger, current[j].other});
      ++i;
      ++j;
    }
  }
  overlaps.swap(current);
}

namespace {
void Send(GameObject* obj, ReportKind kind, Collider& other) {
  // By index: a hook may add components (they get this report next time). Components and
  // objects are only ever deleted at the end of the frame, never inside a hook.
  const auto& comps = obj->components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    switch (kind) {
      case ReportKind::Enter: c->OnTriggerEnter(other); break;
      case ReportKind::Stay: c->OnTriggerStay(other); break;
      case ReportKind::Exit: c->OnTriggerExit(other); break;
    }
  }
}
}  // namespace

void WorldImpl::Deliver() {
  // Hooks may take bodies off, disable colliders or destroy objects: once anything in the
  // world changed, each half of a report checks that its pair still holds.
  const uint64_t unchanged = changes;
  auto holds = [&](const Report& rep) {
    if (changes == unchanged) return true;
    Collider* t = rep.trigger.get();
    Collider* o = rep.other.get();
    if (!InWorld(t) || !InWorld(o)) return false;
    return rep.kind == ReportKind::Exit || HasLiveBody(t->gameObject()) || HasLiveBody(o->gameObject());
  };
  for (const Report& rep : reports) {
    if (holds(rep)) Send(rep.trigger->gameObject(), rep.kind, *rep.other);
    if (holds(rep)) Send(rep.other->gameObject(), rep.kind, *rep.trigger);
  }
  reports.clear();
}

}  // namespace tov::physics_detail
