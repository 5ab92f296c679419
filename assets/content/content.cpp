// levels.json, time_table.json and themes.json, and the checks across all four files.
#include "assets/content/content.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "assets/content/json_reader.h"

namespace content {

using detail::Item;
using detail::Json;
using detail::Key;
using detail::Reader;

namespace {

// Fills the level as it goes, so a failure leaves it half written; LoadList then drops the whole
// list.
bool ReadLevel(Reader& r, const Json& j, const std::string& path, LevelDef& level) {
  if (!detail::CheckObject(r, j, path, {"pairs", "seed", "kinds", "theme"})) return false;
  int64_t pairs = 0, seed = 0;
  if (!detail::IntInRange(r, j, path, "pairs", 1, kMaxLevelPairs, pairs)) return false;
  // Read as 64 bits so that the full unsigned range, up to 4294967295, can be checked before it is
  // narrowed.
  if (!detail::IntInRange(r, j, path, "seed", 0, UINT32_MAX, seed)) return false;
  level.pairs = static_cast<int>(pairs);
  level.seed = static_cast<uint32_t>(seed);
  const Json* kinds = detail::ArrayField(r, j, path, "kinds");
  if (!kinds) return false;
  std::string kindsPath = Key(path, "kinds");
  // With pairs 3 and two kinds listed the level is refused. Past this point the list is also no
  // longer than kMaxLevelPairs, because pairs was checked against it.
  if (kinds->size() != static_cast<size_t>(pairs))
    return r.Fail(kindsPath, "lists " + std::to_string(kinds->size()) + " kinds but pairs is " +
                                 std::to_string(pairs) + " (one pair per kind)");
  std::set<std::string> seen;
  for (size_t k = 0; k < kinds->size(); ++k) {
    std::string name;
    if (!detail::NameValue(r, (*kinds)[k], Item(kindsPath, k), name)) return false;
    // Two objects share a name only when they are one pair.
    if (!seen.insert(name).second) return r.Fail(Item(kindsPath, k), "kind \"" + name + "\" listed twice");
    level.kinds.push_back(name);
  }
  // Without the key the theme stays empty, which LoadContent accepts as known.
  if (j.contains("theme") && !detail::NameField(r, j, path, "theme", level.theme)) return false;
  return true;
}

bool ReadMaterial(Reader& r, const Json& theme, const std::string& path, std::string_view key, MaterialDef& m) {
  std::string matPath = Key(path, key);
  auto it = theme.find(key);
  if (it == theme.end()) return r.Fail(matPath, "missing");
  const Json& j = *it;
  if (!detail::CheckObject(r, j, matPath, {"name", "color", "shininess"})) return false;
  if (!detail::NameField(r, j, matPath, "name", m.name)) return false;
  if (!detail::ColorField(r, j, matPath, "color", m.color)) return false;
  // Only shininess is optional: when absent, MaterialDef's default stays; when present, it has to
  // be valid.
  return !j.contains("shininess") || detail::UnitFloat(r, j, matPath, "shininess", m.shininess);
}

bool ReadTheme(Reader& r, const Json& j, const std::string& path, ThemeDef& theme) {
  if (!detail::CheckObject(r, j, path, {"name", "background", "wall", "ring", "door", "hole"})) return false;
  return detail::NameField(r, j, path, "name", theme.name) && ReadMaterial(r, j, path, "background", theme.background) &&
         ReadMaterial(r, j, path, "wall", theme.wall) && ReadMaterial(r, j, path, "ring", theme.ring) &&
         ReadMaterial(r, j, path, "door", theme.door) && ReadMaterial(r, j, path, "hole", theme.hole);
}

// Reads root[key] as a non-empty array with `read` for each element.
template <typename T, typename ReadFn>
Result<std::vector<T>> LoadList(const std::filesystem::path& file, std::string_view key, ReadFn read) {
  Reader r(file);
  Json root;
  std::vector<T> out;
  if (r.Parse(root) && detail::CheckObject(r, root, "", {key})) {
    if (const Json* items = detail::ArrayField(r, root, "", key)) {
      // Sized up front so that each element is read in place, starting from T's defaults, which
      // optional fields keep.
      out.resize(items->size());
      for (size_t i = 0; i < items->size(); ++i)
        if (!read(r, (*items)[i], Item(std::string(key), i), out[i])) break;
    }
  }
  // The break above carries no flag of its own: a `read` that returns false must have recorded an
  // error in `r`, or a half-read list would be returned as a success.
  if (r.Failed()) return {{}, r.Error()};
  return {std::move(out), {}};
}

}  // namespace

Result<std::vector<LevelDef>> LoadLevels(const std::filesystem::path& file) {
  return LoadList<LevelDef>(file, "levels", ReadLevel);
}

Result<std::vector<int32_t>> LoadTimeTable(const std::filesystem::path& file) {
  return LoadList<int32_t>(file, "LevelFinishTime", [](Reader& r, const Json& j, const std::string& path, int32_t& out) {
    // Fractions such as 2.5 and texts are not integers. Large unsigned values are turned away
    // before the conversion to int64_t, which could not hold the largest of them.
    bool ok = j.is_number_integer() && (!j.is_number_unsigned() || j.get<uint64_t>() <= INT32_MAX);
    // A refused value becomes 0, which lies below kMinLevelSeconds, so the one range test reports
    // a wrong type and a wrong size alike.
    int64_t seconds = ok ? j.get<int64_t>() : 0;
    if (seconds < kMinLevelSeconds || seconds > kMaxLevelSeconds)
      return r.Fail(path, "expected a whole number of seconds from " + std::to_string(kMinLevelSeconds) + " to " +
                              std::to_string(kMaxLevelSeconds));
    out = static_cast<int32_t>(seconds);
    return true;
  });
}

Result<std::vector<ThemeDef>> LoadThemes(const std::filesystem::path& file) {
  return LoadList<ThemeDef>(file, "themes", ReadTheme);
}

// The files load one after another and the first error ends the run, so the cross-checks below
// work only on files that are valid by themselves.
Result<Content> LoadContent(const std::filesystem::path& dir, BoosterNames boosters) {
  Content c;
  auto catalogue = LoadCatalogue(dir / "objects.json");
  if (!catalogue) return {{}, catalogue.error};
  auto levels = LoadLevels(dir / "levels.json");
  if (!levels) return {{}, levels.error};
  auto times = LoadTimeTable(dir / "time_table.json");
  if (!times) return {{}, times.error};
  auto themes = LoadThemes(dir / "themes.json");
  if (!themes) return {{}, themes.error};
  auto numbers = LoadBoosters(dir / "boosters.json", boosters);
  if (!numbers) return {{}, numbers.error};

  // Never parses anything: it only gives the cross-check errors the same "file: place: what" form
  // as the others.
  Reader levelsFile(dir / "levels.json");
  for (size_t i = 0; i < levels.value.size() && !levelsFile.Failed(); ++i)
    for (size_t k = 0; k < levels.value[i].kinds.size(); ++k) {
      const std::string& name = levels.value[i].kinds[k];
      if (!catalogue.value.Find(name)) {
        levelsFile.Fail(Item(Key(Item("levels", i), "kinds"), k), "unknown kind \"" + name + "\" (not in objects.json)");
        // Leaves only the inner loop; the outer one stops on Failed(). The error reported is thus
        // the first unknown kind in file order.
        break;
      }
    }
  // After an unknown kind this loop does not run at all, so kinds are reported ahead of themes.
  for (size_t i = 0; i < levels.value.size() && !levelsFile.Failed(); ++i) {
    const std::string& theme = levels.value[i].theme;
    bool known = theme.empty() || std::any_of(themes.value.begin(), themes.value.end(),
                                              [&](const ThemeDef& t) { return t.name == theme; });
    if (!known) levelsFile.Fail(Key(Item("levels", i), "theme"), "unknown theme \"" + theme + "\" (not in themes.json)");
  }
  if (levelsFile.Failed()) return {{}, levelsFile.Error()};
  // The table may be longer than the level list: 12 entries for 10 levels pass, 9 do not. Surplus
  // entries stay in the table.
  if (times.value.size() < levels.value.size()) {
    Reader timesFile(dir / "time_table.json");
    timesFile.Fail("LevelFinishTime", std::to_string(times.value.size()) + " entries for " +
                                          std::to_string(levels.value.size()) + " levels in levels.json");
    return {{}, timesFile.Error()};
  }

  // Moved only now, since the checks and their messages above still read these values.
  c.catalogue = std::move(catalogue.value);
  c.levels = std::move(levels.value);
  c.timeTable = std::move(times.value);
  c.themes = std::move(themes.value);
  c.boosters = numbers.value;
  return {std::move(c), {}};
}

std::filesystem::path DefaultContentDir() {
  const char* env = std::getenv("TOVARIN_CONTENT_DIR");
  // getenv returns null for an unset variable, so the pointer is tested before its first character
  // is read.
  if (env && *env) return env;
  return std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
}

}  // namespace content
