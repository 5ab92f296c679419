#pragma once
// The play box's measures, in world units. The camera looks straight down from above the
// origin; the object picker moves the walls and the match zone onto the screen edges when
// it starts, and the builder puts them there already so the first frame looks the same.
// The match area (hole, doors, slots, release zone) hangs off the match zone object, which
// sits on the bottom edge: its children are placed relative to that edge.
#include <algorithm>
#include <cmath>

#include "assets/content/content.h"
#include "platform/core/math.h"

namespace scenes::box {

inline constexpr tov::Vec3 kCameraPosition{0.0f, 15.0f, 0.0f};
inline constexpr float kCameraFov = 50.0f;
/// The picker carries objects this far below the camera: above a heap of two or three
/// layers, and low enough that a drop at the picker's lowest screen point lands in the
/// release zone.
inline constexpr float kHoldDistance = 11.5f;
/// Level objects are drawn and collide at this multiple of their catalogue size, so a
/// toy spans about a tenth of the screen's width.
inline constexpr float kToyScale = 1.3f;

inline constexpr float kFloorSize = 40.0f;
inline constexpr float kFloorThickness = 1.0f;
inline constexpr float kWallThickness = 0.4f;
inline constexpr float kWallHeight = 10.0f;
inline constexpr float kWallLength = 40.0f;

/// How far above the bottom edge the row of slots lies.
inline constexpr float kSlotRowDepth = 2.9f;
inline constexpr tov::Vec2 kHoleSize{3.3f, 1.5f};
inline constexpr float kHoleDepth = 0.01f;
/// A wide tray around the hole: the renderer takes anything this large for scenery, which
/// casts no disc shadow.
inline constexpr float kRingWidth = 0.5f;
inline constexpr float kRingHeight = 0.06f;
inline constexpr float kDoorThickness = 0.04f;
/// A low rail along the tray's far edge, just beyond the release zone, keeps the heap from
/// rolling into the match area (a carried object passes high above it).
inline constexpr tov::Vec3 kRailSize{kHoleSize.x + 2 * kRingWidth, 0.3f, 0.15f};
/// Open doors fold to this fraction of their width against the hole's sides, so nothing
/// of them shows beyond the tray.
inline constexpr float kDoorOpenScale = 0.06f;

/// Where a carried object's centre is: kHoldDistance below the camera.
inline constexpr float kHoldHeight = kCameraPosition.y - kHoldDistance;

/// The farthest any toy reaches from its centre, in any turn: meshes are centred on their
/// bounds, so half the bounds' diagonal of the largest kind a slot holds, at the toy scale.
inline constexpr float kMaxToyReach = content::kMaxKindSize * 0.8660254f * kToyScale;

/// Slot centres: left and right of the hole's middle, a little above the floor (a toy
/// tweened there stands clear of it). Their triggers do not touch, so an object in one
/// slot is never seen by the other.
inline constexpr float kSlotOffsetX = 0.8f;
inline constexpr float kSlotHeight = 0.55f;
/// A slot's trigger reaches from just below the floor (a flat toy resting there stays in
/// it) up to kSlotTop.
inline constexpr float kSlotBottom = -0.05f;
inline constexpr float kSlotTop = 0.8f;
inline constexpr tov::Vec2 kSlotTriggerSpan{1.2f, 1.4f};  // x, z

/// What trigger tests add to the shapes (collision margins of both sides).
inline constexpr float kOverlapSlack = 0.25f;

/// The release zone: a volume above the match area. A toy the zone sends to a slot gets
/// its body back when it first touches the slot's trigger, with its lowest point at
/// kSlotTop, its highest at most two reaches above, and it only sinks from there: the
/// zone's floor lies above that, so it never reports a toy a slot has taken (it would offer
/// slot two to slot one's own toy). A carried toy's centre lies well inside.
inline constexpr float kZoneBottom = kSlotTop + 2 * kMaxToyReach + kOverlapSlack;
inline constexpr float kZoneTop = kHoldHeight + kMaxToyReach + kOverlapSlack;
inline constexpr tov::Vec2 kZoneSize{3.8f, 2.8f};  // x, z
inline constexpr float kZoneDepth = 3.1f;          // centre above the bottom edge
static_assert(kZoneBottom + 0.3f < kHoldHeight, "a toy let go over the match area must lie in the release zone");

/// The rail's centre above the hole's middle (toward the heap).
inline constexpr float kRailOffset = kZoneDepth + kZoneSize.y * 0.5f + kRailSize.z * 0.5f - kSlotRowDepth;

/// The tray guard's volume around the hole's middle: the tray and its ring from the floor
/// up to the release zone, toward the heap as far as the rail.
inline constexpr float kTrayNear = -(kHoleSize.y * 0.5f + kRingWidth + 0.2f);
inline constexpr float kTrayFar = kRailOffset - kRailSize.z * 0.5f;
inline constexpr tov::Vec3 kTraySize{kHoleSize.x + 2 * kRingWidth + 0.4f, kZoneBottom, kTrayFar - kTrayNear};

/// Half the visible extents at `depth` below the camera for a screen `aspect` (w / h).
inline tov::Vec2 HalfView(float depth, float aspect) {
  float half = depth * std::tan(kCameraFov * tov::kDeg2Rad * 0.5f);
  return {half * aspect, half};
}

/// How far the tray's ring reaches from the screen's left edge, as a fraction of the
/// screen's width: the view is as tall at every shape, so a narrower screen leaves less
/// room beside the tray.
inline float TrayLeftOnScreen(float aspect) {
  const float ringHalf = kHoleSize.x * 0.5f + kRingWidth;
  return std::max(0.0f, 0.5f - ringHalf / (2 * HalfView(kCameraPosition.y, aspect).x));
}

/// How far above the screen's bottom the tray (its guard, a little beyond the ring) begins,
/// as a fraction of the screen's height: the same at every shape.
inline float TrayBottomOnScreen() {
  return (kSlotRowDepth + kTrayNear) / (2 * HalfView(kCameraPosition.y, 1).y);
}

/// How far above the screen's bottom the tray's far side (its rail) lies, as a fraction of
/// the screen's height.
inline float TrayTopOnScreen() {
  return (kSlotRowDepth + kTrayFar) / (2 * HalfView(kCameraPosition.y, 1).y);
}

/// Where a level's heap starts: inside the walls, above the match area and below the top
/// bar. Narrow screens get a narrower area (and so more layers).
struct HeapArea {
  float minX, maxX, minZ, maxZ;
};

inline HeapArea HeapAreaFor(float aspect) {
  constexpr float kMargin = 0.55f, kMaxHalfX = 3.1f, kTopBar = 2.0f, kAboveMatch = 5.0f;
  tov::Vec2 atFloor = HalfView(kCameraPosition.y, aspect);
  tov::Vec2 atWallTop = HalfView(kCameraPosition.y - 1.0f, aspect);
  float halfX = std::clamp(atWallTop.x - kMargin, 1.0f, kMaxHalfX);
  float bottom = -atFloor.y + kAboveMatch, top = atFloor.y - kTopBar;
  return {-halfX, halfX, bottom, std::max(top, bottom + 2.0f)};
}

}  // namespace scenes::box
