/*
 * Owns a scene's object trees: live roots in one list, templates in another that FindRoot does not
 * search. DetachRoot and AdoptRoot pass ownership of a root along, while the creating and finding
 * calls return raw pointers that own nothing.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>

namespace tov {

// Left to the compiler, the members would go in reverse order of declaration, templates before
// roots.
Scene::~Scene() {
  roots_.clear();
  templates_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = this;
  if (parent) {
    // A child of a template stays outside the live scene with its template, so its
    // components sleep until the template is cloned.
    assert(parent->scene_ == this || parent->scene_ == nullptr);
    raw->scene_ = parent->scene_;
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

// Unlike CreateObject, this does not set scene_, and children created under the template copy its
// value.
GameObject* Scene::CreateTemplate(std::string name) {
  templates_.push_back(std::make_unique<GameObject>(std::move(name)));
  return templates_.back().get();
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name == name) return r.get();
  return nullptr;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& r) { return r.get() == obj; });
  // An object that is not a root here, such as a child, gives null and changes nothing.
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> obj) {
  obj->parent_ = nullptr;
  // The walk through the tree is needed only when it comes from another scene or from none.
  if (obj->scene_ != this) obj->SetSceneRecursive(this);
  roots_.push_back(std::move(obj));
}

}  // namespace tov
