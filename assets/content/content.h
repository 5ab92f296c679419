#pragma once
// The game's data under content/: the object catalogue, the levels, the time table, the
// themes and the boosters' numbers. Loading never throws and never half-loads: a result
// holds either the value or one error naming the file and the place in it, e.g.
// "content/levels.json: levels[4].pairs: expected a positive integer".
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace content {

/// A value, or an error message (empty on success).
template <typename T>
struct Result {
  T value{};
  std::string error;

  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
};

enum class PartType { Box, RoundedBox, Sphere, Cylinder, Frustum, Cone, Capsule, Torus, Arc, Prism, Pyramid, Star };

/// One primitive of an object kind. Which dimensions apply depends on the type:
/// box: size; roundedBox: size, radius; sphere: radius; cylinder, cone, capsule: radius,
/// height; frustum: radius (bottom), topRadius, height; torus: major, minor; arc: major,
/// minor, degrees and optionally taper;
/// prism: sides, radius, height; pyramid: sides, radius, height and optionally topRadius;
/// star: points, radius (tips), innerRadius, height.
/// The loader keeps every number in range: dimensions and box sizes from 0.001 to 100, sides
/// and points 3 to 64, degrees 1 to 360, taper 0.01 to 1, scale 0.01 to 100 per axis,
/// offset -100 to 100, rotation -360 to 360, colours 0 to 1.
struct PartDef {
  PartType type = PartType::Box;
  tov::Vec3 size;
  float radius = 0;
  float topRadius = 0;
  float innerRadius = 0;
  float height = 0;
  float major = 0;
  float minor = 0;
  float degrees = 0;  ///< sweep of an arc
  float taper = 1;    ///< an arc's end radius over its middle radius
  int count = 0;  ///< prism or pyramid sides, star points
  tov::Vec3 offset;
  tov::Vec3 rotation;  ///< Euler degrees, tov::Quat::Euler order
  tov::Vec3 scale = tov::Vec3::One();
  tov::Color color;
};

/// The largest kind a match slot holds (a kind's `size`, before the play scene's toy scale).
/// The play box's slots and release zone are laid out for kinds up to this size.
inline constexpr float kMaxKindSize = 0.8f;
/// The smallest kind: below it a toy is hard to see and to hit with a finger.
inline constexpr float kMinKindSize = 0.2f;

/// An object kind. `name` is the scene object's name, which pairs objects.
struct KindDef {
  std::string name;
  float size = 0;  ///< largest extent of the built mesh, in world units; at most kMaxKindSize
  std::vector<PartDef> parts;
};

struct Catalogue {
  std::vector<KindDef> kinds;
  /// The kind with this name, or nullptr.
  const KindDef* Find(std::string_view name) const;
};

/// The most pairs a level may hold: the play box fits a heap of that many toys.
inline constexpr int kMaxLevelPairs = 120;
/// A level's time limit, in whole seconds.
inline constexpr int kMinLevelSeconds = 5, kMaxLevelSeconds = 3600;

struct LevelDef {
  int pairs = 0;
  uint32_t seed = 0;
  std::vector<std::string> kinds;  ///< one pair of each, so kinds.size() == pairs
  /// The name of the theme the level is dressed in; empty: one drawn at every start.
  std::string theme;
};

struct MaterialDef {
  std::string name;
  tov::Color color;
  float shininess = 0.2f;  ///< 0 matte .. 1 glossy
};

/// The five materials that dress the play box.
struct ThemeDef {
  std::string name;
  MaterialDef background, wall, ring, door, hole;
};

struct BoostersDef {
  /// Pairs one magnet run lifts out of the heap.
  int magnetPairs = 3;
};
inline constexpr int kMaxMagnetPairs = 100;

struct Content {
  Catalogue catalogue;
  std::vector<LevelDef> levels;
  std::vector<int32_t> timeTable;  ///< whole seconds per level, indexed like levels
  std::vector<ThemeDef> themes;
  BoostersDef boosters;
};

/// objects.json: {"kinds": [{"name", "size", "parts": [...]}, ...]}.
Result<Catalogue> LoadCatalogue(const std::filesystem::path& file);
/// levels.json: {"levels": [{"pairs", "seed", "kinds": [...], optional "theme"}, ...]}.
Result<std::vector<LevelDef>> LoadLevels(const std::filesystem::path& file);
/// time_table.json: {"LevelFinishTime": [seconds, ...]}.
Result<std::vector<int32_t>> LoadTimeTable(const std::filesystem::path& file);
/// themes.json: {"themes": [{"name", "background", "wall", "ring", "door", "hole"}, ...]}.
Result<std::vector<ThemeDef>> LoadThemes(const std::filesystem::path& file);

/// The game's boosters by their content names ("magnet"): the game's booster table
/// (kBoosterNames, game/progress/booster_table.h), which this layer cannot read itself.
using BoosterNames = std::span<const std::string_view>;

/// boosters.json: {"magnet": {"Pick_NO_Obj": pairs from 1 to 100}}; an entry that is not
/// one of `boosters`, or a booster that takes no numbers, is an error naming it.
Result<BoostersDef> LoadBoosters(const std::filesystem::path& file, BoosterNames boosters);

/// Loads the five files from `dir` and checks them against each other and the game: every
/// level's kinds are in the catalogue, its theme is in themes.json, the time table covers
/// every level and boosters.json names only `boosters`.
Result<Content> LoadContent(const std::filesystem::path& dir, BoosterNames boosters);

/// $TOVARIN_CONTENT_DIR when set and not empty, else the source tree's content folder.
std::filesystem::path DefaultContentDir();

/// The kind's parts merged into one mesh, centred on its bounding box and scaled so that
/// its largest extent equals `kind.size`. Equal input gives identical output.
tov::MeshData BuildKindMesh(const KindDef& kind);

/// `full`: as BuildKindMesh, the shape physics is built from. `drawn`: the same with small
/// details given fewer segments, placed and scaled exactly as in `full`.
struct KindMeshes {
  tov::MeshData full;
  tov::MeshData drawn;
};
KindMeshes BuildKindMeshes(const KindDef& kind);

}  // namespace content
