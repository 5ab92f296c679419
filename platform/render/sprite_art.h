#pragma once
// The game's sprites and icons, drawn by our own code at start (no image files ship).
// A Sprite names its recipe in `generator`; a sprite without one is drawn from the recipe
// of its name when that is a recipe or one of the scene's known sprite names.
//
// Recipes: white, roundRect, roundRectSmall, panel, button, circle, badge, glow, rays,
// coin, hint, freeze, extraTime, magnet, gift, plus, tick, starFilled, starEmpty, musicOn,
// musicOff, pause, home, retry, next, multiplierBar, pointer, timerBg, timerBgFreeze.
// Panels, buttons and rounded rectangles are nine-sliced (their corners keep their size
// when stretched); the others stretch whole. Tintable shapes are white or grey, icons
// carry their own colours.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/ui/widgets.h"

namespace tov {

struct SpriteArt {
  RgbaImage image;
  /// Nine-slice borders in pixels (x left, y bottom, z right, w top); all 0: stretched whole.
  Vec4 border{};
  bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

/// Every recipe name, in a fixed order.
const std::vector<std::string>& SpriteRecipeNames();
bool IsSpriteRecipe(std::string_view name);
/// The recipe's art, or nullopt for a name that is not a recipe.
std::optional<SpriteArt> DrawSpriteRecipe(std::string_view recipe);
/// The recipe a sprite is drawn from ("white" for a sprite none fits; see above). Sets
/// `unknown` when the sprite names a generator that does not exist.
std::string RecipeFor(const Sprite& sprite, bool* unknown = nullptr);

}  // namespace tov
