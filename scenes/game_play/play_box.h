#pragma once
// The world part of the play scene: camera, floor, walls, the match area with its hole,
// ring, doors, slots and release zone, and the particle effects.
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"
#include "scenes/shared/assets.h"

namespace scenes {

struct PlayBox {
  tov::GameObject* camera = nullptr;
  tov::GameObject* floor = nullptr;
  tov::GameObject* rightWall = nullptr;
  tov::GameObject* leftWall = nullptr;
  tov::GameObject* topWall = nullptr;
  tov::GameObject* bottomWall = nullptr;
  /// On the bottom edge; everything of the match area hangs off it.
  tov::GameObject* matchZone = nullptr;
  tov::GameObject* hole = nullptr;
  tov::GameObject* ring = nullptr;
  /// Carries the Animator whose "DoorAnim" trigger opens and closes the two doors.
  tov::GameObject* doors = nullptr;
  tov::GameObject* leftDoor = nullptr;
  tov::GameObject* rightDoor = nullptr;
  tov::GameObject* slotLeft = nullptr;
  tov::GameObject* slotRight = nullptr;
  /// Pushes toys no slot holds out of the tray (TrayGuard).
  tov::GameObject* tray = nullptr;
  tov::GameObject* releaseZone = nullptr;
  /// Where the hint puts its two objects: just above the slots.
  tov::GameObject* place = nullptr;
  tov::GameObject* place1 = nullptr;
  tov::GameObject* matchEffect = nullptr;
  /// Inactive until a level is won; its children are the celebration's bursts.
  tov::GameObject* celebration = nullptr;
  tov::GameObject* extraTimeEffect = nullptr;
};

/// The clip the doors play when "DoorAnim" fires.
inline constexpr const char* kDoorClip = "DoorOpenClose";
inline constexpr const char* kDoorTrigger = "DoorAnim";

PlayBox BuildPlayBox(tov::Scene& scene, const GamePlayAssets& assets);

/// A particle burst of the play scene: `count` particles at `speed` within `cone` degrees,
/// living `life` seconds, of `size` and `color`.
struct BurstDef {
  int count = 0;
  float speed = 0;
  float cone = 0;
  float life = 0;
  float size = 0;
  tov::Color color = tov::Color::White();
};
/// Adds `def` as a burst that waits to be played, its particles falling a little.
tov::ParticleSystem* AddBurst(tov::GameObject* obj, const BurstDef& def);

}  // namespace scenes
