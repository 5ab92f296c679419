/*
 * Builds ordered JSON from live objects by running their components' Reflect hooks against
 * different reflectors. InspectObject writes the object's own state and passes its components to
 * InspectComponent, whose fields come from a FieldWriter; ReflectedMethods runs the same hook with
 * a collector that keeps the bound methods instead. Floating-point values go through NumberJson,
 * so their rounding is decided in one place.
 */
#include "platform/inspect/inspector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/inspect/object_path.h"

namespace tov {
namespace {

// A component ref whose ReflectAsValue chain comes back to a component already being shown
// (the default ReflectAsValue does exactly that) gets the plain form.
constexpr size_t kMaxRefDepth = 8;

// Describes the component without calling ReflectAsValue, which is what lets it end a chain of
// references. The path is null when the component has no game object.
InspectJson DefaultComponentRef(const Component& c) {
  InspectJson j = InspectJson::object();
  j["type"] = std::string(c.TypeName());
  j["path"] = c.gameObject() ? InspectJson(PathOf(*c.gameObject())) : InspectJson(nullptr);
  j["enabled"] = c.enabled();
  return j;
}

// Collects what Reflect reports, keyed by field name. A name reported twice keeps its first place
// in the order but takes the later value.
class FieldWriter : public Reflector {
 public:
  InspectJson fields = InspectJson::object();

  void Value(std::string_view name, const Json& value) override { fields[std::string(name)] = TidyJson(value); }
  void ObjectRef(std::string_view name, const GameObject* obj) override {
    fields[std::string(name)] = InspectObjectRef(obj);
  }
  void ObjectList(std::string_view name, const std::vector<const GameObject*>& objs) override {
    InspectJson list = InspectJson::array();
    for (const GameObject* o : objs) list.push_back(InspectObjectRef(o));
    fields[std::string(name)] = std::move(list);
  }
  void ComponentRef(std::string_view name, const Component* c) override {
    if (!c) {
      fields[std::string(name)] = nullptr;
      return;
    }
    // stack_ holds the components whose ReflectAsValue is running now. If A shows itself through B
    // and B through A, the second A is found on the stack and written in the plain form, which
    // ends the loop. The depth limit does the same for a long chain in which nothing repeats.
    bool showing = std::find(stack_.begin(), stack_.end(), c) != stack_.end();
    if (showing || stack_.size() >= kMaxRefDepth) {
      fields[std::string(name)] = DefaultComponentRef(*c);
      return;
    }
    // The hook writes back through this same writer under the same name and may call ComponentRef
    // again, so c has to be on the stack before the call and off it afterwards.
    stack_.push_back(c);
    // Reflection never changes the component; the hook is just not declared const.
    const_cast<Component*>(c)->ReflectAsValue(*this, name);
    stack_.pop_back();
  }

 private:
  std::vector<const Component*> stack_;
};

class MethodCollector : public Reflector {
 public:
  std::vector<std::pair<std::string, MethodFn>> methods;

