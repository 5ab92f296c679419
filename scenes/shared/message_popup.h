#pragma once
// The scheduler's message pop-up, placed by every scene that can be opened from a reminder:
// a canvas of its own above the scene's, with a dimming cover and a small panel (the game's
// icon, the text, an OK button that closes it). It starts hidden; LocalNotifications::
// ShowMessage puts a text on it. Place it with one call anywhere in the builder.
#include "platform/core/scene.h"
#include "platform/notifications/message_popup.h"
#include "platform/ui/back_key.h"

namespace scenes {

/// Sort order of the pop-up's canvas: above every page of the scenes.
inline constexpr int kMessagePopupSortOrder = 100;

/// Builds the pop-up at the root of `scene` and returns its component, wired and bound. It
/// is above every page, so the back key asks it first: register it last.
tov::MessagePopup* PlaceMessagePopup(tov::Scene& scene, tov::BackKey& backKey);

}  // namespace scenes
