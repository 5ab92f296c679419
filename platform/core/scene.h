#pragma once
// A scene owns its root objects and the templates its builder made (objects kept outside
// the live tree, cloned with Instantiate).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace tov {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  /// Creates a root object of this scene (its components wake when the build ends).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Creates a template: an object tree outside the live scene, for Instantiate.
  GameObject* CreateTemplate(std::string name);

  size_t rootCount() const { return roots_.size(); }
  GameObject* GetRoot(size_t i) const { return roots_.at(i).get(); }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;
  std::unique_ptr<GameObject> DetachRoot(GameObject* obj);
  void AdoptRoot(std::unique_ptr<GameObject> obj);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace tov
