/*
 * Translates between live objects and text paths, and searches objects by name or component type.
 * PathOf climbs from an object to its root and writes each name through SegmentOf; ResolvePath
 * goes back down, one Level per segment, with ParseSegment splitting name from index. Both
 * directions have to agree on EndsLikeIndex and on counting namesakes from 0 in sibling order, or
 * a written path would lead to another object.
 */
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/inspect/object_path.h"

#include <algorithm>
#include <cctype>

namespace tov {
namespace {

// "Name[12]" -> true. Such a name always gets an explicit [k] when written, so that
// reading it back never mistakes its own brackets for an index.
bool EndsLikeIndex(std::string_view s) {
  if (s.size() < 3 || s.back() != ']') return false;
  size_t open = s.rfind('[');
  // At least one digit has to stand between the brackets. For "Name[]" open is 4 and the size 6,
  // so 6 > 5 holds and the text counts as a plain name.
  if (open == std::string_view::npos || open + 2 > s.size() - 1) return false;
  for (size_t i = open + 1; i + 1 < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

struct Segment {
  // A view into the path being parsed, so it must not outlive that text.
  std::string_view name;
  size_t index = 0;
  bool valid = true;
};

Segment ParseSegment(std::string_view s) {
  if (!EndsLikeIndex(s)) return {s, 0, true};
  size_t open = s.rfind('[');
  std::string_view digits = s.substr(open + 1, s.size() - open - 2);
  // Nine digits reach at most 999999999, which fits even a 32-bit size_t, so the loop below cannot
  // overflow. A longer index makes the segment invalid.
  if (digits.size() > 9) return {s, 0, false};
  size_t k = 0;
  for (char c : digits) k = k * 10 + static_cast<size_t>(c - '0');
  return {s.substr(0, open), k, true};
}

// The objects at one level of the tree: a scene's roots or an object's children.
struct Level {
  // The parent wins when both are set. One of the two must be set before size() or at() is called.
  const Scene* scene = nullptr;
  const GameObject* parent = nullptr;
  size_t size() const { return parent ? parent->childCount() : scene->rootCount(); }
  GameObject* at(size_t i) const { return parent ? parent->GetChild(i) : scene->GetRoot(i); }
};

std::string SegmentOf(const GameObject& obj) {
  Level level{obj.scene(), obj.parent()};
  if (!level.parent && !level.scene) return obj.name;  // a template root
  size_t count = 0, index = 0;
  // The loop runs on after it meets obj, because a namesake further along also means that an index
  // is needed.
  for (size_t i = 0; i < level.size(); ++i) {
    const GameObject* sibling = level.at(i);
    if (sibling->name != obj.name) continue;
    if (sibling == &obj) index = count;
    ++count;
  }
  // Two siblings named Apple become Apple[0] and Apple[1]. A lone object named Slot[3] becomes
  // Slot[3][0], which ParseSegment cuts at the last bracket into Slot[3] and 0.
  if (count > 1 || EndsLikeIndex(obj.name)) return obj.name + "[" + std::to_string(index) + "]";
  return obj.name;
}

// Empty parts are kept: "a//b" gives "a", "" and "b". ResolvePath then rejects the empty one, so a
// leading, trailing or doubled slash is an error and not skipped.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// Returns null so that a caller can report and give up in one statement; the message is dropped if
// the caller passed no error string.
GameObject* Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::string PathOf(const GameObject& obj) {
  std::string path = SegmentOf(obj);
  const GameObject* top = &obj;
  for (const GameObject* p = obj.parent(); p; p = p->parent()) {
    path = SegmentOf(*p) + "/" + path;
    top = p;
  }
  const Scene* scene = top->scene();
  if (!scene) return std::string(kTemplatePathPrefix) + "/" + path;
  // HasCurrent is asked first so that Current() is not called when there is no current engine.
  if (Engine::HasCurrent() && scene == &Engine::Current().persistentScene())
    return std::string(kPersistentPathPrefix) + "/" + path;
  return path;
}

GameObject* ResolvePath(Engine& engine, std::string_view path, std::string* error) {
  if (path.empty()) return Fail(error, "empty object path");
  std::vector<std::string_view> parts = Split(path);
  Level level;
  size_t first = 0;
  if (parts[0] == kPersistentPathPrefix) {
    if (parts.size() == 1) return Fail(error, "object path \"DontDestroyOnLoad\" names no object after the prefix");
    level.scene = &engine.persistentScene();
    first = 1;
  } else {
    level.scene = engine.activeScene();
    if (!level.scene) return Fail(error, "no object " + Quoted(path) + ": no scene is loaded");
  }
  GameObject* found = nullptr;
  for (size_t p = first; p < parts.size(); ++p) {
    Segment seg = ParseSegment(parts[p]);
    if (seg.name.empty() || !seg.valid)
      return Fail(error, "object path " + Quoted(path) + " has a bad segment " + Quoted(parts[p]));
    size_t seen = 0;
    found = nullptr;
    for (size_t i = 0; i < level.size() && !found; ++i) {
      GameObject* candidate = level.at(i);
      // seen goes up at each namesake, after the comparison. For Apple[1] the first Apple compares
      // 0 with 1 and the second 1 with 1. When no index matches, seen has become the number of
      // namesakes, which the message below reports.
      if (candidate->name == seg.name && seen++ == seg.index) found = candidate;
    }
    if (!found) {
      std::string where = level.parent ? Quoted(PathOf(*level.parent)) + " has no child "
                                       : "the scene " + Quoted(level.scene->name()) + " has no root object ";
      std::string detail = seen > 0 ? " (it has " + std::to_string(seen) + " named " + Quoted(seg.name) + ")" : "";
      return Fail(error, "no object " + Quoted(path) + ": " + where + Quoted(parts[p]) + detail);
    }
    level = Level{nullptr, found};
  }
  return found;
}

std::vector<std::string> FindActivePaths(Engine& engine, std::string_view name) {
  std::vector<std::string> paths;
  engine.ForEachObject([&](GameObject& obj) {
    if (obj.name == name && obj.activeInHierarchy()) paths.push_back(PathOf(obj));
  });
  return paths;
}

Component* ComponentOn(const GameObject& obj, std::string_view type) {
  for (const auto& c : obj.components())
    if (c->TypeName() == type) return c.get();
  return nullptr;
}

Component* FindLiveComponent(Engine& engine, std::string_view type) {
  Component* active = nullptr;
  Component* awake = nullptr;
  engine.ForEachObject([&](GameObject& obj) {
    // Returning from the callback ends the visit to one object, not the walk, so this check keeps
    // later objects from replacing the first match.
    if (active) return;
    for (const auto& c : obj.components()) {
      if (c->TypeName() != type) continue;
      if (c->isActiveAndEnabled()) {
        active = c.get();
        return;
      }
      if (!awake && c->awoken()) awake = c.get();
    }
  });
  return active ? active : awake;
}

}  // namespace tov
