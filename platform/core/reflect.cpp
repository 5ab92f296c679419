/*
 * Turns typed fields into the few virtual calls a concrete reflector implements: plain values go
 * to Value as JSON, object references to ObjectRef or ObjectList. Arg works the other way, reading
 * a bound method's arguments out of JSON.
 */
#include "platform/core/reflect.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace tov {

void Reflector::Field(std::string_view n, int v) { Value(n, v); }
void Reflector::Field(std::string_view n, float v) { Value(n, v); }
void Reflector::Field(std::string_view n, double v) { Value(n, v); }
void Reflector::Field(std::string_view n, bool v) { Value(n, v); }
void Reflector::Field(std::string_view n, const std::string& v) { Value(n, v); }
// `v` must not be null, as a std::string is built from it.
void Reflector::Field(std::string_view n, const char* v) { Value(n, std::string(v)); }
void Reflector::Field(std::string_view n, Vec3 v) { Value(n, Json::array({v.x, v.y, v.z})); }
void Reflector::Field(std::string_view n, Color c) { Value(n, Json::array({c.r, c.g, c.b, c.a})); }
void Reflector::Field(std::string_view n, const Ref<GameObject>& r) { ObjectRef(n, r.get()); }
// A destroyed or empty Ref stays in the list as nullptr, so positions match the source.
void Reflector::Field(std::string_view n, const std::vector<Ref<GameObject>>& list) {
  std::vector<const GameObject*> objs;
  for (auto& r : list) objs.push_back(r.get());
  ObjectList(n, objs);
}
void Reflector::Field(std::string_view n, const std::vector<int>& v) { Value(n, Json(v)); }
void Reflector::Field(std::string_view n, const std::vector<std::string>& v) { Value(n, Json(v)); }

template <class T>
T Reflector::Arg(const Json& args, size_t i) {
  // Arguments that are not an array count as none: a method taking (int, bool) called with [5]
  // gets 5 and false.
  if (!args.is_array() || i >= args.size()) return T{};
  return args[i].get<T>();
}

// A new argument type needs a line here, its extern twin in the header and an entry in ArgType.
template int Reflector::Arg<int>(const Json&, size_t);
template float Reflector::Arg<float>(const Json&, size_t);
template double Reflector::Arg<double>(const Json&, size_t);
template bool Reflector::Arg<bool>(const Json&, size_t);
template std::string Reflector::Arg<std::string>(const Json&, size_t);

}  // namespace tov
