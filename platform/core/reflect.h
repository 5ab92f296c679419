#pragma once
// Components describe their fields (and the methods a scene may bind) by name. The
// inspector of the scenario runner turns this into JSON; scene bindings and the runner's
// "call" look methods up here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tov {

class Component;
class GameObject;

class Reflector {
 public:
  using Json = nlohmann::json;
  using MethodFn = std::function<void(const Json& args)>;
  virtual ~Reflector() = default;

  /// A plain value: number, flag, text, or an array/object of them.
  virtual void Value(std::string_view name, const Json& value) = 0;
  /// A reference to an object (path, active flag, local position, scale, layer, children).
  virtual void ObjectRef(std::string_view name, const GameObject* obj) = 0;
  /// A reference to a component, shown the way the component shows itself.
  virtual void ComponentRef(std::string_view name, const Component* c) = 0;
  /// A list of object references.
  virtual void ObjectList(std::string_view name, const std::vector<const GameObject*>& objs) = 0;
  /// A method a scene binding (or the runner) may call with JSON arguments.
  virtual void Method(std::string_view /*name*/, MethodFn /*fn*/) {}

  // Conveniences.
  void Field(std::string_view n, int v) { Value(n, v); }
  void Field(std::string_view n, float v) { Value(n, v); }
  void Field(std::string_view n, double v) { Value(n, v); }
  void Field(std::string_view n, bool v) { Value(n, v); }
  void Field(std::string_view n, const std::string& v) { Value(n, v); }
  void Field(std::string_view n, const char* v) { Value(n, std::string(v)); }
  void Field(std::string_view n, Vec3 v) { Value(n, Json::array({v.x, v.y, v.z})); }
  void Field(std::string_view n, Color c) { Value(n, Json::array({c.r, c.g, c.b, c.a})); }
  void Field(std::string_view n, const Ref<GameObject>& r) { ObjectRef(n, r.get()); }
  void Field(std::string_view n, const std::vector<Ref<GameObject>>& list) {
    std::vector<const GameObject*> objs;
    for (auto& r : list) objs.push_back(r.get());
    ObjectList(n, objs);
  }
  template <class T>
    requires std::is_base_of_v<Component, T>
  void Field(std::string_view n, const Ref<T>& r) { ComponentRef(n, r.get()); }
  void Field(std::string_view n, const std::vector<int>& v) { Value(n, Json(v)); }
  void Field(std::string_view n, const std::vector<std::string>& v) { Value(n, Json(v)); }

  /// Argument `i` of a call as T: T{} when the call has fewer arguments; an argument of
  /// another kind throws (the runner answers "bad arguments").
  template <class T>
  static T Arg(const Json& args, size_t i = 0) {
    if (!args.is_array() || i >= args.size()) return T{};
    return args[i].get<T>();
  }

  /// Binds a member with arguments converted from JSON (numbers, flags, texts) by `Arg`.
  template <class C, class... A>
  void Bind(std::string_view name, C* self, void (C::*method)(A...)) {
    Method(name, [self, method](const Json& args) { CallWith<C, A...>(self, method, args, std::index_sequence_for<A...>{}); });
  }

 private:
  template <class C, class... A, size_t... I>
  static void CallWith(C* self, void (C::*method)(A...), const Json& args, std::index_sequence<I...>) {
    (self->*method)(Arg<std::decay_t<A>>(args, I)...);
  }
};

}  // namespace tov
