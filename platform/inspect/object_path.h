#pragma once
// Object paths as the scenario runner reads and writes them:
//   "Canvas/PausePage/ResumeButton"      names from the scene root, joined by "/";
//   "Level/Apple[1]"                     [k]: the k-th (0-based) child of that name;
//   "DontDestroyOnLoad/AdsManager"       objects kept across scene loads.
// A segment without [k] names the first object of that name. Paths we write always carry
// [k] where a name is shared by siblings (or itself ends like "[3]"), so they read back to
// the same object. A name containing "/" cannot be addressed.
#include <string>
#include <string_view>
#include <vector>

namespace tov {

class Component;
class Engine;
class GameObject;

inline constexpr std::string_view kPersistentPathPrefix = "DontDestroyOnLoad";
/// The prefix of objects outside every scene (templates); such paths do not resolve.
inline constexpr std::string_view kTemplatePathPrefix = "(template)";

/// The unambiguous path of a live object.
std::string PathOf(const GameObject& obj);

/// The object at `path` in the active or persistent scene (inactive objects included), or
/// nullptr with `error` saying which segment was not found.
GameObject* ResolvePath(Engine& engine, std::string_view path, std::string* error = nullptr);

/// Paths of the objects active in the hierarchy named `name`: the active scene first, then
/// the persistent one, depth first.
std::vector<std::string> FindActivePaths(Engine& engine, std::string_view name);

/// The first component of type `type` (its TypeName) on `obj`, or nullptr.
Component* ComponentOn(const GameObject& obj, std::string_view type);

/// The live instance of a type: the first active and enabled one in hierarchy order, else
/// the first that has at least woken (a component on an object never activated has not).
Component* FindLiveComponent(Engine& engine, std::string_view type);

}  // namespace tov
