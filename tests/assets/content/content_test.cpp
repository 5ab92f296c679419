/*
 * Checks the content loader in three ways: the shipped files load and keep the game's limits, a
 * small valid folder loads with its defaults, and damaged copies of that folder are refused with
 * an error naming the file and the place in it. The damaged cases start from Fixture, which holds
 * each file as JSON in memory, has one value changed, is written to a temporary folder and then
 * goes through LoadContent like real content. The mesh tests need no such folder: they build kinds
 * by hand or from the shipped objects and check size, placement, colour and repeatability. One
 * test changes the process environment and must put it back before it ends.
 */
#include "assets/content/content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/progress/booster_table.h"
#include "support/temp_dir.h"

namespace content {
namespace {

using nlohmann::json;

TEST(ShippedContent, LoadsAndFitsTheGame) {
  Result<Content> c = LoadContent(std::filesystem::path(TOVARIN_SOURCE_DIR) / "content", kBoosterNames);
  ASSERT_TRUE(c.Ok()) << c.error;
  const Content& v = c.value;
  EXPECT_GE(v.catalogue.kinds.size(), 24u);
  // ASSERT rather than EXPECT, because the lines below index level 29 and walk the list: with a
  // wrong count they could read past its end.
  ASSERT_EQ(v.levels.size(), 200u);
  EXPECT_EQ(v.levels.front().pairs, 6);
  // Index 29 is level 30, the last of the opening climb that the loop below checks pair by pair.
  EXPECT_EQ(v.levels[29].pairs, 40);
  EXPECT_GE(v.themes.size(), 4u);
  std::set<uint32_t> seeds;
  for (size_t i = 0; i < v.levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // The seed goes in before the loop can skip ahead, so all 200 levels take part in the
    // uniqueness check and not just the first 30.
    seeds.insert(v.levels[i].seed);
    // Fair: at least 5 s a pair (the bot needs 1.2 s).
    EXPECT_GE(v.timeTable[i], 5 * v.levels[i].pairs);
    // The first levels as shipped climb steadily; the levels after them climb in steps of
    // five with a breather (tests/tools/levels).
    if (i == 0 || i >= 30) continue;
    // Equal neighbours pass: the climb may pause but not drop. Index i - 1 is valid here because
    // level 0 has already been skipped.
    EXPECT_GE(v.levels[i].pairs, v.levels[i - 1].pairs) << "levels never get smaller";
    EXPECT_GE(v.timeTable[i], v.timeTable[i - 1]) << "nor shorter";
  }
  // A set keeps one copy of equal values, so two levels sharing a seed would leave 199 entries
  // against 200 levels.
  EXPECT_EQ(seeds.size(), v.levels.size()) << "every level has its own seed";
  for (const KindDef& k : v.catalogue.kinds) {
    // Stricter at the low end than the loader, which accepts sizes from 0.2: a shipped kind of 0.3
    // would load but fail here. The upper limit, 0.8, is the loader's own.
    EXPECT_GE(k.size, 0.5f) << k.name;
    EXPECT_LE(k.size, 0.8f) << k.name;
  }
}

TEST(ShippedContent, EveryKindBuildsAMeshOfItsSize) {
  Result<Catalogue> c = LoadCatalogue(std::filesystem::path(TOVARIN_SOURCE_DIR) / "content/objects.json");
  ASSERT_TRUE(c.Ok()) << c.error;
  for (const KindDef& k : c.value.kinds) {
    SCOPED_TRACE(k.name);
    tov::MeshData m = BuildKindMesh(k);
    // Stops here on an empty mesh, since its bounds would say nothing useful in the checks that
    // follow.
    ASSERT_FALSE(m.Empty());
    tov::Bounds b = m.GetBounds();
    tov::Vec3 s = b.Size();
    // The size of a kind is its longest side, whichever axis that falls on; the other two sides
    // may be shorter.
    EXPECT_NEAR(std::max({s.x, s.y, s.z}), k.size, 1e-4f);
    EXPECT_NEAR(tov::Length(b.Center()), 0, 1e-4f);
    // ASSERT ends the test at the first bad normal, so one broken mesh doesn't report a failure
    // for each of its vertices.
    for (const tov::Vertex& vtx : m.vertices) ASSERT_NEAR(tov::Length(vtx.normal), 1, 1e-3f);
    // 48 is a ceiling on the hull, not a target: simple shapes may give fewer points.
    EXPECT_LE(tov::HullPoints(m, 48).size(), 48u);
  }
}

TEST(ContentDir, EnvironmentOverridesTheSourceTree) {
  const char* old = std::getenv("TOVARIN_CONTENT_DIR");
  // The value is copied into a string because the pointer from getenv may no longer hold the old
  // text once setenv has changed the variable.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TOVARIN_CONTENT_DIR", "/somewhere/else", 1);
  EXPECT_EQ(DefaultContentDir(), std::filesystem::path("/somewhere/else"));
  setenv("TOVARIN_CONTENT_DIR", "", 1);
  EXPECT_EQ(DefaultContentDir(), std::filesystem::path(TOVARIN_SOURCE_DIR) / "content");
  // Later tests in the same process see the same environment, so a variable that was not set is
  // removed again rather than left empty. The checks above are EXPECT and not ASSERT so that a
  // failure still reaches this step.
  if (saved)
    setenv("TOVARIN_CONTENT_DIR", saved->c_str(), 1);
  else
    unsetenv("TOVARIN_CONTENT_DIR");
}

// A small valid content folder; each malformed case changes one value in one file.
struct Fixture {
  // Between them the two kinds use a sphere, a box and a capsule, and colours with three and with
  // four numbers. The error cases address these parts by index, so reordering them changes what
  // those cases hit.
  json objects = json::parse(R"({"kinds": [
      {"name": "Apple", "size": 0.6, "parts": [{"type": "sphere", "radius": 0.5, "color": [1, 0, 0]}]},
      {"name": "Cube", "size": 0.5, "parts": [{"type": "box", "size": [1, 1, 1], "color": [0, 0, 1, 1]},
                                              {"type": "capsule", "radius": 0.2, "height": 1, "color": [0, 1, 0]}]}]})");
  // Each level lists as many kinds as it has pairs, 2 and 1, as the loader demands. The second
  // seed is the largest 32-bit unsigned value, which a signed 32-bit type could not hold.
  json levels = json::parse(R"({"levels": [{"pairs": 2, "seed": 7, "kinds": ["Apple", "Cube"]},
                                           {"pairs": 1, "seed": 4294967295, "kinds": ["Cube"]}]})");
  // One time for each level above; adding a level means adding a time here too, or the fixture
  // itself is refused.
  json times = json::parse(R"({"LevelFinishTime": [60, 65]})");
  // Only the background gives a shininess; the other materials leave it out so that the default
  // can be tested.
  json themes = json::parse(R"({"themes": [{"name": "Meadow",
      "background": {"name": "Floor", "color": [0.5, 0.8, 0.4], "shininess": 0.1},
      "wall": {"name": "Wall", "color": [0.6, 0.4, 0.3]}, "ring": {"name": "Ring", "color": [1, 1, 1]},
      "door": {"name": "Door", "color": [0.8, 0.6, 0.3]}, "hole": {"name": "Hole", "color": [0, 0, 0]}}]})");
  json boosters = json::parse(R"({"magnet": {"Pick_NO_Obj": 2}})");

  // The folder must already exist. Each stream is a temporary that closes at the end of its own
  // statement, so the files are complete on disk before a loader opens them.
  void Write(const std::filesystem::path& dir) const {
    std::ofstream(dir / "objects.json") << objects.dump(2);
    std::ofstream(dir / "levels.json") << levels.dump(2);
    std::ofstream(dir / "time_table.json") << times.dump(2);
    std::ofstream(dir / "themes.json") << themes.dump(2);
    std::ofstream(dir / "boosters.json") << boosters.dump(2);
  }
};

