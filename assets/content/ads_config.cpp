#include "assets/content/ads_config.h"

#include <cmath>
#include <sstream>

#include "assets/content/json_reader.h"

namespace content {

using detail::Json;
using detail::Key;
using detail::Reader;

namespace {

// The message in IdField spells this limit out by hand, so the two change together.
constexpr size_t kMaxId = 128;
constexpr double kMaxSeconds = 60.0;

// Ids go into requests and nowhere else: plain characters only.
bool IsId(const std::string& s) {
  if (s.empty() || s.size() > kMaxId) return false;
  for (char c : s) {
    // Spelled-out ranges do not depend on the locale, and the bytes of a non-ASCII letter match
    // none of them, so such ids are refused.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && std::string_view("-_.:/~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool IdField(Reader& r, const Json& obj, const std::string& path, std::string_view key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return r.Fail(Key(path, key), "missing");
  // The type test has to come first, since get<std::string>() throws on any other type. An id
  // written as a bare number is therefore refused, digits or not.
  if (!it->is_string() || !IsId(it->get<std::string>()))
    return r.Fail(Key(path, key), "expected an id of 1 to 128 letters, digits and - _ . : / ~");
  out = it->get<std::string>();
  return true;
}

// 0.5 as "0.5", 60 as "60".
std::string Trim(double v) {
  std::ostringstream out;
  // Default stream formatting drops trailing zeros, where std::to_string would give "0.500000".
  out << v;
  return out.str();
}

// An optional number in [min, max]; absent keeps `out`.
bool OptionalNumber(Reader& r, const Json& obj, const std::string& path, std::string_view key, double min, double max,
                    double& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  // is_number() guards the get calls, which throw on other types. Both ends are allowed: with 0 to
  // 1, a 1 passes and 1.01 fails.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max)
    return r.Fail(Key(path, key), "expected a number from " + Trim(min) + " to " + Trim(max));
  out = it->get<double>();
  return true;
}

struct NumberKey {
  std::string_view key;
  double min, max;
  double* out;
};

// The optional section obj[key] with these numbers, each optional.
bool ReadNumbers(Reader& r, const Json& obj, const std::string& path, std::string_view key,
                 std::initializer_list<NumberKey> numbers) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  const std::string where = Key(path, key);
  if (!it->is_object()) return r.Fail(where, "expected an object");
  // Names are checked before any number is read, so a misspelt "filRate" is an error instead of
  // quietly leaving the default in place.
  for (const auto& [name, value] : it->items()) {
    bool known = false;
    for (const NumberKey& n : numbers) known = known || n.key == name;
    if (!known) return r.Fail(Key(where, name), "unknown key");
  }
  for (const NumberKey& n : numbers)
    if (!OptionalNumber(r, *it, where, n.key, n.min, n.max, *n.out)) return false;
  return true;
}

bool ReadStandIn(Reader& r, const Json& ads, tov::StandInSettings& s) {
  auto it = ads.find("standIn");
  if (it == ads.end()) return true;
  if (!detail::CheckObject(r, *it, "ads.standIn", {"videoSeconds", "primary", "secondary"})) return false;
  const std::string path = "ads.standIn";
  // A video lasts at least 1 second, while the load and ready delays below may be 0.
  return OptionalNumber(r, *it, path, "videoSeconds", 1.0, kMaxSeconds, s.videoSeconds) &&
         ReadNumbers(r, *it, path, "primary",
                     {{"fillRate", 0, 1, &s.primary.fillRate},
                      {"loadSeconds", 0, kMaxSeconds, &s.primary.loadSeconds},
                      {"showFailRate", 0, 1, &s.primary.showFailRate}}) &&
         ReadNumbers(r, *it, path, "secondary",
                     {{"fillRate", 0, 1, &s.secondary.fillRate},
                      {"readySeconds", 0, kMaxSeconds, &s.secondary.readySeconds},
                      {"showFailRate", 0, 1, &s.secondary.showFailRate}});
}

}  // namespace

bool ReadAdsConfig(Reader& r, const Json& root, AdsConfig& out) {
  auto it = root.find("ads");
  if (it == root.end()) return r.Fail("ads", "missing");
  const Json& ads = *it;
  if (!detail::CheckObject(r, ads, "ads", {"primary", "secondary", "standIn"})) return false;

  auto primary = ads.find("primary");
  if (primary == ads.end()) return r.Fail("ads.primary", "missing");
  if (!detail::CheckObject(r, *primary, "ads.primary", {"rewardedAdUnitId", "testRewardedAdUnitId", "testDeviceId"}) ||
      !IdField(r, *primary, "ads.primary", "rewardedAdUnitId", out.rewardedAdUnitId) ||
      !IdField(r, *primary, "ads.primary", "testRewardedAdUnitId", out.testRewardedAdUnitId) ||
      !IdField(r, *primary, "ads.primary", "testDeviceId", out.testDeviceId))
    return false;

  auto secondary = ads.find("secondary");
  if (secondary == ads.end()) return r.Fail("ads.secondary", "missing");
  if (!detail::CheckObject(r, *secondary, "ads.secondary", {"gameId", "testMode"}) ||
      !IdField(r, *secondary, "ads.secondary", "gameId", out.secondaryGameId))
    return false;
  // AdsConfig has a default for this flag, but the file must still state it: leaving it out is an
  // error.
  auto testMode = secondary->find("testMode");
  if (testMode == secondary->end()) return r.Fail("ads.secondary.testMode", "missing");
  if (!testMode->is_boolean()) return r.Fail("ads.secondary.testMode", "expected true or false");
  out.secondaryTestMode = testMode->get<bool>();

  return ReadStandIn(r, ads, out.standIn);
}

}  // namespace content
