/*
 * Fills the engine's sprite book: four Add calls register the drawing recipes, then the pairs map
 * scene sprite names to recipe names.
 */
#include "assets/sprites/sprites.h"

#include <utility>

#include "assets/sprites/paint_kit.h"

namespace sprites {

void RegisterAll() {
  // The initializer runs on the first call only, so later calls add nothing again.
  static const bool added = [] {
    AddUiShapes();
    AddPlayIcons();
    AddFrontEndArt();
    AddGameIcon();
    // Sprite names the scenes use for recipes of other names.
    for (auto [name, recipe] : {std::pair{"plusImg", "plus"}, {"rightImg", "tick"}, {"planeImg", "badge"},
                                {"timmerBg", "timerBg"}, {"timmerBgFeeze", "timerBgFreeze"}, {"hind", "hint"},
                                {"freezTime", "freeze"}, {"magnets", "magnet"}, {"star", "starFilled"}})
      tov::AddSpriteAlias(name, recipe);
    return true;
  }();
  (void)added;
}

}  // namespace sprites
