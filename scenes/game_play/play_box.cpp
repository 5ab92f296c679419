/*
 * Builds the physical side of the play scene and returns a PlayBox of pointers to the objects made
 * for it. BuildPlayBox sets up the camera, sizes the box from the current screen shape, and then
 * passes the partly filled PlayBox to BuildMatchArea and BuildCelebration, which add their own
 * objects to it. The match parts are placed relative to the match zone, so they follow the bottom
 * edge of the box at any aspect ratio. AddBurst gives the particle effects their shared settings,
 * which callers may then override.
 */
#include "scenes/game_play/play_box.h"

#include "game/effects/particles_handler.h"
#include "game/play/match_point.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "game/play/tray_guard.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenes/shared/play_box_layout.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using tov::Vec3;
using namespace box;

// The collider takes `size` and not the mesh's bounds, so a caller that changes one has to change
// the other.
GameObject* Solid(tov::Scene& s, const char* name, GameObject* parent, Vec3 at, const tov::MeshPtr& mesh,
                  const tov::MaterialPtr& material, Vec3 size) {
  GameObject* obj = s.CreateObject(name, parent);
  obj->SetLocalPosition(at);
  obj->AddComponent<tov::MeshRenderer>(mesh, material);
  obj->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = size});
  return obj;
}

// Like Solid but without a collider, so toys pass through it. The ring gets its collider
// separately.
GameObject* Visual(tov::Scene& s, const char* name, GameObject* parent, Vec3 at, const tov::MeshPtr& mesh,
                   const tov::MaterialPtr& material) {
  GameObject* obj = s.CreateObject(name, parent);
  obj->SetLocalPosition(at);
  obj->AddComponent<tov::MeshRenderer>(mesh, material);
  return obj;
}

// A slot holds still whatever lies in it. Objects arrive there without a body, so the slot
// carries a kinematic one: a trigger with a body reports every collider.
GameObject* Slot(tov::Scene& s, const char* name, GameObject* parent, Vec3 at) {
  GameObject* slot = s.CreateObject(name, parent);
  slot->SetLocalPosition(at);
  const Vec3 size{kSlotTriggerSpan.x, kSlotTop - kSlotBottom, kSlotTriggerSpan.y};
  // Slot top and bottom are heights in the parent's space, while a collider's centre is relative
  // to the slot, hence the `- at.y`. With bottom 0, top 2 and the slot at 0.5, the centre is 0.5
  // and the trigger spans 0 to 2.
  const Vec3 centre{0, (kSlotTop + kSlotBottom) * 0.5f - at.y, 0};
  slot->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = size, .center = centre, .isTrigger = true});
  slot->AddComponent<tov::Rigidbody>(tov::RigidbodyDef{.useGravity = false, .isKinematic = true});
  slot->AddComponent<MatchPoint>();
  return slot;
}

// The tracks find the doors by object name, so the names here must match those given in
// BuildMatchArea. The closed positions must be where the doors were placed, because the clip
// starts and ends there.
void AddDoorAnimation(GameObject* doors, Vec3 leftClosed, Vec3 rightClosed) {
  auto* animator = doors->AddComponent<tov::Animator>();
  // Each door folds toward its side of the hole, keeping its outer edge there.
  const float halfWidth = kHoleSize.x * 0.25f;
  // Scaling about the centre pulls the outer edge inward, and this shift cancels that. For a hole
  // 4 wide and an open scale of 0.2, half a door is 1 and the shift 0.8: the left door's centre
  // goes from -1 to -1.8, and its outer edge stays at -2.
  const Vec3 out{halfWidth * (1.0f - kDoorOpenScale), 0, 0};
  const Vec3 shut = Vec3::One(), folded{kDoorOpenScale, 1, 1};
  // Open quickly, stay open while the pair shrinks into the hole (0.5 s), close.
  auto keys = [](Vec3 closed, Vec3 open) {
    // Position and scale share these times, so shift and fold run together. The doors are fully
    // open for 0.55 s, barely longer than the shrink; a slower shrink needs the last two keys
    // moved later.
    return std::vector<tov::Keyframe>{{0.0f, closed}, {0.15f, open}, {0.7f, open}, {0.9f, closed}};
  };
  tov::AnimClip clip{.name = kDoorClip};
  clip.tracks.push_back({.target = "LeftDoor", .keys = keys(leftClosed, leftClosed - out)});
  clip.tracks.push_back({.target = "RightDoor", .keys = keys(rightClosed, rightClosed + out)});
  for (const char* door : {"LeftDoor", "RightDoor"})
    clip.tracks.push_back({.target = door, .property = tov::AnimProperty::LocalScale, .keys = keys(shut, folded)});
  animator->AddClip(std::move(clip));
  animator->MapTrigger(kDoorTrigger, kDoorClip);
}