TEST(ContentFixture, LoadsWithDefaults) {
  tov::testing::TempDir dir;
  Fixture().Write(dir.path());
  Result<Content> c = LoadContent(dir.path(), kBoosterNames);
  ASSERT_TRUE(c.Ok()) << c.error;
  EXPECT_EQ(c.value.levels[1].seed, 4294967295u);
  // The fixture's wall has no shininess, so 0.2 can only come from the loader's default.
  EXPECT_EQ(c.value.themes[0].wall.shininess, 0.2f);
  EXPECT_EQ(c.value.catalogue.Find("Cube")->parts[1].type, PartType::Capsule);
  // Looking up a name that isn't in the catalogue gives null, not an error.
  EXPECT_EQ(c.value.catalogue.Find("Pear"), nullptr);
  EXPECT_EQ(c.value.boosters.magnetPairs, 2);
}

// One damaged value and the error it must cause. The expected text may stop early, as only the
// start of the message is compared.
struct BadCase {
  std::string file;     // which fixture file to change
  std::string pointer;  // JSON pointer of the value to set (or to remove)
  json value;           // a discarded value removes the key
  std::string expected;  // error after "<dir>/"
};

// A discarded value serves as the marker because null is itself legal JSON: a null would be
// written into the file instead of taking the key out.
json Remove() { return json(json::value_t::discarded); }

