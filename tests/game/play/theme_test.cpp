// The level theme: one drawn theme dresses every renderer of the box with its materials.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/play/theme_manager.h"
#include "game/progress/game_data.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace {

using tov::GameObject;
using tov::MaterialPtr;

// Each test calls Build and reads the theme index back from themeNum, so the expected material
// names follow whatever was drawn and no random seed has to be fixed.
class ThemeTest : public tov::testing::EngineTest {
 protected:
  // Themes named "<kind><i>", e.g. "wall2"; `shortWalls` leaves the wall list one short.
  void Build(int themes, bool shortWalls = false, std::vector<int> levelThemes = {}) {
    // Tests call Build in loops, so pointers from the preceding build are dropped before the new
    // scene fills the map.
    renderers_.clear();
    LoadScene("Theme", [&](tov::Scene& s) {
      theme_ = s.CreateObject("Theme")->AddComponent<ThemeManager>();
      auto piece = [&](const char* name) {
        GameObject* o = s.CreateObject(name);
        renderers_[name] = o->AddComponent<tov::MeshRenderer>();
        // The name "scene" marks a renderer the theme has not touched; the short-list and no-theme
        // tests look for it.
        renderers_[name]->SetMaterial(tov::MakeMaterial("scene"));
        return o;
      };
      theme_->mBackground = piece("Background");
      theme_->rightWall = piece("RightWall");
      theme_->leftWall = piece("LeftWall");
      theme_->topWall = piece("TopWall");
      theme_->bottomWall = piece("BottomWall");
      theme_->doorRing = piece("Ring");
      theme_->rightDoor = piece("RightDoor");
      theme_->leftDoor = piece("LeftDoor");
      theme_->holeObj = piece("Hole");
      // Indexed by level; the empty default names no theme for any level.
      theme_->levelThemes = levelThemes;
      for (int i = 0; i < themes; ++i) {
        std::string n = std::to_string(i);
        theme_->backgroundMaterilas.push_back(tov::MakeMaterial("bg" + n));
        // With two themes and shortWalls, only "wall0" is added, so theme 1 has every material
        // except its wall.
        if (!shortWalls || i + 1 < themes) theme_->wallMaterials.push_back(tov::MakeMaterial("wall" + n));
        theme_->ringMaterial.push_back(tov::MakeMaterial("ring" + n));
        theme_->doorMaterial.push_back(tov::MakeMaterial("door" + n));
        theme_->holeMaterial.push_back(tov::MakeMaterial("hole" + n));
      }
    });
    RunFrames(1);
  }
  // An unknown name makes at() throw, where operator[] would insert a null renderer.
  std::string Drawn(const char* name) { return renderers_.at(name)->material()->name; }

  ThemeManager* theme_ = nullptr;
  std::map<std::string, tov::MeshRenderer*> renderers_;
};

TEST_F(ThemeTest, EveryRendererGetsTheDrawnThemesMaterial) {
  Build(4);
  std::string n = std::to_string(theme_->themeNum);
  EXPECT_EQ(Drawn("Background"), "bg" + n);
  for (const char* wall : {"RightWall", "LeftWall", "TopWall", "BottomWall"}) EXPECT_EQ(Drawn(wall), "wall" + n);
  EXPECT_EQ(Drawn("Ring"), "ring" + n);
  EXPECT_EQ(Drawn("Hole"), "hole" + n);
  EXPECT_EQ(Drawn("RightDoor"), "door" + n);
  EXPECT_EQ(Drawn("LeftDoor"), "door" + n);
  // The four walls share one material object.
  EXPECT_EQ(renderers_.at("RightWall")->material(), theme_->wallMaterials[theme_->themeNum]);
}

TEST_F(ThemeTest, EachLevelStartDrawsAgainOverEveryTheme) {
  struct Case {
    int themes;
  };
  for (Case c : {Case{1}, Case{4}}) {
    SCOPED_TRACE(c.themes);
    std::set<int> seen;
    bool repeated = false;
    int last = -1;
    // If draws are even and independent, one of four themes stays unseen in 60 runs with a chance
    // of about 4 * 0.75^60, roughly one in eight million.
    for (int run = 0; run < 60; ++run) {
      Build(c.themes);
      int t = theme_->themeNum;
      ASSERT_GE(t, 0);
      ASSERT_LT(t, c.themes);
      // Starting last at -1 keeps the first run from counting as a repeat, since t was just
      // checked to be at least 0.
      repeated |= t == last;
      last = t;
      seen.insert(t);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.themes);  // every theme comes up
    EXPECT_TRUE(repeated);                               // no repeat is avoided
  }
}

// A level that names its theme is dressed in it at every start; a level with -1, or past
// the list, or naming a theme that is not there, draws one.
TEST_F(ThemeTest, ALevelThatNamesItsThemeAlwaysGetsIt) {
  // With four themes, level 0 names theme 2, level 1 holds -1, level 2 names the absent theme 7,
  // and level 3 lies past the end.
  const std::vector<int> named{2, -1, 7};
  struct Case {
    int level;
    int theme;  ///< -1: drawn
  };
  for (Case c : {Case{0, 2}, Case{1, -1}, Case{2, -1}, Case{3, -1}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    // The level is set before Build, because the theme is already chosen when Build returns.
    GameData::SetLevel(c.level);
    std::set<int> seen;
    for (int run = 0; run < 40; ++run) {
      Build(4, false, named);
      seen.insert(theme_->themeNum);
      EXPECT_EQ(Drawn("Background"), "bg" + std::to_string(theme_->themeNum));
    }
    // The else belongs to this if: the gtest macro is a complete statement that does not capture
    // it.
    if (c.theme >= 0) EXPECT_EQ(seen, std::set<int>{c.theme});
    else EXPECT_EQ(seen.size(), 4u);
  }
}

TEST_F(ThemeTest, ShortMaterialListIsLoggedAndLeavesThoseRenderersAlone) {
  // Only theme 1 lacks a wall, so the scene is rebuilt until it is drawn; with even draws, 20
  // misses in a row are about one in a million.
  for (int run = 0; run < 20; ++run) {
    Build(2, true);
    if (theme_->themeNum == 1) break;
  }
  ASSERT_EQ(theme_->themeNum, 1);
  EXPECT_EQ(Drawn("RightWall"), "scene");
  // The gap is confined to the walls: the background still gets its theme 1 material.
  EXPECT_EQ(Drawn("Background"), "bg1");
  bool logged = false;
  for (auto& line : tov::Log::Lines()) logged |= line.find("wallMaterials") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ThemeTest, NoThemesKeepsTheSceneMaterials) {
  // All the material lists are empty here, so any lookup by theme index would be out of range.
  Build(0);
  EXPECT_EQ(Drawn("Background"), "scene");
  EXPECT_EQ(Drawn("LeftDoor"), "scene");
}

}  // namespace
