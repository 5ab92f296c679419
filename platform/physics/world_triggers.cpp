// Trigger overlaps after each step and their reports.
//
// Triggers are not in the Bullet world. After the step each trigger asks the broadphase
// for the objects whose boxes meet its own and runs an exact contact test on each: the
// persistent manifolds Bullet keeps for its pairs hold stale points and report leaves
// many steps late.
#include <algorithm>

#include "platform/physics/world_internal.h"

namespace tov::physics_detail {
namespace {

struct CandidateCallback : btBroadphaseAabbCallback {
  explicit CandidateCallback(std::vector<btCollisionObject*>& out) : out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<btCollisionObject*>& out;
};

// Collects which colliders of `other` really overlap the trigger: the whole object, or the
// children of its compound shape.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  explicit ContactCallback(const btCollisionObject* other) : other(other) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper*, int, int index1) override {
    if (cp.getDistance() >= 0) return 0;
    int index = w0->getCollisionObject() == other ? index0 : index1;
    if (index < 0) {
      whole = true;
    } else if (std::find(children.begin(), children.end(), index) == children.end()) {
      children.push_back(index);
    }
    return 0;
  }
  const btCollisionObject* other;
  bool whole = false;
  std::vector<int> children;
};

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
  RefreshAabbs();
  CandidateCallback collect(candidates);
  for (const TriggerRef& t : triggerList) {
    ObjectRec& r = *t.rec;
    const Part& trig = r.triggers[t.index];
    const bool triggerHasBody = r.rigid != nullptr;
    btVector3 mn, mx;
    trig.object->getCollisionShape()->getAabb(trig.object->getWorldTransform(), mn, mx);
    candidates.clear();
    broadphase.aabbTest(mn, mx, collect);
    for (btCollisionObject* co : candidates) {
      auto* other = static_cast<ObjectRec*>(co->getUserPointer());
      if (!other || other == &r || other->solids.empty()) continue;
      // The trigger rule: at least one of the two carries a body.
      if (!triggerHasBody && !btRigidBody::upcast(co)) continue;
      ContactCallback contacts(co);
      world.contactPairTest(trig.object, co, contacts);
      for (const Part& p : other->solids) {
        if (p.object != co) continue;
        bool hit = contacts.whole || (p.child >= 0 && std::find(contacts.children.begin(), contacts.children.end(),
                                                                p.child) != contacts.children.end());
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
void Send(std::vector<Ref<Component>>& receivers, GameObject* obj, ReportKind kind, Collider& other) {
  receivers.clear();
  for (auto& c : obj->components()) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    switch (kind) {
      case ReportKind::Enter: c->OnTriggerEnter(other); break;
      case ReportKind::Stay: c->OnTriggerStay(other); break;
      case ReportKind::Exit: c->OnTriggerExit(other); break;
    }
  }
}
}  // namespace

void WorldImpl::Deliver() {
  // Hooks may take bodies off, disable colliders or destroy objects: each half of a report
  // checks that the pair still holds before it goes out.
  auto holds = [](const Report& rep) {
    Collider* t = rep.trigger.get();
    Collider* o = rep.other.get();
    if (!InWorld(t) || !InWorld(o)) return false;
    return rep.kind == ReportKind::Exit || HasLiveBody(t->gameObject()) || HasLiveBody(o->gameObject());
  };
  for (const Report& rep : reports) {
    if (holds(rep)) Send(receivers, rep.trigger->gameObject(), rep.kind, *rep.other);
    if (holds(rep)) Send(receivers, rep.other->gameObject(), rep.kind, *rep.trigger);
  }
  reports.clear();
}

}  // namespace tov::physics_detail