TEST(ContentErrors, NameTheFileAndThePlace) {
  // Limits are tried just outside where possible: 121 pairs against a maximum of 120, 3601 seconds
  // against 3600. Values such as 1e30 are far beyond the range of an integer and must be refused
  // as out of range, not converted. Some cases break a rule between values: 3 pairs is in range,
  // but the level lists 2 kinds; a capsule height of 0.3 is a valid number, but the radius of 0.2
  // already makes it 0.4 across.
  const std::vector<BadCase> cases = {
      {"levels", "/levels/1/pairs", 0, "levels.json: levels[1].pairs: expected an integer from 1 to 120"},
      {"levels", "/levels/0/pairs", 2.5, "levels.json: levels[0].pairs: expected an integer from 1 to 120"},
      {"levels", "/levels/0/pairs", 121, "levels.json: levels[0].pairs: expected an integer from 1 to 120"},
      {"levels", "/levels/0/pairs", 1e30, "levels.json: levels[0].pairs: expected an integer from 1 to 120"},
      {"levels", "/levels/0/pairs", 3, "levels.json: levels[0].kinds: lists 2 kinds but pairs is 3"},
      {"levels", "/levels/0/kinds/1", "Pear", "levels.json: levels[0].kinds[1]: unknown kind \"Pear\""},
      {"levels", "/levels/0/kinds/1", "Apple", "levels.json: levels[0].kinds[1]: kind \"Apple\" listed twice"},
      {"levels", "/levels/0/seed", -1, "levels.json: levels[0].seed: expected an integer from 0 to 4294967295"},
      {"levels", "/levels/0/seed", Remove(), "levels.json: levels[0].seed: missing"},
      {"levels", "/levels", json::array(), "levels.json: levels: expected a non-empty array"},
      {"objects", "/kinds/1/name", "Apple", "objects.json: kinds[1].name: duplicate kind \"Apple\" (first at kinds[0])"},
      {"objects", "/kinds/0/name", "Apple/Red", "objects.json: kinds[0].name: expected a name"},
      {"objects", "/kinds/0/size", "big", "objects.json: kinds[0].size: expected a positive number"},
      {"objects", "/kinds/0/size", 0.85, "objects.json: kinds[0].size: at most 0.8 (the largest toy a slot holds)"},
      {"objects", "/kinds/0/size", 50, "objects.json: kinds[0].size: at most 0.8"},
      {"objects", "/kinds/0/size", 1e30, "objects.json: kinds[0].size: at most 0.8"},
      {"objects", "/kinds/0/size", 0.0001, "objects.json: kinds[0].size: at least 0.2 (the smallest toy a finger picks)"},
      {"objects", "/kinds/0/parts", json::array(), "objects.json: kinds[0].parts: expected a non-empty array"},
      {"objects", "/kinds/0/parts/0/type", "blob", "objects.json: kinds[0].parts[0].type: expected one of box,"},
      {"objects", "/kinds/0/parts/0/radius", -0.5, "objects.json: kinds[0].parts[0].radius: expected a number from 0.001 to 100"},
      {"objects", "/kinds/0/parts/0/radius", 1e30, "objects.json: kinds[0].parts[0].radius: expected a number from 0.001 to 100"},
      {"objects", "/kinds/0/parts/0/radius", 0.0001, "objects.json: kinds[0].parts[0].radius: expected a number from 0.001"},
      {"objects", "/kinds/0/parts/0/scale", json::array({0.0001, 1, 1}),
       "objects.json: kinds[0].parts[0].scale: expected [x, y, z], each from 0.01 to 100"},
      {"objects", "/kinds/0/parts/0/scale", json::array({1, 1e30, 1}), "objects.json: kinds[0].parts[0].scale: expected [x, y, z]"},
      {"objects", "/kinds/0/parts/0/rotation", json::array({0, 720, 0}),
       "objects.json: kinds[0].parts[0].rotation: expected [x, y, z], each from -360 to 360"},
      {"objects", "/kinds/0/parts/0/offset", json::array({0, -1e30, 0}),
       "objects.json: kinds[0].parts[0].offset: expected [x, y, z], each from -100 to 100"},
      {"objects", "/kinds/0/parts/0/radus", 0.5, "objects.json: kinds[0].parts[0].radus: unknown key for a sphere"},
      {"objects", "/kinds/1/parts/0/size/2", 0, "objects.json: kinds[1].parts[0].size: expected [x, y, z], each from 0.001 to 100"},
      {"objects", "/kinds/1/parts/0/size/0", 50000, "objects.json: kinds[1].parts[0].size: expected [x, y, z], each from 0.001"},
      {"objects", "/kinds/1/parts/0/color/1", 1.5, "objects.json: kinds[1].parts[0].color: expected [r, g, b]"},
      {"objects", "/kinds/1/parts/1/height", 0.3, "objects.json: kinds[1].parts[1].height: a capsule's height"},
      {"objects", "/kinds/1/parts/1/offset", json::array({0, 1}), "objects.json: kinds[1].parts[1].offset: expected [x, y, z]"},
      {"times", "/LevelFinishTime", json::array({60}), "time_table.json: LevelFinishTime: 1 entries for 2 levels"},
      {"times", "/LevelFinishTime/1", -5, "time_table.json: LevelFinishTime[1]: expected a whole number of seconds from 5 to 3600"},
      {"times", "/LevelFinishTime/1", 90.5, "time_table.json: LevelFinishTime[1]: expected a whole number of seconds"},
      {"times", "/LevelFinishTime/1", 1e30, "time_table.json: LevelFinishTime[1]: expected a whole number of seconds"},
      {"times", "/LevelFinishTime/1", 3601, "time_table.json: LevelFinishTime[1]: expected a whole number of seconds"},
      {"themes", "/themes/0/door", Remove(), "themes.json: themes[0].door: missing"},
      {"themes", "/themes/0/wall/shininess", 2, "themes.json: themes[0].wall.shininess: expected a number in 0..1"},
      {"themes", "/themes/0/extra", 1, "themes.json: themes[0].extra: unknown key"},
      {"boosters", "/magnet/Pick_NO_Obj", 0, "boosters.json: magnet.Pick_NO_Obj: expected an integer from 1 to 100"},
      {"boosters", "/magnet/Pick_NO_Obj", "3", "boosters.json: magnet.Pick_NO_Obj: expected an integer from 1 to 100"},
      {"boosters", "/magnet/Pick_NO_Obj", Remove(), "boosters.json: magnet.Pick_NO_Obj: missing"},
      {"boosters", "/magnet", Remove(), "boosters.json: magnet: missing"},
      {"boosters", "/hint", 1, "boosters.json: hint: unknown key"},
      {"boosters", "/magnett", json::object({{"Pick_NO_Obj", 3}}),
       "boosters.json: magnett: unknown key: not a booster (the boosters are hint, freeze, magnet, extratime"},
  };
  for (const BadCase& bc : cases) {
    SCOPED_TRACE(bc.expected);
    // A fresh fixture for each case keeps the changes from adding up, so each error has a single
    // cause.
    Fixture f;
    // A reference, so the edit below lands in the fixture that gets written. Any file name other
    // than the first four selects the boosters, so a misspelt one would edit the wrong document.
    json& doc = bc.file == "levels"    ? f.levels
                : bc.file == "objects" ? f.objects
                : bc.file == "times"   ? f.times
                : bc.file == "themes"  ? f.themes
                                       : f.boosters;
    json::json_pointer ptr(bc.pointer);
    // Removal goes through the parent: for /levels/0/seed the object at /levels/0 loses its key
    // seed. This works for object keys, not for array elements. Assignment through the pointer
    // creates a key that isn't there yet, which the unknown-key cases such as radus and extra
    // depend on.
    if (bc.value.is_discarded())
      doc.at(ptr.parent_pointer()).erase(ptr.back());
    else
      doc[ptr] = bc.value;
    tov::testing::TempDir dir;
    f.Write(dir.path());
    Result<Content> c = LoadContent(dir.path(), kBoosterNames);
    ASSERT_FALSE(c.Ok());
    // The error begins with the full path written with forward slashes, so the expected text is
    // joined to the folder and converted the same way.
    std::string want = (dir.path() / bc.expected).generic_string();
    // Compares just the first want.size() characters. A message shorter than that is compared
    // whole and so fails, without any out-of-range access.
    EXPECT_EQ(c.error.substr(0, want.size()), want) << c.error;
    // Holds even when the damaged file is the boosters and the other four are valid: a failed load
    // hands back none of what it had read.
    EXPECT_TRUE(c.value.catalogue.kinds.empty() && c.value.levels.empty() && c.value.themes.empty()) << "half-loaded";
  }
}

