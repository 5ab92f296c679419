#pragma once
// Components describe their fields (and the methods a scene may bind) by name. The
// inspector of the scenario runner turns this into JSON; scene bindings and the runner's
// "call" look methods up here. Only JSON's declarations come in here, since nearly every
// component includes this: a component that builds a JSON value of its own, or reads a
// call's arguments by hand, includes reflect_json.h.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
  void Field(std::string_view n, int v);
  void Field(std::string_view n, float v);
  void Field(std::string_view n, double v);
  void Field(std::string_view n, bool v);
  void Field(std::string_view n, const std::string& v);
  void Field(std::string_view n, const char* v);
  void Field(std::string_view n, Vec3 v);
  void Field(std::string_view n, Color c);
  void Field(std::string_view n, const Ref<GameObject>& r);
  void Field(std::string_view n, const std::vector<Ref<GameObject>>& list);
  template <class T>
    requires std::is_base_of_v<Component, T>
  void Field(std::string_view n, const Ref<T>& r) { ComponentRef(n, r.get()); }
  void Field(std::string_view n, const std::vector<int>& v);
  void Field(std::string_view n, const std::vector<std::string>& v);

  /// Argument `i` of a call as T: T{} when the call has fewer arguments; an argument of
  /// another kind throws (the runner answers "bad arguments"). T is one of ArgType's.
  template <class T>
  static T Arg(const Json& args, size_t i = 0);
  template <class T>
  static constexpr bool ArgType = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                  std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

  /// Binds a member with arguments converted from JSON (numbers, flags, texts) by `Arg`.
  template <class C, class... A>
  void Bind(std::string_view name, C* self, void (C::*method)(A...)) {
    static_assert((ArgType<std::decay_t<A>> && ...), "a bound method takes only int, float, double, bool or string arguments");
    Method(name, [self, method](const Json& args) { CallWith<C, A...>(self, method, args, std::index_sequence_for<A...>{}); });
  }

 private:
  template <class C, class... A, size_t... I>
  static void CallWith(C* self, void (C::*method)(A...), const Json& args, std::index_sequence<I...>) {
    (self->*method)(Arg<std::decay_t<A>>(args, I)...);
  }
};

// Defined once, where the whole JSON library is (reflect.cpp).
extern template int Reflector::Arg<int>(const Json&, size_t);
extern template float Reflector::Arg<float>(const Json&, size_t);
extern template double Reflector::Arg<double>(const Json&, size_t);
extern template bool Reflector::Arg<bool>(const Json&, size_t);
extern template std::string Reflector::Arg<std::string>(const Json&, size_t);

}  // namespace tov
