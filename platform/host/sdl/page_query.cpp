/*
 * Answers JSON questions about the running game. AnswerPageQuery picks a handler by the question's
 * "op" and hands it one Answer, which the handler fills with fields or turns into a failure.
 * Positions are worked out in the game's screen pixels, y up, and pass through the host's
 * PixelsToWindow just before they are stored. In the browser build tovarin_query wraps this for
 * the page: it parses the text, asks the host last given to SetQueriedHost and returns the answer
 * as text.
 */
#include "platform/host/sdl/page_query.h"

#include <cmath>
#include <string>

#include "platform/host/sdl/window_host.h"
#include "platform/inspect/inspector.h"
#include "platform/inspect/object_path.h"
#include "platform/inspect/prefs_json.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_module.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tov {
namespace {

// The browser build has no exceptions: every check below is made before a value is read.
struct Answer {
  // Starts as a success, so a handler that only adds fields needs no closing step.
  PageJson json{{"ok", true}};
  // Replaces the whole object, so fields added before the failure are dropped. The result is false
  // so that a bool function can fail and return in one statement.
  bool Fail(const std::string& error) {
    json = PageJson{{"ok", false}, {"error", error}};
    return false;
  }
};

// A missing key and a value that is not a string both give "", so callers refuse the two alike.
std::string TextArg(const nlohmann::json& q, const char* key) {
  auto it = q.find(key);
  return it != q.end() && it->is_string() ? it->get<std::string>() : std::string();
}

PageJson PointJson(Vec2 p) { return PageJson::array({NumberJson(p.x), NumberJson(p.y)}); }

// A rectangle of the game's screen (pixels, origin bottom left) as [left, top, width, height]
// in the canvas's CSS pixels.
PageJson RectJson(WindowHost& host, float x, float y, float w, float h) {
  // The engine's y grows upwards, so the top edge is y + h. With a 720x1280 screen filling a
  // 450x800 canvas, the full rectangle's corners (0,1280) and (720,0) become (0,0) and (450,800),
  // giving [0,0,450,800].
  const Vec2 topLeft = host.PixelsToWindow({x, y + h}), bottomRight = host.PixelsToWindow({x + w, y});
  return PageJson::array({NumberJson(topLeft.x), NumberJson(topLeft.y), NumberJson(bottomRight.x - topLeft.x),
                          NumberJson(bottomRight.y - topLeft.y)});
}

// On null the failure is already in `a`, so callers just return.
GameObject* ObjectArg(Engine& engine, const nlohmann::json& q, Answer& a) {
  std::string path = TextArg(q, "object");
  if (path.empty()) return a.Fail("give \"object\": an object path"), nullptr;
  std::string error;
  GameObject* obj = ResolvePath(engine, path, &error);
  if (!obj) a.Fail(error);
  return obj;
}

void State(WindowHost& host, Answer& a) {
  Engine& engine = host.engine();
  a.json["scene"] = engine.activeScene() ? engine.activeScene()->name() : std::string();
  a.json["paused"] = host.paused();
  a.json["frames"] = engine.frameCount();
  a.json["screen"] = PageJson::array({host.width(), host.height()});
  Vec2 canvas = host.windowSize();
  a.json["canvas"] = PointJson(canvas);
  a.json["picture"] = RectJson(host, 0, 0, static_cast<float>(host.width()), static_cast<float>(host.height()));
  const PixelRect safe = host.input().safeArea();
  a.json["safeArea"] = RectJson(host, safe.x, safe.y, safe.width, safe.height);
}

void Find(WindowHost& host, const nlohmann::json& q, Answer& a) {
  std::string name = TextArg(q, "name");
  if (name.empty()) return void(a.Fail("give \"name\": an object name"));
  PageJson paths = PageJson::array();
  // A name that matches nothing is no failure: the answer stays ok with an empty list.
  for (std::string& p : FindActivePaths(host.engine(), name)) paths.push_back(std::move(p));
  a.json["paths"] = std::move(paths);
}

void Inspect(WindowHost& host, const nlohmann::json& q, Answer& a) {
  Engine& engine = host.engine();
  std::string type = TextArg(q, "component");
  if (!type.empty()) {
    Component* c = nullptr;
    // Tests for the key's presence, not its type: an "object" that is not a string fails in
    // ObjectArg instead of widening the search to the whole engine.
    if (q.contains("object")) {
      GameObject* obj = ObjectArg(engine, q, a);
      if (!obj) return;
      c = ComponentOn(*obj, type);
    } else {
      c = FindLiveComponent(engine, type);
    }
    if (!c) return void(a.Fail("no component \"" + type + "\""));
    a.json["type"] = type;
    a.json["path"] = c->gameObject() ? PageJson(PathOf(*c->gameObject())) : PageJson(nullptr);
    a.json["enabled"] = c->enabled();
    a.json["fields"] = InspectFields(*c);
    return;
  }
  GameObject* obj = ObjectArg(engine, q, a);
  if (!obj) return;
  PageJson described = InspectObject(*obj);
  // Merged key by key, because assigning the description whole would lose the "ok" already there.
  for (auto& [key, value] : described.items()) a.json[key] = std::move(value);
}

// A world point through the main camera, in the game's screen pixels; false when behind it.
bool Project(Vec3 world, Vec2* screen, Answer& a) {
  Camera* camera = Camera::main();
  if (!camera) return a.Fail("no main camera");
  Vec3 p = camera->WorldToScreenPoint(world);
  // Depth 0, the camera's own plane, is refused too. On failure *screen keeps its old value.
  if (p.z <= 0) return a.Fail("the point is behind the camera");
  *screen = {p.x, p.y};
  return true;
}

void Point(WindowHost& host, const nlohmann::json& q, Answer& a) {
  Engine& engine = host.engine();
  GameObject* obj = ObjectArg(engine, q, a);
  if (!obj) return;
  Vec2 screen{};
  PageJson hit = nullptr;
  // UI objects are placed by the layout, not by the main camera, so they need no camera and their
  // "hit" stays null.
  if (obj->GetComponent<RectTransform>() || obj->GetComponent<Canvas>()) {
    auto rect = engine.Module<UiModule>().ScreenRect(obj);
    if (!rect) return void(a.Fail("\"" + PathOf(*obj) + "\" is a UI object under no canvas"));
    screen = rect->center();
    a.json["rect"] = RectJson(host, rect->x, rect->y, rect->width, rect->height);
  } else {
    if (!Project(obj->position(), &screen, a)) return;
    // The main camera cannot be null here, since Project has just succeeded with it.
    Ray ray = Camera::main()->ScreenPointToRay({screen.x, screen.y, 0});
    RaycastHit h;
    // This may name another object than the one asked about, when something stands in front of it.
    if (Physics::Raycast(ray.origin, ray.direction, h) && h.gameObject) hit = PathOf(*h.gameObject);
  }
  a.json["at"] = PointJson(host.PixelsToWindow(screen));
  a.json["hit"] = std::move(hit);
}

void ProjectOp(WindowHost& host, const nlohmann::json& q, Answer& a) {
  auto it = q.find("world");
  // The size is tested before any element is read, and each element's type before get, which would
  // otherwise throw on a wrong one.
  if (it == q.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number())
    return void(a.Fail("give \"world\": [x, y, z]"));
  Vec3 world{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  Vec2 screen{};
  if (Project(world, &screen, a)) a.json["at"] = PointJson(host.PixelsToWindow(screen));
}

void PrefsOp(const nlohmann::json& q, Answer& a) {
  PrefsStore& store = Prefs::Store();
  if (auto set = q.find("set"); set != q.end()) {
    if (!set->is_object()) return void(a.Fail("\"set\" wants {\"key\":{\"int\"|\"float\"|\"text\":value}}"));
    // Every value is checked before the first is written, so one bad entry among three leaves the
    // other two unwritten as well.
    for (const auto& [key, value] : set->items())
      if (!IsPrefsValue(value)) return void(a.Fail("the value of \"" + key + "\" is not {\"int\"|\"float\"|\"text\":value} or null"));
    PrefsStore::Transaction all(store);
    for (const auto& [key, value] : set->items()) WritePrefsValue(store, key, value);
    if (!all.Commit()) return void(a.Fail("could not store the values (see the log)"));
  }
  // Read after the commit, so an answer to "set" already shows the new values.
  a.json["prefs"] = PrefsJson(store);
}

// Not owned. The browser host sets it in Run and clears it in ForgetPlatform, which its destructor
// calls, so it does not outlive the host.
WindowHost* gQueried = nullptr;

}  // namespace

PageJson AnswerPageQuery(WindowHost& host, const nlohmann::json& q) {
  Answer a;
  // A question that is valid JSON but no object, such as [1], gets an empty op and ends in the
  // unknown op failure.
  std::string op = q.is_object() ? TextArg(q, "op") : std::string();
  if (op == "state") State(host, a);
  else if (op == "find") Find(host, q, a);
  else if (op == "inspect") Inspect(host, q, a);
  else if (op == "point") Point(host, q, a);
  else if (op == "project") ProjectOp(host, q, a);
  else if (op == "prefs") PrefsOp(q, a);
  else a.Fail("unknown op \"" + op + "\" (state, find, inspect, point, project, prefs)");
  return a.json;
}

void SetQueriedHost(WindowHost* host) { gQueried = host; }

}  // namespace tov

#ifdef __EMSCRIPTEN__
// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tovarin_query(const char* question) {
  static std::string answer;
  // With exceptions off, parse reports bad text as a discarded value. A null question is read as
  // "", which is not JSON either, so it gets the same error.
  nlohmann::json q = nlohmann::json::parse(question ? question : "", nullptr, false);
  tov::PageJson a;
  if (q.is_discarded()) a = {{"ok", false}, {"error", "the question is not JSON"}};
  else if (!tov::gQueried) a = {{"ok", false}, {"error", "the game is not running"}};
  else a = tov::AnswerPageQuery(*tov::gQueried, q);
  // Bytes that are not valid UTF-8, in an object's name say, are replaced; the default handler
  // would throw.
  answer = a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}
#endif
