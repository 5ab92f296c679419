// The booster pre-selection pop-up: a dark cover whose first child is the panel that grows
// and shrinks, with a tile per booster (its icon, its badge with the count, what it does),
// a play button and a close button.
#include <string>

#include "game/progress/booster_table.h"
#include "platform/core/engine.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"

namespace scenes::home {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

// One booster's tile; the count label's parent is the badge whose sprite the page switches.
tov::Text* BoosterTile(tov::Scene& s, GameObject* panel, float x, const FrontEndAssets& a, Booster booster, const char* what,
                       tov::Button*& button) {
  // The table row supplies the tag that begins the button's object name and the title under the
  // icon; the caller passes the line of what the booster does.
  const BoosterRow& row = BoosterOf(booster);
  const SpritePtr& icon = a.play->sprites.BoosterIcon(booster);
  button = MakeButton(s, std::string(row.tag) + "Button", panel, {.position = {x, 60}, .size = {360, 470}}, a.play->sprites.panel, {0.93f, 0.95f, 1, 1});
  GameObject* tile = button->gameObject();
  AddDecoration(Element(s, "Icon", tile, {.position = {0, 80}, .size = {210, 210}}), icon, Color::White());
  Label(s, "Name", tile, {.position = {0, -80}, .size = {340, 70}}, row.title, 52, kInk);
  Label(s, "What", tile, {.position = {0, -150}, .size = {340, 60}}, what, 34, {0.4f, 0.36f, 0.5f, 1});
  // The badge's centre sits 40 in from the tile's corner and half its size is 50, so it sticks out
  // 10 units past the top and right edges.
  GameObject* badge = Element(s, "Badge", tile, {.anchor = kTopRight, .position = {-40, -40}, .size = {100, 100}});
  AddImage(badge, a.play->sprites.plus, Color::White());
  // The count starts blank and is filled through the returned label.
  return AddLabel(Stretched(s, "Count", badge), "", 50, Color::White());
}

}  // namespace

BoosterCounts BuildBoosterPopup(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  const GameSprites& sp = a.play->sprites;
  GameObject* pop = Stretched(s, "BoosterPopUp", canvas);
  AddImage(pop, sp.dim, kDim);
  // The panel must stay the first child of the cover: BuildHomePage fetches it with GetChild(0) to
  // give it to the back key.
  GameObject* panel = Element(s, "Panel", pop, {.size = {900, 1120}});
  AddImage(panel, sp.panel, kPaper);
  // Two things hide the pop-up: the inactive cover and the panel's zero scale. Switching on the
  // cover alone would show just the dark image, without the panel.
  panel->SetLocalScale(tov::Vec3::Zero());
  pop->SetActive(false);
  home.boosterPopUp = pop;

  Label(s, "Title", panel, {.position = {0, 450}, .size = {800, 110}}, "BOOSTERS", 88, kOrange);
  Label(s, "Message", panel, {.position = {0, 365}, .size = {820, 70}}, "Take them into your next level", 44, kInk);
  // BoosterTile returns the count label, so the button comes back through its last parameter; both
  // stay null until the tiles are built, which must happen before the clicks are wired.
  tov::Button* magnet = nullptr;
  tov::Button* extra = nullptr;
  BoosterCounts counts{};
  // At 360 wide and centred on -200 and 200, the tiles leave 40 units between them and 70 to each
  // side of the 900 panel.
  counts.magnet = BoosterTile(s, panel, -200, a, Booster::Magnet, "pulls pairs out", magnet);
  counts.extraTime = BoosterTile(s, panel, 200, a, Booster::ExtraTime, "+60 s on the clock", extra);
  OnClick(magnet, home, &home, &HomePage::OnSelectMagnet, "OnSelectMagnet");
  OnClick(extra, home, &home, &HomePage::OnSelectExtraTime, "OnSelectExtraTime");

  tov::Button* play = MakeButton(s, "PlayButton", panel, {.position = {0, -330}, .size = {600, 160}}, sp.button, kGreen, "PLAY", 72);
  OnClick(play, home, &home, &HomePage::Play, "Play");
  // With the pivot at its own top right corner, the button ends 15 units inside the panel.
  // BuildHomePage finds it by the name "CloseButton", so the two must change together.
  tov::Button* close = MakeButton(s, "CloseButton", panel, {.anchor = kTopRight, .position = {-15, -15}, .size = {110, 110}, .pivot = {1, 1}},
                                  sp.round, kRed, "X", 60);
  OnClick(close, home, &home, &HomePage::CloseBoosterPopUp, "CloseBoosterPopUp");
  return counts;
}

}  // namespace scenes::home
