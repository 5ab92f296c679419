/*
 * Stacks three labels under one parent object, which is returned so that a caller can move or hide
 * the whole title at once.
 */
#include "scenes/shared/title.h"

#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {

using namespace ui;

tov::GameObject* GameTitle(tov::Scene& s, tov::GameObject* parent, tov::Vec2 at) {
  tov::GameObject* title = Element(s, "Title", parent, {.position = at, .size = {1000, 320}});
  // Created first to lie behind the name, 6 to the right and 6 lower (34 against 40).
  Label(s, "Shadow", title, {.position = {6, 34}, .size = {1000, 220}}, "TOVARIN", 180, {0.08f, 0.1f, 0.35f, 0.45f});
  Label(s, "Name", title, {.position = {0, 40}, .size = {1000, 220}}, "TOVARIN", 180, tov::Color::White());
  Label(s, "TagLine", title, {.position = {0, -95}, .size = {1000, 90}}, "find the twins, clear the box", 56, palette::kGold);
  return title;
}

}  // namespace scenes
