/*
 * Parses a content file and reads checked values out of the resulting JSON. Reader::Parse comes
 * first; the field helpers then look up a key, test its type and range, and hand the value over
 * through `out` or a pointer into the document. A failing helper records its message in the shared
 * Reader and returns false or nullptr, so callers can chain calls with && and ask the Reader for
 * the error at the end. Key and Item build the paths those messages carry.
 */
#include "assets/content/json_reader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace content::detail {

bool Reader::Parse(Json& out) {
  // A folder opens as a stream on Linux and reads as nothing: it would pass for empty JSON.
  std::error_code ec;
  // The error_code overload does not throw. For a file that does not exist it returns false, and
  // the failed open below reports it.
  if (std::filesystem::is_directory(file_, ec)) return Fail("", "cannot read the file: it is a folder");
  // Binary mode keeps line endings as they are, so the byte position in a syntax error matches the
  // file on every platform.
  std::ifstream in(file_, std::ios::binary);
  if (!in) return Fail("", "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail("", "cannot read the file");
  // The library reports syntax errors (and numbers too large for a double) by throwing;
  // keep that inside this function. what() starts with a tag such as
  // "[json.exception.parse_error.101] ", which says nothing to a content author.
  auto untagged = [](const char* what) {
    std::string s = what;
    size_t tagEnd = s.find("] ");
    // Skips the two characters "] " as well; a message without a tag is passed on whole.
    return tagEnd == std::string::npos ? s : s.substr(tagEnd + 2);
  };
  try {
    out = Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    // parse_error derives from Json::exception, so it must be caught first or the byte position
    // would be lost.
    return Fail("", "invalid JSON (byte " + std::to_string(e.byte) + "): " + untagged(e.what()));
  } catch (const Json::exception& e) {
    return Fail("", "invalid JSON: " + untagged(e.what()));
  }
  if (!out.is_object()) return Fail("", "expected a JSON object at the top level");
  return true;
}

// Once this has run error_ cannot be empty, since it holds at least ": ". Failed() and
// Result::Ok() depend on that, as they tell failure by a non-empty text alone.
bool Reader::Fail(const std::string& path, std::string_view what) {
  if (error_.empty()) {
    error_ = file_ + ": ";
    if (!path.empty()) error_ += path + ": ";
    error_ += what;
  }
  return false;
}

// Key("", "levels") gives "levels" and Key("levels[4]", "pairs") gives "levels[4].pairs"; an empty
// path stands for the top level.
std::string Key(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Item(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Refusing unknown keys catches a misspelt optional one, such as "shinines", which would otherwise
// silently leave the default in place. Absent keys are not noticed here; that is left to whoever
// reads them.
bool CheckObject(Reader& r, const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) return r.Fail(path, "expected an object");
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known) return r.Fail(Key(path, key), "unknown key");
  }
  return true;
}

namespace {

// obj[key], or nullptr with a "missing" error.
const Json* Member(Reader& r, const Json& obj, const std::string& path, std::string_view key) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    r.Fail(Key(path, key), "missing");
    return nullptr;
  }
  // Points into `obj` rather than at a copy, so the result is valid only while the parsed document
  // lives and is not changed.
  return &*it;
}

// Tests the value after narrowing: 1e39 is a finite double but becomes infinity as a float and is
// refused. `out` may be written even when the result is false.
bool FiniteNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = static_cast<float>(j.get<double>());
  return std::isfinite(out);
}

// The letters are compared as ASCII ranges, so the outcome does not hang on the locale. "cup_2"
// passes, while "2cup" and "_cup" fail on the first character.
bool IsName(const std::string& s) {
  if (s.empty() || s.size() > 32) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(s[0])) return false;
  for (char c : s)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

}  // namespace

const Json* ArrayField(Reader& r, const Json& obj, const std::string& path, std::string_view key) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return nullptr;
  if (!j->is_array() || j->empty()) {
    r.Fail(Key(path, key), "expected a non-empty array");
    return nullptr;
  }
  return j;
}

std::string RangeText(Range range) {
  char text[64];
  // %g leaves out trailing zeros, giving "from 0.001 to 100" where std::to_string would print
  // 0.001000.
  std::snprintf(text, sizeof text, "from %g to %g", range.min, range.max);
  return text;
}

