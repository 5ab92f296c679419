/*
 * Settles on one theme index at start and puts that theme's materials on the parts of the play
 * box. Start chooses the index, Entry looks it up in each material array, and Dress applies the
 * result. A short array or an unset object therefore leaves just that part as it was, and the
 * others are still dressed.
 */
#include "game/play/theme_manager.h"

#include <string>

#include "game/progress/game_data.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect_json.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Entry `index` of a material array, or null with a log line naming the short array.
std::shared_ptr<tov::Material> Entry(const ThemeManager::Materials& list, const char* listName, int index) {
  // The sign is tested before the cast, because -1 as a size_t would be a huge number.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[index];
  tov::Log::Write(std::string("ThemeManager: ") + listName + " has " + std::to_string(list.size()) +
                  " entries, theme " + std::to_string(index) + " is missing");
  return nullptr;
}

void Dress(const tov::Ref<tov::GameObject>& obj, const std::shared_ptr<tov::Material>& material) {
  if (!obj || !material) return;
  if (auto* renderer = obj->GetComponent<tov::MeshRenderer>()) renderer->SetMaterial(material);
}

// A null material becomes an empty name instead of being skipped, so position i in the output is
// still theme i.
tov::Reflector::Json Names(const ThemeManager::Materials& list) {
  auto names = tov::Reflector::Json::array();
  for (auto& m : list) names.push_back(m ? m->name : std::string());
  return names;
}

}  // namespace

void ThemeManager::Start() {
  // Returns before a theme is drawn, since there would be no index to draw from.
  if (backgroundMaterilas.empty()) {
    tov::Log::Write("ThemeManager: no themes, the play box keeps its materials");
    return;
  }
  const int level = GameData::GetLevel();
  // With levelThemes {2, -1} and four backgrounds, level 0 gets theme 2, while level 1 and level 5
  // both end up with -1 and draw at random. A named theme of 4 or more is also replaced by a draw.
  const int named = level >= 0 && static_cast<size_t>(level) < levelThemes.size() ? levelThemes[static_cast<size_t>(level)] : -1;
  const int count = static_cast<int>(backgroundMaterilas.size());
  themeNum = named >= 0 && named < count ? named : tov::Random::Range(0, count);

  Dress(mBackground, Entry(backgroundMaterilas, "backgroundMaterilas", themeNum));
  // Looked up once for the four walls, so a missing entry is logged once.
  auto wall = Entry(wallMaterials, "wallMaterials", themeNum);
  for (auto* w : {&rightWall, &leftWall, &topWall, &bottomWall}) Dress(*w, wall);
  Dress(holeObj, Entry(holeMaterial, "holeMaterial", themeNum));
  Dress(doorRing, Entry(ringMaterial, "ringMaterial", themeNum));
  auto door = Entry(doorMaterial, "doorMaterial", themeNum);
  Dress(rightDoor, door);
  Dress(leftDoor, door);
}

void ThemeManager::Reflect(tov::Reflector& r) {
  r.Field("themeNum", themeNum);
  r.Field("mBackground", mBackground);
  r.Field("rightWall", rightWall);
  r.Field("leftWall", leftWall);
  r.Field("topWall", topWall);
  r.Field("bottomWall", bottomWall);
  r.Field("doorRing", doorRing);
  r.Field("rightDoor", rightDoor);
  r.Field("leftDoor", leftDoor);
  r.Field("holeObj", holeObj);
  r.Value("backgroundMaterilas", Names(backgroundMaterilas));
  r.Value("wallMaterials", Names(wallMaterials));
  r.Value("ringMaterial", Names(ringMaterial));
  r.Value("doorMaterial", Names(doorMaterial));
  r.Value("holeMaterial", Names(holeMaterial));
  r.Field("levelThemes", levelThemes);
}
