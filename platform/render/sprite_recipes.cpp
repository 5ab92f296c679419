/*
 * Maps sprite names to the functions that draw them, in one book shared by all callers. Recipes
 * sit in two parallel vectors searched in order, aliases in a map keyed by lower-case name.
 * RecipeFor turns a sprite into a recipe name, and DrawSpriteRecipe runs the recipe of that name
 * anew on each call, keeping no image.
 */
#include "platform/render/sprite_recipes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace tov {
namespace {

SpriteArt White() { return {RgbaImage(8, 8, {255, 255, 255, 255}), {}}; }

struct Book {
  // names[i] belongs to recipes[i], so both must grow together and keep the same order.
  std::vector<std::string> names{"white"};
  std::vector<SpriteRecipe> recipes{White};
  // Lower-case sprite name -> recipe.
  std::map<std::string, std::string> aliases;
};

Book& TheBook() {
  // Built on first use, so recipes can be added even during static initialisation.
  static Book book;
  return book;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The recipe called `name`, ignoring case, or "".
std::string FindRecipe(std::string_view name) {
  // Returns the book's own spelling, since DrawSpriteRecipe compares exactly: "WHITE" comes back
  // as "white".
  std::string lower = Lower(name);
  for (const std::string& recipe : TheBook().names)
    if (Lower(recipe) == lower) return recipe;
  return {};
}

}  // namespace

void AddSpriteRecipe(std::string name, SpriteRecipe recipe) {
  Book& book = TheBook();
  auto it = std::find(book.names.begin(), book.names.end(), name);
  if (it != book.names.end()) {
    book.recipes[static_cast<size_t>(it - book.names.begin())] = std::move(recipe);
    return;
  }
  book.names.push_back(std::move(name));
  book.recipes.push_back(std::move(recipe));
}

void AddSpriteAlias(std::string_view spriteName, std::string recipe) { TheBook().aliases[Lower(spriteName)] = std::move(recipe); }

const std::vector<std::string>& SpriteRecipeNames() { return TheBook().names; }

bool IsSpriteRecipe(std::string_view name) {
  const auto& names = SpriteRecipeNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<SpriteArt> DrawSpriteRecipe(std::string_view recipe) {
  const Book& book = TheBook();
  for (size_t i = 0; i < book.names.size(); ++i)
    if (book.names[i] == recipe) return book.recipes[i]();
  return std::nullopt;
}

std::string RecipeFor(const Sprite& sprite, bool* unknown) {
  if (unknown) *unknown = false;
  // A generator that is set but matches nothing ends the search at white; the sprite's name and
  // aliases are not tried.
  if (!sprite.generator.empty()) {
    std::string found = FindRecipe(sprite.generator);
    if (!found.empty()) return found;
    if (unknown) *unknown = true;
    return "white";
  }
  if (std::string found = FindRecipe(sprite.name); !found.empty()) return found;
  const auto& aliases = TheBook().aliases;
  auto it = aliases.find(Lower(sprite.name));
  return it != aliases.end() ? it->second : "white";
}

}  // namespace tov