bool FloatInRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, Range range, float& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  // Compared as a double, before narrowing. With a maximum of 100, 100.000000001 is refused here,
  // though as a float it would round to exactly 100.
  if (!j->is_number() || !(j->get<double>() >= range.min && j->get<double>() <= range.max))
    return r.Fail(Key(path, key), "expected a number " + RangeText(range));
  out = static_cast<float>(j->get<double>());
  return true;
}

bool Vec3InRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, Range range, tov::Vec3& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  double v[3] = {0, 0, 0};
  bool ok = j->is_array() && j->size() == 3;
  // Stops at the first bad element, and `out` is assigned only once all three have passed.
  for (size_t i = 0; ok && i < 3; ++i) {
    ok = (*j)[i].is_number();
    if (ok) v[i] = (*j)[i].get<double>();
    ok = ok && v[i] >= range.min && v[i] <= range.max;
  }
  if (!ok) return r.Fail(Key(path, key), "expected [x, y, z], each " + RangeText(range));
  out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return true;
}

bool PositiveFloat(Reader& r, const Json& obj, const std::string& path, std::string_view key, float& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  // The sign is tested on the float, so a number too small for one, such as 1e-50, has become 0
  // and is refused.
  if (!FiniteNumber(*j, out) || out <= 0) return r.Fail(Key(path, key), "expected a positive number");
  return true;
}

bool UnitFloat(Reader& r, const Json& obj, const std::string& path, std::string_view key, float& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  if (!FiniteNumber(*j, out) || out < 0 || out > 1) return r.Fail(Key(path, key), "expected a number in 0..1");
  return true;
}

bool IntInRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, int64_t min, int64_t max,
                int64_t& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  bool ok = j->is_number_integer();
  // Large unsigned values must be stopped before the signed read below: 18446744073709551615 would
  // turn into -1 and pass if min were negative. `max` itself must not be negative, or this cast
  // would make it huge.
  if (ok && j->is_number_unsigned()) ok = j->get<uint64_t>() <= static_cast<uint64_t>(max);
  if (ok) out = j->get<int64_t>();
  // `out` already holds the value when the range test fails, so callers must not use it after
  // false.
  if (!ok || out < min || out > max) {
    std::string what = min == 1 && max == INT32_MAX ? "expected a positive integer"
                                                   : "expected an integer from " + std::to_string(min) + " to " +
                                                         std::to_string(max);
    return r.Fail(Key(path, key), what);
  }
  return true;
}

bool Vec3Field(Reader& r, const Json& obj, const std::string& path, std::string_view key, bool positive,
               tov::Vec3& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  float v[3];
  bool ok = j->is_array() && j->size() == 3;
  // v starts uninitialised; it is read below only if ok, which means all three elements were
  // filled.
  for (size_t i = 0; ok && i < 3; ++i) ok = FiniteNumber((*j)[i], v[i]) && (!positive || v[i] > 0);
  if (!ok) return r.Fail(Key(path, key), positive ? "expected [x, y, z] of positive numbers" : "expected [x, y, z]");
  out = {v[0], v[1], v[2]};
  return true;
}

bool ColorField(Reader& r, const Json& obj, const std::string& path, std::string_view key, tov::Color& out) {
  const Json* j = Member(r, obj, path, key);
  if (!j) return false;
  // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour and a fourth number replaces it.
  float c[4] = {1, 1, 1, 1};
  bool ok = j->is_array() && (j->size() == 3 || j->size() == 4);
  for (size_t i = 0; ok && i < j->size(); ++i) ok = FiniteNumber((*j)[i], c[i]) && c[i] >= 0 && c[i] <= 1;
  if (!ok) return r.Fail(Key(path, key), "expected [r, g, b] or [r, g, b, a], each in 0..1");
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// `path` already names the value itself, as in "levels[4].kinds[2]", whereas NameField is given
// the enclosing object's path and adds the key.
bool NameValue(Reader& r, const Json& j, const std::string& path, std::string& out) {
  if (!j.is_string() || !IsName(j.get<std::string>()))
    return r.Fail(path, "expected a name of letters, digits and '_' starting with a letter (at most 32)");
  out = j.get<std::string>();
  return true;
}

bool NameField(Reader& r, const Json& obj, const std::string& path, std::string_view key, std::string& out) {
  const Json* j = Member(r, obj, path, key);
  // When the key is absent Member has recorded the error, and && keeps the null pointer from being
  // dereferenced.
  return j && NameValue(r, *j, Key(path, key), out);
}

}  // namespace content::detail
