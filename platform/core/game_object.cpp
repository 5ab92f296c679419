/*
 * Keeps the object tree consistent: an object owns its children and components, and knows its
 * parent and scene by plain pointers. SetParent carries the owning pointer from one list to
 * another, then brings the scene pointer and the active state below it up to date. World pose is
 * not stored but computed by walking up the parents, and the local setters end in Touch so that
 * TransformVersion reveals a change. The engine hears of attached components and active changes
 * only for objects inside a scene.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <atomic>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace tov {
namespace {
// One counter serves all objects, so a new stamp is greater than every stamp given before,
// whichever object got it.
std::atomic<uint64_t> gTransformClock{1};
}

GameObject::GameObject(std::string n) : name(std::move(n)) { Touch(); }

// Clearing in the body, not in member destruction, keeps the name, transform and parent pointer
// valid while components and children are being deleted.
GameObject::~GameObject() {
  // Components go before children, children before this object.
  components_.clear();
  children_.clear();
}

void GameObject::Touch() { version_ = ++gTransformClock; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// The new state is stored before the engine is told, so a hook reads the current value. Children
// combine it with their own flag: one that was switched off itself stays inactive when its parent
// comes back.
void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && scene_ && Engine::HasCurrent()) Engine::Current().OnActiveChanged(this);
  for (auto& child : children_) child->RefreshActive(now);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) assert(p != this && "parenting cycle");
  // The world pose must be read before the links change, since it is computed through the old
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  // Holds ownership while the object is in neither list; erasing the old entry without it would
  // delete this object.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    assert(it != siblings.end());
    self = std::move(*it);
    siblings.erase(it);
  } else if (scene_) {
    self = scene_->DetachRoot(this);
  }
  assert(self && "a template root cannot be re-parented");

  parent_ = newParent;
  if (newParent) {
    Scene* target = newParent->scene_;
    newParent->children_.push_back(std::move(self));
    if (target != scene_) SetSceneRecursive(target);
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
    // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. A parent axis
    // of zero gives 0 instead of a division by zero.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  // Needed even if no local value changed, because the pose now depends on other ancestors, whose
  // stamps may be older.
  Touch();
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

std::string GameObject::HierarchyPath() const {
  std::string path = name;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
  return path;
}

void GameObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void GameObject::SetLocalRotation(const Quat& q) {
  localRotation_ = q.Normalized();
  Touch();
}
void GameObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->LocalToWorld().TransformPoint(localPosition_);
}

Quat GameObject::rotation() const {
  Quat r = localRotation_;
  // Parents multiply from the left, so the local rotation acts first and the root's last.
  for (const GameObject* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(parent_->LocalToWorld().Inverse().TransformPoint(world));
}

void GameObject::SetRotation(const Quat& world) {
  Quat parentRot = parent_ ? parent_->rotation() : Quat::Identity();
  // World is parent * local, so local is the parent's inverse * world: a world yaw of 90 under a
  // parent yaw of 30 becomes 60.
  SetLocalRotation(parentRot.Inverse() * world);
}

Mat4 GameObject::LocalToWorld() const {
  Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

// Takes the newest stamp on the path to the root, so moving an ancestor needs no visit to its
// descendants.
uint64_t GameObject::TransformVersion() const {
  uint64_t v = version_;
  for (const GameObject* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (scene_ && Engine::HasCurrent()) Engine::Current().OnComponentAttached(raw);
}

// Erasing the owning pointer deletes the component, so `c` dangles afterwards. A component that is
// not attached here is ignored.
void GameObject::RemoveComponentNow(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& child : children_) child->SetSceneRecursive(s);
}

// Components are placed directly, not through AttachComponent, and the copy has no scene, so the
// engine is not told of them here.
std::unique_ptr<GameObject> GameObject::CloneTree() const {
  auto copy = std::make_unique<GameObject>(name);
  copy->tag = tag;
  copy->layer = layer;
  copy->activeSelf_ = activeSelf_;
  copy->activeInHierarchy_ = activeSelf_;
  copy->localPosition_ = localPosition_;
  copy->localRotation_ = localRotation_;
  copy->localScale_ = localScale_;
  for (auto& c : components_) {
    auto cc = c->CloneComponent();
    cc->gameObject_ = copy.get();
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : children_) {
    auto cc = child->CloneTree();
    cc->parent_ = copy.get();
    cc->activeInHierarchy_ = copy->activeInHierarchy_ && cc->activeSelf_;
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

}  // namespace tov
