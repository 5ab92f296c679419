#pragma once
// Checked reading of the content files: every helper names the place it reads with a
// path such as "levels[4].pairs", and the first failure becomes the file's one error.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace content::detail {

using Json = nlohmann::json;

/// Reading state of one file; keeps the first error.
class Reader {
 public:
  explicit Reader(const std::filesystem::path& file) : file_(file.generic_string()) {}

  /// Reads and parses the file into `out`; false (with the error set) when it cannot.
  bool Parse(Json& out);
  /// Records "file: path: what" unless an error is already recorded; always false.
  bool Fail(const std::string& path, std::string_view what);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::string error_;
};

std::string Key(const std::string& path, std::string_view key);
std::string Item(const std::string& path, size_t index);

/// `j` is an object whose keys are all in `allowed`.
bool CheckObject(Reader& r, const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed);
/// obj[key] as a non-empty array, or nullptr.
const Json* ArrayField(Reader& r, const Json& obj, const std::string& path, std::string_view key);

/// The numbers a content value may take, both ends included.
struct Range {
  double min, max;
};
/// "from 0.001 to 100".
std::string RangeText(Range range);

// Each reads obj[key] into `out`; a missing key is an error.
/// A number in `range`.
bool FloatInRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, Range range, float& out);
/// Three numbers, each in `range`.
bool Vec3InRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, Range range, tov::Vec3& out);
bool PositiveFloat(Reader& r, const Json& obj, const std::string& path, std::string_view key, float& out);
bool UnitFloat(Reader& r, const Json& obj, const std::string& path, std::string_view key, float& out);
/// An integer in min..max.
bool IntInRange(Reader& r, const Json& obj, const std::string& path, std::string_view key, int64_t min, int64_t max,
                int64_t& out);
/// Three finite numbers; with `positive`, each above 0.
bool Vec3Field(Reader& r, const Json& obj, const std::string& path, std::string_view key, bool positive,
               tov::Vec3& out);
/// [r, g, b] or [r, g, b, a], each in 0..1.
bool ColorField(Reader& r, const Json& obj, const std::string& path, std::string_view key, tov::Color& out);
/// A name of letters, digits and '_' that starts with a letter (at most 32 characters).
bool NameField(Reader& r, const Json& obj, const std::string& path, std::string_view key, std::string& out);
/// Like NameField for an array element.
bool NameValue(Reader& r, const Json& j, const std::string& path, std::string& out);

}  // namespace content::detail
