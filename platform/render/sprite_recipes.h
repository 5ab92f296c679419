#pragma once
// The book of sprite recipes: named functions that draw a sprite at start (no image files
// ship). The engine knows only "white", its plain fill; the game adds its own recipes and
// the sprite names that stand for them. A Sprite names its recipe in `generator`; a sprite
// without one is drawn from the recipe of its name, or from the recipe an alias gives it.
// Nine-sliced art keeps its corners' size when stretched; the rest stretches whole.
#include <functional>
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

using SpriteRecipe = std::function<SpriteArt()>;

/// Adds a recipe, or replaces the one of that name in its place. Recipes are added at
/// start, before anything is drawn.
void AddSpriteRecipe(std::string name, SpriteRecipe recipe);
/// Lets a sprite named `spriteName` (any case) with no generator draw from `recipe`.
void AddSpriteAlias(std::string_view spriteName, std::string recipe);

/// Every recipe name, in the order they were added ("white" first).
const std::vector<std::string>& SpriteRecipeNames();
bool IsSpriteRecipe(std::string_view name);
/// Starts painting every recipe on `threads` worker threads, so that the first frames find
/// their art ready (a window's start; a run that draws nothing never calls it). Call it
/// once every recipe is added; adding one later drops what was painted ahead. Each worker
/// calls `onWorkerStart` first (a host lowers the thread's priority there).
void PaintSpriteRecipesAhead(int threads, std::function<void()> onWorkerStart = {});
/// The recipe's art, or nullopt for a name that is not a recipe.
std::optional<SpriteArt> DrawSpriteRecipe(std::string_view recipe);
/// The recipe a sprite is drawn from ("white" for a sprite none fits; see above). Sets
/// `unknown` when the sprite names a generator that does not exist.
std::string RecipeFor(const Sprite& sprite, bool* unknown = nullptr);

}  // namespace tov