// The loader knows the boosters only from the table it is given: content that names one
// the game does not have is refused.
TEST(ContentErrors, BoostersOnlyFromTheGamesTable) {
  tov::testing::TempDir dir;
  Fixture().Write(dir.path());
  // A table without magnet, the one booster the fixture's file names.
  const std::string_view withoutMagnet[] = {"hint", "freeze"};
  Result<BoostersDef> b = LoadBoosters(dir / "boosters.json", withoutMagnet);
  EXPECT_EQ(b.error, (dir / "boosters.json").generic_string() + ": magnet: unknown key: not a booster (the boosters are hint, freeze)");
  // The same file passes with the full table, so the refusal above came from the names given and
  // not from the file.
  EXPECT_TRUE(LoadBoosters(dir / "boosters.json", kBoosterNames).Ok());
}

// These cases replace a whole file with raw text, since broken syntax can't be held in the
// fixture's JSON values.
TEST(ContentErrors, BrokenOrMissingFiles) {
  struct RawCase {
    std::string file, text, expected;
  };
  const std::vector<RawCase> cases = {
      {"levels.json", "{\"levels\": [\n  {\"pairs\": 2,,}\n]}", "levels.json: invalid JSON (byte 28): parse error at line 2, column 15"},
      {"objects.json", "", "objects.json: invalid JSON (byte 1)"},
      {"themes.json", "[1, 2]", "themes.json: expected a JSON object at the top level"},
      {"time_table.json", "{\"LevelFinishTime\": [1e999]}", "time_table.json: invalid JSON: number overflow"},
      {"objects.json", "{\"kinds\": [], \"version\": 2}", "objects.json: version: unknown key"},
  };
  for (const RawCase& rc : cases) {
    SCOPED_TRACE(rc.expected);
    tov::testing::TempDir dir;
    Fixture().Write(dir.path());
    // Opening the stream truncates the file, so nothing of the valid fixture text stays behind the
    // new content.
    std::ofstream(dir / rc.file) << rc.text;
    Result<Content> c = LoadContent(dir.path(), kBoosterNames);
    std::string want = (dir.path() / rc.expected).generic_string();
    EXPECT_EQ(c.error.substr(0, want.size()), want) << c.error;
  }
  tov::testing::TempDir dir;
  Fixture().Write(dir.path());
  // The file has to go before the folder of the same name can be created below. Both messages are
  // compared in full, which keeps a missing file and a folder in its place apart.
  std::filesystem::remove(dir / "themes.json");
  EXPECT_EQ(LoadContent(dir.path(), kBoosterNames).error, (dir.path() / "themes.json").generic_string() + ": cannot read the file");
  std::filesystem::create_directory(dir / "themes.json");  // a folder where the file should be
  EXPECT_EQ(LoadContent(dir.path(), kBoosterNames).error, (dir.path() / "themes.json").generic_string() + ": cannot read the file: it is a folder");
}

