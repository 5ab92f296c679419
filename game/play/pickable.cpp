/*
 * Tests the object itself first, null included, and scans its components last; a single enabled
 * collider is enough.
 */
#include "game/play/pickable.h"

#include "platform/physics/collider.h"

bool InPlay(const tov::GameObject* obj) {
  if (!obj || !IsPickable(*obj) || !obj->activeInHierarchy() || obj->destroyRequested()) return false;
  for (const auto& c : obj->components())
    if (auto* collider = tov::ComponentAs<const tov::Collider>(c.get()); collider && collider->enabled()) return true;
  return false;
}
