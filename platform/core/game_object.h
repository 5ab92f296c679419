#pragma once
// A scene object: name, tag, layer, active flag, ordered children, a transform and its
// components. An object owns its children and its components.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tov {

class Component;
class Scene;
template <class T>
T* ComponentAs(Component* c);
class Engine;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // --- activation ---
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  /// Moves this object under `newParent` (nullptr: a root of its scene).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
  GameObject* FindChild(std::string_view childName) const;
  /// The scene this object lives in; nullptr for a template kept outside every scene.
  Scene* scene() const { return scene_; }
  /// Object names from the scene root joined by "/".
  std::string HierarchyPath() const;

  // --- transform ---
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  /// World scale, ignoring rotation skew.
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Mat4 LocalToWorld() const;
  /// Changes whenever this object's or an ancestor's transform changes.
  uint64_t TransformVersion() const;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Removes a component at once (engine use: the destroy pass and physics swaps).
  void RemoveComponentNow(Component* c);

  /// Deep copy of this object, its components and its children, outside any scene.
  std::unique_ptr<GameObject> CloneTree() const;

  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Scene;
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene* s);
  void Touch();

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t version_ = 1;
};

}  // namespace tov