TEST(KindMesh, ScaledToSizeCentredAndColouredPerPart) {
  KindDef k{"Thing", 0.5f, {}};
  PartDef a;
  a.type = PartType::Box;
  a.size = {2, 1, 1};
  a.offset = {3, 0, 0};
  a.color = {1, 0, 0, 1};
  // Starts as a copy of the box, so any field not set again below is shared by both parts.
  PartDef b = a;
  b.type = PartType::Sphere;
  b.radius = 0.5f;
  b.offset = {4.5f, 0, 0};
  b.color = {0, 1, 0, 1};
  k.parts = {a, b};
  tov::MeshData m = BuildKindMesh(k);
  tov::Bounds bounds = m.GetBounds();
  // Box 2..4 and sphere 4..5 along x: 3 units long, scaled to 0.5.
  EXPECT_NEAR(bounds.Size().x, 0.5f, 1e-5f);
  // Box and sphere are both 1 unit high, and the one scale, 0.5 / 3, applies to each axis: the
  // height becomes about 0.167 and the proportions stay.
  EXPECT_NEAR(bounds.Size().y, 0.5f / 3, 1e-5f);
  EXPECT_NEAR(bounds.Center().x, 0, 1e-5f);
  // Just the vertex count matters here, so the unscaled box will do. The loop relies on parts
  // being appended in their listed order, the box's vertices first and then the sphere's.
  size_t boxVerts = tov::primitives::Box(a.size).vertices.size();
  for (size_t i = 0; i < m.vertices.size(); ++i) ASSERT_EQ(m.vertices[i].color, i < boxVerts ? a.color : b.color);
}

