/*
 * Puts the Loading component on an object of its own, apart from the canvas that holds the
 * picture. The bar's fill image is created empty and handed to a LoadingBar component on the bar.
 */
#include "scenes/loading/loading_scene.h"

#include "game/frontend/loading.h"
#include "platform/ui/ui.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/shared/title.h"

namespace scenes {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

void BuildLoading(tov::Scene& s, const FrontEndAssets& a) {
  s.CreateObject("Loading")->AddComponent<Loading>();

  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<tov::Canvas>();
  AddImage(Stretched(s, "Background", canvas), a.sprites.sky, Color::White());
  GameTitle(s, canvas, {0, 260});

  const GamePlayAssets& p = *a.play;
  GameObject* bar = Element(s, "LoadingBar", canvas, {.position = {0, -420}, .size = {720, 60}});
  AddDecoration(bar, p.sprites.bar, {0.05f, 0.08f, 0.25f, 0.45f});
  tov::Image* fill = AddDecoration(Stretched(s, "Fill", bar), p.sprites.barFill, kGold);
  // A filled image shows only a fraction of itself, so progress changes the amount and not the
  // size; 0 keeps the gold hidden at the start.
  fill->type = tov::Image::Type::Filled;
  fill->SetFillAmount(0);
  bar->AddComponent<LoadingBar>()->fill = fill;
  Label(s, "LoadingText", canvas, {.position = {0, -520}, .size = {720, 80}}, "Loading...", 52, Color::White());
}

}  // namespace scenes
