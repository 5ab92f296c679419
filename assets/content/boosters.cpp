// boosters.json: the boosters' own numbers, by the boosters' names.
#include "assets/content/content.h"
#include "assets/content/json_reader.h"

#include <algorithm>
#include <iterator>

namespace content {

using detail::Json;
using detail::Reader;

namespace {

// The boosters that take numbers here.
constexpr std::string_view kNumbered[] = {"magnet"};

// The separator is empty only before the first name, so "a" and "b" give "a, b".
std::string Listed(BoosterNames names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// Every entry is a booster of the game's table that takes numbers here.
bool CheckEntries(Reader& r, const Json& root, BoosterNames boosters) {
  if (!root.is_object()) return r.Fail("", "expected an object");
  for (const auto& [key, value] : root.items()) {
    const bool known = std::find(boosters.begin(), boosters.end(), key) != boosters.end();
    const bool numbered = std::find(std::begin(kNumbered), std::end(kNumbered), key) != std::end(kNumbered);
    // This test comes first so that a misspelt name gets the list of boosters, while a real
    // booster without numbers gets the message below.
    if (!known) return r.Fail(key, "unknown key: not a booster (the boosters are " + Listed(boosters) + ")");
    if (!numbered) return r.Fail(key, "unknown key: the " + key + " takes no numbers here");
  }
  return true;
}

}  // namespace

Result<BoostersDef> LoadBoosters(const std::filesystem::path& file, BoosterNames boosters) {
  Reader r(file);
  Json root;
  BoostersDef out;
  if (r.Parse(root) && CheckEntries(r, root, boosters)) {
    auto magnet = root.find("magnet");
    // CheckEntries only refuses surplus entries, so an empty object passes it and is caught here.
    if (magnet == root.end()) {
      r.Fail("magnet", "missing");
    } else if (detail::CheckObject(r, *magnet, "magnet", {"Pick_NO_Obj"})) {
      int64_t pairs = 0;
      // The range check leaves 1 to kMaxMagnetPairs, so narrowing to int loses nothing. On failure
      // magnetPairs keeps its default, but the recorded error makes the function return an empty
      // result anyway.
      if (detail::IntInRange(r, *magnet, "magnet", "Pick_NO_Obj", 1, kMaxMagnetPairs, pairs)) out.magnetPairs = static_cast<int>(pairs);
    }
  }
  if (r.Failed()) return {{}, r.Error()};
  return {out, {}};
}

}  // namespace content
