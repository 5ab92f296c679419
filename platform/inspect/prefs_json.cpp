/*
 * Converts stored preferences to and from small JSON objects whose single key names the value's
 * type. PrefsJson lists a store, IsPrefsValue checks a value to be written, and WritePrefsValue
 * writes it. The check has to come first, because the write reads the value without testing its
 * shape or range.
 */
#include "platform/inspect/prefs_json.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/inspect/inspector.h"

namespace tov {

nlohmann::ordered_json PrefsJson(PrefsStore& store) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const PrefsEntry& e : store.All()) {
    std::string type(PrefsTypeName(e.type));
    switch (e.type) {
      case PrefsType::Int: out[e.key] = nlohmann::ordered_json{{type, e.intValue}}; break;
      case PrefsType::Float: out[e.key] = nlohmann::ordered_json{{type, NumberJson(e.floatValue)}}; break;
      case PrefsType::Text: out[e.key] = nlohmann::ordered_json{{type, e.textValue}}; break;
    }
  }
  return out;
}

bool IsPrefsValue(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (!value.is_object() || value.size() != 1) return false;
  const std::string& type = value.begin().key();
  const nlohmann::json& v = value.begin().value();
  if (type == "int") {
    // Unsigned numbers are compared as unsigned, since 18446744073709551615 read as int64_t would
    // become -1 and pass the range test.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
  }
  // The limit keeps the later conversion to float from overflowing.
  if (type == "float") return v.is_number() && std::abs(v.get<double>()) <= FLT_MAX;
  return type == "text" && v.is_string();
}

bool WritePrefsValue(PrefsStore& store, const std::string& key, const nlohmann::json& value) {
  if (value.is_null()) return store.DeleteKey(key);
  const std::string& type = value.begin().key();
  const nlohmann::json& v = value.begin().value();
  if (type == "int") return store.SetInt(key, static_cast<int32_t>(v.get<int64_t>()));
  if (type == "float") return store.SetFloat(key, v.get<float>());
  // For a checked value, text is the one type left here.
  return store.SetString(key, v.get<std::string>());
}

}  // namespace tov
