/*
 * Builds the play scene's shared bundle of meshes, collider points, materials, sprites and sounds
 * from the game's content. MakeGamePlayAssets drives the work: it copies the level and time
 * tables, lays every object kind on its broadest side, makes the theme materials, then shapes the
 * box, tray and magnet. The helpers above it keep no state between calls. The result leaves as a
 * pointer to const, so scenes can share one copy without changing it for each other.
 */
#include "scenes/shared/assets.h"

#include <algorithm>
#include <cmath>

#include "assets/sounds/game_sounds.h"
#include "assets/meshes/horseshoe_magnet.h"
#include "scenes/shared/play_box_layout.h"

namespace scenes {
namespace {

using tov::Color;
using tov::Vec3;
namespace prim = tov::primitives;

tov::MaterialPtr Material(const content::MaterialDef& def) {
  auto m = tov::MakeMaterial(def.name, def.color);
  m->shininess = def.shininess;
  return m;
}

SpritePtr Sprite(std::string name, std::string generator) {
  return std::make_shared<tov::Sprite>(tov::Sprite{.name = std::move(name), .generator = std::move(generator)});
}

GameSprites MakeSprites() {
  GameSprites s;
  s.panel = Sprite("panel", "panel");
  s.button = Sprite("button", "button");
  s.pill = Sprite("pill", "roundRect");
  s.round = Sprite("round", "circle");
  s.bar = Sprite("bar", "roundRectSmall");
  s.barFill = Sprite("barFill", "roundRectSmall");
  s.timer = Sprite("timmerBg", "timerBg");
  s.timerFrozen = Sprite("timmerBgFeeze", "timerBgFreeze");
  s.tick = Sprite("rightImg", "tick");
  s.plus = Sprite("plusImg", "plus");
  s.badge = Sprite("planeImg", "badge");
  s.coin = Sprite("coin", "coin");
  s.pause = Sprite("pause", "pause");
  s.home = Sprite("home", "home");
  s.next = Sprite("next", "next");
  s.video = Sprite("video", "video");
  s.clock = Sprite("clock", "extraTime");
  s.calm = Sprite("calm", "calm");
  s.pointer = Sprite("pointer", "pointer");
  s.shine = Sprite("shine", "rays");
  s.segment = Sprite("segment", "roundRectSmall");
  s.dim = Sprite("dim", "white");
  s.hand = Sprite("hand", "hand");
  // Stored by the row's kind, not by its place in kBoosters, because BoosterIcon looks the sprite
  // up by that number.
  for (const BoosterRow& row : kBoosters) s.boosters[static_cast<size_t>(row.kind)] = Sprite(row.icon, row.icon);
  return s;
}

GameSounds MakeSounds() {
  GameSounds s;
  s.error = sounds::ErrorBuzz();
  s.match = sounds::MatchChime();
  s.burst = sounds::CelebrationBurst();
  s.complete = sounds::LevelComplete();
  s.tak = sounds::ClockTick();
  s.music = sounds::MusicLoop();
  s.coin = sounds::Coin();
  s.button = sounds::Click();
  return s;
}

// A rectangular frame of `thickness` around an inner size, flat on the floor.
tov::MeshData Frame(float innerX, float innerZ, float thickness, float height) {
  tov::MeshData frame;
  // The two bars along x take the corners and the two along z are only innerZ long, so the four
  // meet without overlapping. For the tray, 3.3 by 1.5 inside and 0.5 thick, outerX is 4.3, halfX
  // 1.9 and halfZ 1.0; the side bars' inner faces then lie at 1.9 - 0.25 = 1.65, just half the
  // inner width.
  const float outerX = innerX + 2 * thickness;
  const float halfX = (innerX + thickness) * 0.5f, halfZ = (innerZ + thickness) * 0.5f;
  const Vec3 alongX{outerX, height, thickness}, alongZ{thickness, height, innerZ};
  tov::Append(frame, prim::Box(alongX), tov::Mat4::Trs({0, 0, -halfZ}, tov::Quat::Identity(), Vec3::One()));
  tov::Append(frame, prim::Box(alongX), tov::Mat4::Trs({0, 0, halfZ}, tov::Quat::Identity(), Vec3::One()));
  tov::Append(frame, prim::Box(alongZ), tov::Mat4::Trs({-halfX, 0, 0}, tov::Quat::Identity(), Vec3::One()));
  tov::Append(frame, prim::Box(alongZ), tov::Mat4::Trs({halfX, 0, 0}, tov::Quat::Identity(), Vec3::One()));
  return frame;
}

// Turns the hull's thinnest axis up.
tov::Quat RestTurn(const std::vector<Vec3>& hull) {
  // The bounds start inside out so that the first point replaces both ends. An empty hull leaves
  // three equal sizes and so gets no turn.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (Vec3 p : hull) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec3 size = hi - lo;
  // Ties favour the smaller change: a kind whose height already equals its thinnest extent stays
  // as it is. A size of 1 x 3 x 2 fails here, passes the next test and is turned about z, which
  // leaves it 1 high.
  if (size.y <= size.x && size.y <= size.z) return tov::Quat::Identity();
  if (size.x <= size.z) return tov::Quat::AxisAngle({0, 0, 1}, 90);  // x up
  return tov::Quat::AxisAngle({1, 0, 0}, 90);                        // z up
}

}  // namespace

std::shared_ptr<const GamePlayAssets> MakeGamePlayAssets(const content::Content& content, content::AdsConfig ads) {
  auto a = std::make_shared<GamePlayAssets>();
  a->levels = content.levels;
  a->timeTable = content.timeTable;
  for (const content::KindDef& kind : content.catalogue.kinds) {
    content::KindMeshes meshes = content::BuildKindMeshes(kind);
    KindAsset asset;
    // Each kind is turned onto its broadest side once, here: its unturned pose, which the
    // heap starts from and the slots turn it back to, then shows its outline from above.
    std::vector<Vec3> hull = tov::HullPoints(meshes.full, kHullPoints);
    // The turn is measured on the hull of the full mesh but must be applied to the hull and the
    // drawn mesh alike, or objects would collide in another pose than the one they show.
    const tov::Quat rest = RestTurn(hull);
    for (Vec3& p : hull) p = rest.Rotate(p);
    asset.hull = std::move(hull);
    tov::MeshData drawn;
    tov::Append(drawn, meshes.drawn, tov::Mat4::Trs({}, rest, Vec3::One()));
    asset.mesh = tov::MakeMesh(kind.name, std::move(drawn));
    // With two kinds of the same name, emplace keeps the first and drops the later one.
    a->kinds.emplace(kind.name, std::move(asset));
  }
  for (const content::ThemeDef& t : content.themes) {
    // Filled by position in the field order of ThemeMaterials. All five share one type, so a
    // swapped pair would still compile.
    a->themes.push_back({Material(t.background), Material(t.wall), Material(t.ring), Material(t.door), Material(t.hole)});
    a->themeNames.push_back(t.name);
  }

  a->toy = tov::MakeMaterial("Toy");
  a->toy->shininess = 0.45f;

  using namespace box;
  a->floor = tov::MakeMesh("Floor", prim::Box({kFloorSize, kFloorThickness, kFloorSize}));
  a->sideWall = tov::MakeMesh("SideWall", prim::Box({kWallThickness, kWallHeight, kWallLength}));
  a->endWall = tov::MakeMesh("EndWall", prim::Box({kWallLength, kWallHeight, kWallThickness}));
  a->hole = tov::MakeMesh("Hole", prim::RoundedBox({kHoleSize.x, kHoleDepth, kHoleSize.y}, 0.01f, 2));
  tov::MeshData tray = Frame(kHoleSize.x, kHoleSize.y, kRingWidth, kRingHeight);
  // The rail joins the tray's mesh with its underside level with the frame's: its centre is raised
  // by (0.3 - 0.06) / 2 = 0.12, so both bottoms lie at -0.03.
  tov::Append(tray, prim::Box(kRailSize),
              tov::Mat4::Trs({0, (kRailSize.y - kRingHeight) * 0.5f, kRailOffset}, tov::Quat::Identity(), Vec3::One()));
  a->ring = tov::MakeMesh("Ring", std::move(tray));
  // Each door is half the hole's width, 1.65, so two side by side close the 3.3 opening.
  a->door = tov::MakeMesh("Door", prim::RoundedBox({kHoleSize.x * 0.5f, kDoorThickness, kHoleSize.y}, 0.015f, 2));

  a->magnet = tov::MakeMesh("Magnet", meshes::HorseshoeMagnet());
  a->magnetPairs = content.boosters.magnetPairs;

  a->sprites = MakeSprites();
  a->sounds = MakeSounds();
  a->ads = std::move(ads);
  return a;
}

}  // namespace scenes
