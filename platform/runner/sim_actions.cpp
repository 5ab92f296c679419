// The scenario runner's ops that act on the scene: pointer input, clicks, drags, bound
// method calls, inspection and search.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/inspect/inspector.h"
#include "platform/inspect/object_path.h"
#include "platform/render/camera.h"
#include "platform/runner/sim_command.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_module.h"

namespace tov {
namespace {

using Command = SimSession::Command;

// Counts only the moves. Drag adds a frame for the press and one for the release, so a drag
// without "frames" runs 22.
constexpr int64_t kDefaultDragFrames = 20;
// Far beyond any screen, and well inside float range.
constexpr double kMaxPixel = 1e6;
// A cap on the moves alone. CheckWork may refuse fewer: with frames of 1/60 s, 100,002 frames are
// about 1,667 s of game time at scale 1, but at scale 100 they pass the bound.
constexpr int64_t kMaxDragFrames = 100'000;

// Never returns null: Fail throws when the path does not resolve, so callers use the result
// without a check.
GameObject* ResolveArg(Engine& engine, const Command& cmd, const char* key) {
  std::string path = cmd.Text(key);
  std::string error;
  GameObject* obj = ResolvePath(engine, path, &error);
  if (!obj) cmd.Fail(error);
  return obj;
}

// The component a command names: "component" alone is the live instance of that type;
// with "object" it is the one on that object.
Component* ComponentArg(Engine& engine, const Command& cmd) {
  std::string type = cmd.Text("component");
  if (cmd.Has("object")) {
    GameObject* obj = ResolveArg(engine, cmd, "object");
    // When the object lacks the component, the op fails here and does not fall back to a live
    // instance elsewhere, which could be a different one from the one meant.
    if (Component* c = ComponentOn(*obj, type)) return c;
    cmd.Fail(Quote(PathOf(*obj)) + " has no " + type);
  }
  if (Component* c = FindLiveComponent(engine, type)) return c;
  cmd.Fail("no live component " + Quote(type));
}

// [x, y, z] of finite numbers within a million of 0, or nullopt when the key is absent.
std::optional<Vec3> OptVec3(const Command& cmd, const char* key) {
  // Only an absent key gives nullopt. A key that is present but holds null is refused below as not
  // being an array.
  const nlohmann::json* v = cmd.Find(key);
  if (!v) return std::nullopt;
  auto ok = [](const nlohmann::json& n) { return n.is_number() && std::isfinite(n.get<double>()) && std::abs(n.get<double>()) <= kMaxPixel; };
  // The size is tested before any element is read, since indexing a const JSON array past its end
  // is undefined.
  if (!v->is_array() || v->size() != 3 || !ok((*v)[0]) || !ok((*v)[1]) || !ok((*v)[2]))
    cmd.BadArgument(key, "[x, y, z], three numbers within a million of 0");
  return Vec3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

SimJson PointJson(Vec2 p) { return SimJson::array({NumberJson(p.x), NumberJson(p.y)}); }

// A missing object becomes JSON null, so the key still stands in the answer.
SimJson PathOrNull(const GameObject* obj) { return obj ? SimJson(PathOf(*obj)) : SimJson(nullptr); }

// The far edges are outside: on a screen 1080 wide, x = 1079.5 is on it and x = 1080 is off.
bool OnScreen(const Input& input, Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(input.screenWidth()) &&
         p.y < static_cast<float>(input.screenHeight());
}

// Where a finger would touch the object: a UI object's rectangle centre, else its world
// position seen through the main camera.
Vec2 ScreenPointOf(Engine& engine, GameObject& obj, const Command& cmd) {
  // UI objects are placed by their rectangle and need no camera; the rest of the function is for
  // objects in the world.
  if (obj.GetComponent<RectTransform>() || obj.GetComponent<Canvas>()) {
    auto rect = engine.Module<UiModule>().ScreenRect(&obj);
    if (!rect) cmd.Fail(Quote(PathOf(obj)) + " is a UI object under no canvas");
    return rect->center();
  }
  Camera* camera = Camera::main();
  if (!camera) cmd.Fail("no main camera to put " + Quote(PathOf(obj)) + " on the screen");
  Vec3 p = camera->WorldToScreenPoint(obj.position());
  // A point level with or behind the camera still yields an x and y, but no place where a finger
  // could touch the object, so it is refused.
  if (p.z <= 0) cmd.Fail(Quote(PathOf(obj)) + " is behind the camera");
  return {p.x, p.y};
}

// A text is resolved to a point once, here, so a drag does not follow a target that moves while
// its frames run. Whatever is neither a text nor a pair of pixels in range, a missing "to"
// included, ends in BadArgument.
Vec2 TargetPoint(Engine& engine, const Command& cmd) {
  const nlohmann::json* to = cmd.Find("to");
  if (to && to->is_string()) {
    GameObject* obj = ResolveArg(engine, cmd, "to");
    return ScreenPointOf(engine, *obj, cmd);
  }
  auto pixel = [](const nlohmann::json& v) { return v.is_number() && std::abs(v.get<double>()) <= kMaxPixel; };
  if (to && to->is_array() && to->size() == 2 && pixel((*to)[0]) && pixel((*to)[1]))
    return {(*to)[0].get<float>(), (*to)[1].get<float>()};
  cmd.BadArgument("to", "an object path or a screen point [x, y]");
}

}  // namespace

// Only injects the event and runs no frame. A press held over several frames is a "down", then a
// "run", then an "up".
SimJson SimSession::Pointer(const Command& cmd) {
  std::string action = cmd.Text("action");
  auto coordinate = [&](const char* key) {
    double v = cmd.Number(key);
    if (std::abs(v) > kMaxPixel) cmd.BadArgument(key, "a pixel coordinate within a million of 0");
    return static_cast<float>(v);
  };
  float x = coordinate("x");
  float y = coordinate("y");
  Input& input = host_->input();
  // An unknown action reaches BadArgument with nothing injected.
  if (action == "down") input.InjectDown(x, y);
  else if (action == "move") input.InjectMove(x, y);
  else if (action == "up") input.InjectUp(x, y);
  else cmd.BadArgument("action", "\"down\", \"move\" or \"up\"");
  return SimJson{{"ok", true}};
}

SimJson SimSession::Key(const Command& cmd) {
  const std::string key = cmd.Text("key");
  if (key != "escape") cmd.BadArgument("key", "\"escape\" (the phone's back key is Escape too)");
  // The namespace is spelled out because inside SimSession a plain Key names this method, not the
  // enum.
  host_->input().InjectKeyDown(tov::Key::Escape);
  return SimJson{{"ok", true}};
}

// Presses at the centre of the button's rectangle and releases there, running one frame after
// each. All checks come before the press, so a refused click injects nothing and runs no frame.
SimJson SimSession::Click(const Command& cmd) {
  Engine& engine = host_->engine();
  GameObject* obj = ResolveArg(engine, cmd, "object");
  const std::string path = PathOf(*obj);
  if (!obj->GetComponent<Button>()) cmd.Fail(Quote(path) + " has no Button");
  if (!obj->activeInHierarchy()) cmd.Fail(Quote(path) + " is not active");
  UiModule& ui = engine.Module<UiModule>();
  auto rect = ui.ScreenRect(obj);
  if (!rect) cmd.Fail(Quote(path) + " is under no canvas");
  Vec2 at = rect->center();
  // The centre alone decides. A button partly off the screen can be clicked as long as its centre
  // is on it.
  if (!OnScreen(host_->input(), at))
    cmd.Fail(Quote(path) + " is off the screen (its centre is at " + PointJson(at).dump() + ")");
  // What the press will land on, named before the frames run (it may be gone after).
  SimJson hit = PathOrNull(ui.HitTest(at));
  Button* target = ui.ButtonAt(at);
  // The press goes to a point, not to the named object, so something lying over the centre may
  // take it. The answer is "ok" even then; a caller has to compare "hit" and "button" with the
  // path it asked for.
  SimJson button = PathOrNull(target ? target->gameObject() : nullptr);

  // Press and release go into separate frames, so game code gets a frame with the pointer down
  // before the one that lets go.
  host_->input().InjectDown(at.x, at.y);
  host_->Frame();
  host_->input().InjectUp(at.x, at.y);
  host_->Frame();

  SimJson answer{{"ok", true}};
  answer["at"] = PointJson(at);
  answer["hit"] = std::move(hit);
  answer["button"] = std::move(button);
  return answer;
}

SimJson SimSession::Drag(const Command& cmd) {
  Engine& engine = host_->engine();
  GameObject* obj = ResolveArg(engine, cmd, "object");
  if (!obj->activeInHierarchy()) cmd.Fail(Quote(PathOf(*obj)) + " is not active");
  // Both ends are worked out before the first frame. The object is not used after that, so the
  // game may move or destroy it during the drag.
  Vec2 from = ScreenPointOf(engine, *obj, cmd);
  Vec2 to = TargetPoint(engine, cmd);
  int64_t frames = cmd.OptInteger("frames", 1, kMaxDragFrames).value_or(kDefaultDragFrames);
  // The two extra frames are the press and the release.
  CheckWork(cmd, *host_, frames + 2, host_->frameTime());

  Input& input = host_->input();
  input.InjectDown(from.x, from.y);
  host_->Frame();
  for (int64_t i = 1; i <= frames; ++i) {
    // Counting from 1 makes the first move leave the start and the last one land on the target,
    // where t is 1. Four frames from x = 100 to x = 300 move to 150, 200, 250 and 300.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    Vec2 p = from + (to - from) * t;
    input.InjectMove(p.x, p.y);
    host_->Frame();
  }
  input.InjectUp(to.x, to.y);
  host_->Frame();

  SimJson answer{{"ok", true}};
  answer["from"] = PointJson(from);
  answer["to"] = PointJson(to);
  answer["frames"] = frames + 2;
  return answer;
}

SimJson SimSession::Call(const Command& cmd) {
  Engine& engine = host_->engine();
  std::string method = cmd.Text("method");
  const nlohmann::json* args = cmd.Find("args");
  // Stands in for absent "args", so the bound method is handed an array in either case.
  static const nlohmann::json kNoArgs = nlohmann::json::array();
  if (args && !args->is_array()) cmd.BadArgument("args", "an array of arguments");
  Component* c = ComponentArg(engine, cmd);
  // A copy of its own, so the error text built after the call need not reach back into the
  // component, which the method may have destroyed.
  const std::string type(c->TypeName());
  auto methods = ReflectedMethods(*c);
  auto it = std::find_if(methods.begin(), methods.end(), [&](const auto& m) { return m.first == method; });
  if (it == methods.end()) {
    std::string known;
    for (const auto& m : methods) known += (known.empty() ? "" : ", ") + m.first;
    cmd.Fail(type + " has no method " + Quote(method) +
             (known.empty() ? " (it binds none)" : " (it has " + known + ")"));
  }
  // Only JSON errors, such as a wrong argument type, are reported as bad arguments. Other
  // exceptions pass on to HandleCommand, which answers "failed".
  try {
    it->second(args ? *args : kNoArgs);
  } catch (const nlohmann::json::exception& e) {
    cmd.Fail("bad arguments for " + type + "." + method + ": " + e.what());
  }
  return SimJson{{"ok", true}};
}

SimJson SimSession::Inspect(const Command& cmd) {
  Engine& engine = host_->engine();
  SimJson answer{{"ok", true}};
  // "component" takes precedence: an "object" beside it only says where to look, and the answer
  // describes the component. An "object" alone describes the whole object.
  if (cmd.Has("component")) {
    Component* c = ComponentArg(engine, cmd);
    answer["type"] = std::string(c->TypeName());
    answer["path"] = PathOrNull(c->gameObject());
    answer["enabled"] = c->enabled();
    answer["fields"] = InspectFields(*c);
    return answer;
  }
  if (!cmd.Has("object")) cmd.Fail("give \"object\" or \"component\" (or both)");
  SimJson described = InspectObject(*ResolveArg(engine, cmd, "object"));
  for (auto it = described.begin(); it != described.end(); ++it) answer[it.key()] = std::move(it.value());
  return answer;
}

SimJson SimSession::Set(const Command& cmd) {
  GameObject* obj = ResolveArg(host_->engine(), cmd, "object");
  // Everything is checked before anything changes.
  std::optional<Vec3> position = OptVec3(cmd, "localPosition");
  std::optional<Vec3> euler = OptVec3(cmd, "eulerAngles");
  std::optional<bool> active;
  if (const nlohmann::json* a = cmd.Find("active")) {
    if (!a->is_boolean()) cmd.BadArgument("active", "true or false");
    active = a->get<bool>();
  }
  // This tests whether the arguments were given, not their values, so "active": false alone is a
  // valid command.
  if (!position && !euler && !active) cmd.Fail("give \"localPosition\", \"eulerAngles\" or \"active\"");
  if (position) obj->SetLocalPosition(*position);
  if (euler) obj->SetEulerAngles(*euler);
  // Comes last, so an object being switched on already has its new position and angles.
  if (active) obj->SetActive(*active);
  SimJson answer{{"ok", true}};
  answer["path"] = PathOf(*obj);
  // Read back from the object rather than echoed from the command, so fields that were not set are
  // reported too.
  answer["localPosition"] = Vec3Json(obj->localPosition());
  answer["eulerAngles"] = Vec3Json(obj->eulerAngles());
  answer["activeSelf"] = obj->activeSelf();
  return answer;
}

// No match is not a failure: the answer is "ok" with an empty list.
SimJson SimSession::Find(const Command& cmd) {
  SimJson paths = SimJson::array();
  for (std::string& p : FindActivePaths(host_->engine(), cmd.Text("name"))) paths.push_back(std::move(p));
  SimJson answer{{"ok", true}};
  answer["paths"] = std::move(paths);
  return answer;
}

}  // namespace tov