void BuildMatchArea(tov::Scene& s, const GamePlayAssets& a, PlayBox& box) {
  const ThemeMaterials& theme = a.themes.front();
  GameObject* zone = box.matchZone;
  const float row = kSlotRowDepth;
  box.hole = Visual(s, "Hole", zone, {0, kHoleDepth * 0.5f, row}, a.hole, theme.hole);
  box.ring = Visual(s, "Ring", zone, {0, kRingHeight * 0.5f, row}, a.ring, theme.ring);
  // The collider is a rail, not the ring's outline. Its centre is raised so that the rail stands
  // on the floor: with a ring 0.2 high and a rail 1 high, 0.4 above the ring's own 0.1 gives 0.5,
  // so it spans 0 to 1.
  box.ring->AddComponent<tov::BoxCollider>(
      tov::BoxColliderDef{.size = kRailSize, .center = {0, (kRailSize.y - kRingHeight) * 0.5f, kRailOffset}});

  box.doors = s.CreateObject("Doors", zone);
  // The extra 0.005 keeps the doors' underside off the plane of the hole's top.
  box.doors->SetLocalPosition({0, kHoleDepth + kDoorThickness * 0.5f + 0.005f, row});
  const Vec3 leftClosed{-kHoleSize.x * 0.25f, 0, 0}, rightClosed{kHoleSize.x * 0.25f, 0, 0};
  box.leftDoor = Visual(s, "LeftDoor", box.doors, leftClosed, a.door, theme.door);
  box.rightDoor = Visual(s, "RightDoor", box.doors, rightClosed, a.door, theme.door);
  AddDoorAnimation(box.doors, leftClosed, rightClosed);

  box.slotLeft = Slot(s, "Left", zone, {-kSlotOffsetX, kSlotHeight, row});
  box.slotRight = Slot(s, "Right", zone, {kSlotOffsetX, kSlotHeight, row});
  box.place = s.CreateObject("Place", zone);
  box.place->SetLocalPosition({-kSlotOffsetX, kSlotHeight + 0.3f, row});
  box.place1 = s.CreateObject("Place1", zone);
  box.place1->SetLocalPosition({kSlotOffsetX, kSlotHeight + 0.3f, row});

  // No body of its own either: a toy on its way to a slot carries none and is let be.
  box.tray = s.CreateObject("Tray", zone);
  // Near and far are offsets from the slot row, so their midpoint centres the tray. The trigger's
  // depth comes from kTraySize and has to be kept in step with them.
  box.tray->SetLocalPosition({0, kTraySize.y * 0.5f, row + (kTrayNear + kTrayFar) * 0.5f});
  box.tray->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = kTraySize, .isTrigger = true});
  box.tray->AddComponent<TrayGuard>();

  // No body of its own: the zone sees only objects that still carry theirs, so an object
  // it has sent to a slot (body removed) drops out of its reports.
  box.releaseZone = s.CreateObject("ReleaseZone", zone);
  // Depth here counts from the zone's edge, not from the slot row. kZoneSize is a floor footprint,
  // so its y becomes the trigger's z extent.
  box.releaseZone->SetLocalPosition({0, (kZoneBottom + kZoneTop) * 0.5f, kZoneDepth});
  box.releaseZone->AddComponent<tov::BoxCollider>(
      tov::BoxColliderDef{.size = {kZoneSize.x, kZoneTop - kZoneBottom, kZoneSize.y}, .isTrigger = true});
  box.releaseZone->AddComponent<OnReleaseObject>();

  box.matchEffect = s.CreateObject("MatchParticles", zone);
  box.matchEffect->SetLocalPosition({0, 0.5f, row});
  AddBurst(box.matchEffect, {.count = 36, .speed = 3.5f, .cone = 35, .life = 0.7f, .size = 0.12f, .color = {1.0f, 0.85f, 0.3f, 1}});
}

