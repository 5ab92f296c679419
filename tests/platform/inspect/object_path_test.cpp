/*
 * Checks that an object's place in the hierarchy can be written as text and read back to the same
 * object, with PathOf, ResolvePath and FindActivePaths. The fixture registers a scene whose
 * builder creates the objects, loads it, and keeps each object under a key of its own, because
 * names repeat on purpose. The tests then compare paths with those keys in both directions, and
 * compare the error texts of paths that lead nowhere. The last test does without the fixture, as
 * it needs an engine that has loaded nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/host/headless_host.h"
#include "platform/inspect/object_path.h"

namespace tov {
namespace {

using ::testing::HasSubstr;

// Canvas/{Play, Apple, Apple, Slot[1]}, Level/{Apple (inactive), Pear}, a second Level,
// and AdsManager/Apple kept across loads.
class ObjectPathTest : public ::testing::Test {
 protected:
  ObjectPathTest() {
    host.engine().RegisterScene("Paths", [this](Scene& s) {
      GameObject* canvas = Make(s, "Canvas", nullptr, "canvas");
      Make(s, "Play", canvas, "play");
      Make(s, "Apple", canvas, "apple0");
      Make(s, "Apple", canvas, "apple1");
      Make(s, "Slot[1]", canvas, "slot");
      GameObject* level = Make(s, "Level", nullptr, "level0");
      Make(s, "Apple", level, "hiddenApple")->SetActive(false);
      Make(s, "Pear", level, "pear");
      Make(s, "Level", nullptr, "level1");
      GameObject* ads = Make(s, "AdsManager", nullptr, "ads");
      Make(s, "Apple", ads, "adsApple");
      DontDestroyOnLoad(ads);
      tmpl = s.CreateTemplate("Tmpl");
    });
    // Loading runs the builder registered above, so `objs` and `tmpl` are filled before a test
    // body starts.
    host.engine().LoadSceneNow("Paths");
  }

  // `key` must be unique: a repeated one would overwrite the earlier pointer, and the object count
  // in the round trip would no longer match.
  GameObject* Make(Scene& s, const char* name, GameObject* parent, const char* key) {
    return objs[key] = s.CreateObject(name, parent);
  }

  HeadlessHost host;
  std::map<std::string, GameObject*> objs;
  // Kept out of `objs`, since the round trip expects ForEachObject to visit just the eleven scene
  // objects and not the template.
  GameObject* tmpl = nullptr;
};

// An index counts siblings of one name under one parent: Canvas's two Apples get [0] and [1],
// while the Apple under the first Level has no twin there and stays bare.
TEST_F(ObjectPathTest, PathsUseIndicesOnlyWhereNamesAreShared) {
  const std::pair<const char*, const char*> kCases[] = {
      {"canvas", "Canvas"},
      {"play", "Canvas/Play"},
      {"apple0", "Canvas/Apple[0]"},
      {"apple1", "Canvas/Apple[1]"},
      {"slot", "Canvas/Slot[1][0]"},  // its own brackets are not an index
      {"level0", "Level[0]"},
      {"hiddenApple", "Level[0]/Apple"},
      {"pear", "Level[0]/Pear"},
      {"level1", "Level[1]"},
      {"ads", "DontDestroyOnLoad/AdsManager"},
      {"adsApple", "DontDestroyOnLoad/AdsManager/Apple"},
  };
  for (auto [key, want] : kCases) EXPECT_EQ(PathOf(*objs.at(key)), want) << key;
  EXPECT_EQ(PathOf(*tmpl), "(template)/Tmpl");
}

TEST_F(ObjectPathTest, EveryWrittenPathReadsBackToItsObject) {
  int seen = 0;
  host.engine().ForEachObject([&](GameObject& obj) {
    std::string error;
    EXPECT_EQ(ResolvePath(host.engine(), PathOf(obj), &error), &obj) << PathOf(obj) << ": " << error;
    ++seen;
  });
  // Without this count, a walk that visited nothing would pass.
  EXPECT_EQ(seen, static_cast<int>(objs.size()));
}

TEST_F(ObjectPathTest, ShortFormsResolveToTheFirstOfAName) {
  const std::pair<const char*, const char*> kCases[] = {
      {"Canvas/Apple", "apple0"},
      {"Level/Pear", "pear"},
      {"Level/Apple", "hiddenApple"},  // inactive objects resolve too
      {"Canvas/Slot[1][0]", "slot"},
      {"DontDestroyOnLoad/AdsManager/Apple[0]", "adsApple"},
  };
  for (auto [path, key] : kCases) EXPECT_EQ(ResolvePath(host.engine(), path), objs.at(key)) << path;
}

// An index too long for a 32-bit int, such as 12345678901, is reported as a bad segment and not as
// a missing child.
TEST_F(ObjectPathTest, UnresolvablePathsSayWhichSegmentFailed) {
  const std::pair<const char*, const char*> kCases[] = {
      {"", "empty object path"},
      {"Nope", "no object \"Nope\": the scene \"Paths\" has no root object \"Nope\""},
      {"Canvas/Apple[2]", "no object \"Canvas/Apple[2]\": \"Canvas\" has no child \"Apple[2]\" (it has 2 named \"Apple\")"},
      {"Canvas/Play/Deeper", "\"Canvas/Play\" has no child \"Deeper\""},
      {"Level[1]/Pear", "\"Level[1]\" has no child \"Pear\""},
      {"Canvas//Play", "has a bad segment \"\""},
      {"Canvas/Apple[12345678901]", "has a bad segment"},
      {"DontDestroyOnLoad", "names no object after the prefix"},
      {"DontDestroyOnLoad/Canvas", "the scene \"DontDestroyOnLoad\" has no root object \"Canvas\""},
  };
  for (auto [path, message] : kCases) {
    std::string error;
    EXPECT_EQ(ResolvePath(host.engine(), path, &error), nullptr) << path;
    EXPECT_THAT(error, HasSubstr(message)) << path;
  }
}

TEST_F(ObjectPathTest, FindListsActiveObjectsOfANameInBothScenes) {
  EXPECT_THAT(FindActivePaths(host.engine(), "Apple"),
              ::testing::ElementsAre("Canvas/Apple[0]", "Canvas/Apple[1]", "DontDestroyOnLoad/AdsManager/Apple"));
  // The Apples' own flags stay set; an inactive parent is enough to leave both out.
  objs.at("canvas")->SetActive(false);
  EXPECT_THAT(FindActivePaths(host.engine(), "Apple"), ::testing::ElementsAre("DontDestroyOnLoad/AdsManager/Apple"));
  EXPECT_TRUE(FindActivePaths(host.engine(), "Nothing").empty());
}

TEST(ObjectPathNoScene, ResolvingBeforeAnyLoadIsAnError) {
  HeadlessHost host;
  std::string error;
  EXPECT_EQ(ResolvePath(host.engine(), "Canvas", &error), nullptr);
  EXPECT_EQ(error, "no object \"Canvas\": no scene is loaded");
}

}  // namespace
}  // namespace tov
