#pragma once
// The shop panel, placed by any scene that offers boosters for videos: a dimming cover
// over the whole canvas with the panel in its middle (the booster's icon, the line saying
// what one video gives, the watch-video button and a close button). It starts closed: the
// cover inactive, the panel at scale 0. Place it last on the canvas so it covers the rest.
#include "game/frontend/shop_handler.h"
#include "platform/core/scene.h"
#include "platform/ui/back_key.h"

namespace scenes {

/// Builds the panel under `canvas` and returns its ShopHandler, wired and bound. Each
/// button first plays the scene's button sound (AudioManager), then runs its method. Its
/// close button is the back key's while it is open.
ShopHandler* PlaceShopPanel(tov::Scene& scene, tov::GameObject* canvas, tov::BackKey& backKey);

}  // namespace scenes