// Both effects have no parent, so their positions are in world space and do not move with the
// match zone.
void BuildCelebration(tov::Scene& s, PlayBox& box) {
  box.celebration = s.CreateObject("LevelCompleteEffect");
  box.celebration->SetActive(false);
  struct Burst {
    Vec3 at;
    Color color;
  };
  const Burst bursts[] = {{{-1.8f, 4, 3.5f}, {1.0f, 0.35f, 0.4f, 1}},
                          {{1.8f, 4, 2.0f}, {0.35f, 0.75f, 1.0f, 1}},
                          {{-1.2f, 4, -0.5f}, {1.0f, 0.85f, 0.25f, 1}},
                          {{1.4f, 4, 4.8f}, {0.5f, 1.0f, 0.5f, 1}},
                          {{0, 4, 1.5f}, {0.9f, 0.5f, 1.0f, 1}}};
  int i = 0;
  for (const Burst& b : bursts) {
    GameObject* burst = s.CreateObject("Burst" + std::to_string(i++), box.celebration);
    burst->SetLocalPosition(b.at);
    tov::ParticleSystem* ps = AddBurst(burst, {.count = 60, .speed = 5, .cone = 180, .life = 1.4f, .size = 0.22f, .color = b.color});
    // Replaces the 0.6 set by AddBurst, so it has to come after that call.
    ps->gravityModifier = 0.4f;
    // The win's confetti rains over the complete page, not dimmed under its cover.
    ps->overInterface = true;
  }
  box.celebration->AddComponent<ParticlesHandler>();

  // Sparks near the timer when extra seconds land; they play when switched on.
  box.extraTimeEffect = s.CreateObject("ExtraTimeParticles");
  // Its burst plays on awake, so the object must start switched off or the sparks would fire with
  // the scene.
  box.extraTimeEffect->SetActive(false);
  box.extraTimeEffect->SetLocalPosition({0, 8, 2.75f});
  AddBurst(box.extraTimeEffect, {.count = 40, .speed = 2.5f, .cone = 180, .life = 0.8f, .size = 0.1f, .color = {0.55f, 0.9f, 1.0f, 1}})
      ->playOnAwake = true;
}

}  // namespace

tov::ParticleSystem* AddBurst(GameObject* obj, const BurstDef& def) {
  auto* ps = obj->AddComponent<tov::ParticleSystem>();
  ps->burstCount = def.count;
  ps->startSpeed = def.speed;
  ps->coneAngle = def.cone;
  ps->startLifetime = def.life;
  ps->duration = def.life;
  ps->startSize = def.size;
  ps->endSizeScale = 0.3f;
  ps->startColor = def.color;
  ps->gravityModifier = 0.6f;
  ps->playOnAwake = false;
  // For non-negative ids the seed lies between 1 and 997, never 0: id 2000 leaves 6 and gives 7.
  // Ids 997 apart share a seed.
  ps->seed = static_cast<uint64_t>(obj->InstanceId() % 997 + 1);
  return ps;
}

// Needs at least one entry in `themes`, since the first one supplies the starting materials.
PlayBox BuildPlayBox(tov::Scene& s, const GamePlayAssets& a) {
  PlayBox box;
  box.camera = s.CreateObject("Main Camera");
  box.camera->tag = "MainCamera";
  box.camera->SetLocalPosition(kCameraPosition);
  // Pitched straight down, so world x runs across the screen and world z up it; that is why the
  // view's y extent becomes a z distance below.
  box.camera->SetLocalEulerAngles({90, 0, 0});
  auto* camera = box.camera->AddComponent<tov::Camera>();
  camera->fieldOfView = kCameraFov;
  camera->farClipPlane = 100.0f;
  camera->backgroundColor = {0.12f, 0.13f, 0.2f, 1};

  // Where the picker will put the walls: on the screen edges (see ObjectPicker).
  const float aspect = static_cast<float>(tov::Screen::width()) / static_cast<float>(tov::Screen::height());
  // Width is measured one unit above the floor and height at the floor itself. The view narrows
  // toward the camera, so the width is a little less than the floor would show.
  const float width = 2 * HalfView(kCameraPosition.y - 1, aspect).x;
  const float height = 2 * HalfView(kCameraPosition.y, aspect).y;
  const float wallY = kWallHeight * 0.5f;

  const ThemeMaterials& theme = a.themes.front();
  GameObject* root = s.CreateObject("PlayBox");
  // Sunk by half its thickness, which puts the walking surface at y 0, the level all other heights
  // count from.
  box.floor = Solid(s, "Floor", root, {0, -kFloorThickness * 0.5f, 0}, a.floor, theme.background,
                    {kFloorSize, kFloorThickness, kFloorSize});
  const Vec3 side{kWallThickness, kWallHeight, kWallLength}, end{kWallLength, kWallHeight, kWallThickness};
  box.rightWall = Solid(s, "RightWall", root, {ObjectPicker::RightWallX(width), wallY, 0}, a.sideWall, theme.wall, side);
  box.leftWall = Solid(s, "LeftWall", root, {ObjectPicker::LeftWallX(width), wallY, 0}, a.sideWall, theme.wall, side);
  box.topWall = Solid(s, "TopWall", root, {0, wallY, height * 0.5f}, a.endWall, theme.wall, end);
  box.bottomWall = Solid(s, "BottomWall", root, {0, wallY, -height * 0.5f}, a.endWall, theme.wall, end);

  box.matchZone = s.CreateObject("MatchZone", root);
  // Must exist before BuildMatchArea, which parents everything to it.
  box.matchZone->SetLocalPosition({0, 0, -height * 0.5f});
  BuildMatchArea(s, a, box);
  BuildCelebration(s, box);
  return box;
}

}  // namespace scenes