TEST(KindMesh, DrawnDetailThinsOnlySmallPartsAndKeepsThePlacement) {
  // A big ball with a small bead beside it.
  KindDef k{"Rattle", 0.6f, {}};
  PartDef ball;
  ball.type = PartType::Sphere;
  ball.radius = 1.0f;
  PartDef bead = ball;
  bead.radius = 0.1f;
  // The bead reaches from 1.0 to 1.2 along x, touching the ball's edge and setting the far end of
  // the bounds. A bead placed differently in the two meshes would therefore show in the checks at
  // the end.
  bead.offset = {1.1f, 0, 0};
  k.parts = {ball, bead};
  KindMeshes both = BuildKindMeshes(k);
  const tov::MeshData &full = both.full, &drawn = both.drawn;
  // The ball built alone gives the triangle count to subtract from the pair, leaving the bead's
  // share.
  tov::MeshData ballOnly = BuildKindMeshes(KindDef{"Ball", 0.6f, {ball}}).drawn;
  const size_t fullBall = tov::primitives::Sphere(1.0f, 20, 12).TriangleCount();
  EXPECT_EQ(ballOnly.TriangleCount(), fullBall) << "the silhouette keeps every segment";
  // Less than half the bead's triangles may remain. The counts are unsigned: if the ball had been
  // thinned below its full count, the left side would wrap to a huge number and the check would
  // still fail.
  EXPECT_LT(drawn.TriangleCount() - fullBall, (full.TriangleCount() - fullBall) / 2) << "the bead gets fewer";
  tov::Bounds a = full.GetBounds(), b = drawn.GetBounds();
  EXPECT_NEAR(a.Center().x, b.Center().x, 1e-3f);
  EXPECT_NEAR(a.Size().x, b.Size().x, 1e-3f);
  EXPECT_NEAR(a.Size().y, b.Size().y, 1e-3f);
}

TEST(KindMesh, DeterministicAcrossLoads) {
  auto file = std::filesystem::path(TOVARIN_SOURCE_DIR) / "content/objects.json";
  // Two separate loads of the same file, so the comparison covers the parsing as well as the mesh
  // building.
  Result<Catalogue> first = LoadCatalogue(file), second = LoadCatalogue(file);
  ASSERT_TRUE(first.Ok() && second.Ok());
  for (size_t i = 0; i < first.value.kinds.size(); ++i) {
    tov::MeshData a = BuildKindMesh(first.value.kinds[i]), b = BuildKindMesh(second.value.kinds[i]);
    ASSERT_EQ(a.indices, b.indices);
    // The sizes must agree before the loop uses one index for both vertex lists.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t v = 0; v < a.vertices.size(); ++v) {
      // Exact equality with no tolerance: the same input must give the same floats, not just close
      // ones.
      ASSERT_EQ(a.vertices[v].position, b.vertices[v].position);
      ASSERT_EQ(a.vertices[v].normal, b.vertices[v].normal);
      ASSERT_EQ(a.vertices[v].color, b.vertices[v].color);
    }
    EXPECT_EQ(tov::HullPoints(a, 32), tov::HullPoints(b, 32));
  }
}

}  // namespace
}  // namespace content