  void Value(std::string_view, const Json&) override {}
  void ObjectRef(std::string_view, const GameObject*) override {}
  void ComponentRef(std::string_view, const Component*) override {}
  void ObjectList(std::string_view, const std::vector<const GameObject*>&) override {}
  void Method(std::string_view name, MethodFn fn) override { methods.emplace_back(std::string(name), std::move(fn)); }
};

}  // namespace

// Finds the shortest decimal text that reads back as the same float, then reads that text as a
// double: 0.2f, which is 0.20000000298 as a double, becomes 0.2. Infinities, NaN and values too
// large for a float come back unchanged.
double TidyNumber(double value) {
  if (!std::isfinite(value)) return value;
  float f = static_cast<float>(value);
  if (!std::isfinite(f)) return value;
  if (f == 0.0f) return 0.0;  // no "-0.0"
  char buf[32];
#ifdef __EMSCRIPTEN__
  // LLVM 14's libc++ has no floating-point to_chars: the fewest digits that read back as f.
  for (int digits = 1; digits < 10; ++digits) {
    // Nine significant digits tell any two floats apart, so the last turn leaves a usable text
    // even if the shorter ones failed. For 0.25 one digit does not read back as the same float and
    // two do.
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
#else
  auto written = std::to_chars(buf, buf + sizeof buf, f);
  double shortest = value;
  std::from_chars(buf, written.ptr, shortest);
  return shortest;
#endif
}

InspectJson NumberJson(double value) {
  double tidy = TidyNumber(value);
  constexpr double kExactInt = 9007199254740992.0;  // 2^53: every whole double below is exact
  // The limit also keeps the cast within int64_t: 1e20 is whole but stays a floating-point number,
  // as do infinities and NaN.
  if (std::isfinite(tidy) && tidy == std::floor(tidy) && std::abs(tidy) < kExactInt) return static_cast<int64_t>(tidy);
  return tidy;
}

// Copies the tree node by node because the source and the result are different JSON types.
// nlohmann::json sorts its object keys, so nested objects come out in sorted order, not in the
// order they were filled.
InspectJson TidyJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_float:
      return NumberJson(value.get<double>());
    case nlohmann::json::value_t::array: {
      InspectJson out = InspectJson::array();
      for (const auto& item : value) out.push_back(TidyJson(item));
      return out;
    }
    case nlohmann::json::value_t::object: {
      InspectJson out = InspectJson::object();
      for (const auto& [k, v] : value.items()) out[k] = TidyJson(v);
      return out;
    }
    case nlohmann::json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::number_integer:
      // Integers skip NumberJson, since float precision would change large ones: 16777217 would
      // come out as 16777216.
      return value.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned:
      return value.get<uint64_t>();
    // Null ends up here, and so would binary data, which has no plain JSON form.
    default:
      return nullptr;
  }
}

InspectJson Vec3Json(Vec3 v) { return InspectJson::array({NumberJson(v.x), NumberJson(v.y), NumberJson(v.z)}); }

InspectJson InspectObjectRef(const GameObject* obj) {
  if (!obj) return nullptr;
  InspectJson j = InspectJson::object();
  j["path"] = PathOf(*obj);
  j["active"] = obj->activeSelf();
  j["localPosition"] = Vec3Json(obj->localPosition());
  j["localScale"] = Vec3Json(obj->localScale());
  j["layer"] = obj->layer;
  j["childCount"] = obj->childCount();
  return j;
}

InspectJson InspectFields(Component& c) {
  FieldWriter writer;
  c.Reflect(writer);
  // A returned member is not moved by itself; without std::move the whole tree would be copied.
  return std::move(writer.fields);
}

InspectJson InspectComponent(Component& c) {
  InspectJson j = InspectJson::object();
  j["type"] = std::string(c.TypeName());
  j["enabled"] = c.enabled();
  j["fields"] = InspectFields(c);
  return j;
}

InspectJson InspectObject(const GameObject& obj) {
  InspectJson j = InspectJson::object();
  j["path"] = PathOf(obj);
  j["name"] = obj.name;
  j["tag"] = obj.tag;
  j["layer"] = obj.layer;
  j["activeSelf"] = obj.activeSelf();
  j["activeInHierarchy"] = obj.activeInHierarchy();
  j["position"] = Vec3Json(obj.position());
  j["localPosition"] = Vec3Json(obj.localPosition());
  j["eulerAngles"] = Vec3Json(obj.eulerAngles());
  j["localEulerAngles"] = Vec3Json(obj.localEulerAngles());
  j["localScale"] = Vec3Json(obj.localScale());
  InspectJson children = InspectJson::array();
  // Children are listed by name and not inspected in turn, so the answer stays the size of one
  // object however deep the tree below it is.
  for (size_t i = 0; i < obj.childCount(); ++i) children.push_back(obj.GetChild(i)->name);
  j["children"] = std::move(children);
  InspectJson components = InspectJson::array();
  for (const auto& c : obj.components()) components.push_back(InspectComponent(*c));
  j["components"] = std::move(components);
  return j;
}

std::vector<std::pair<std::string, Reflector::MethodFn>> ReflectedMethods(Component& c) {
  MethodCollector collector;
  c.Reflect(collector);
  return std::move(collector.methods);
}

}  // namespace tov
