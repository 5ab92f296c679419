/*
 * Builds the reminder pop-up as a canvas with the MessagePopup component on its root, a
 * full-screen cover below that, and the box with icon, text and button on the cover. Everything
 * visible hangs under the cover, so switching that one object shows or hides it all while the
 * component's own object stays active.
 */
#include "scenes/shared/message_popup.h"

#include <memory>
#include <string>

#include "platform/ui/canvas.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;

// The reminders' blue on the game's paper.
constexpr Color kBlue{0.0f, 0.6f, 1.0f, 1}, kPaper{1.0f, 0.97f, 0.9f, 1}, kInk{0.22f, 0.17f, 0.32f, 1},
    kShade{0.0f, 0.0f, 0.05f, 0.55f};

struct PopupArt {
  SpritePtr panel = RecipeSprite("panel", "panel"), button = RecipeSprite("button", "button"),
            dim = RecipeSprite("dim", "white"), icon = RecipeSprite("gameIcon", "gameIcon");
};

const PopupArt& Sprites() {
  // Made on the first call and kept for the life of the process, so later pop-ups reuse the same
  // sprites.
  static const PopupArt art;
  return art;
}

}  // namespace

tov::MessagePopup* PlaceMessagePopup(tov::Scene& s, tov::BackKey& backKey) {
  const PopupArt& art = Sprites();
  GameObject* root = s.CreateObject("MessagePopup");
  root->AddComponent<tov::Canvas>()->sortOrder = kMessagePopupSortOrder;
  auto* popup = root->AddComponent<tov::MessagePopup>();

  // The cover catches every press while the text is up.
  GameObject* cover = Stretched(s, "Panel", root);
  AddImage(cover, art.dim, kShade);
  cover->SetActive(false);
  popup->panel = cover;

  GameObject* box = Element(s, "Box", cover, {.size = {900, 620}});
  AddImage(box, art.panel, kPaper);
  AddDecoration(Element(s, "Icon", box, {.anchor = kTop, .position = {0, -40}, .size = {170, 170}, .pivot = {0.5f, 1}}),
                art.icon, Color::White());
  popup->message = Label(s, "Message", box, {.position = {0, 10}, .size = {780, 220}}, "", 46, kInk);
  // With anchor and pivot both at the bottom, the position is the gap of 50 between the button's
  // lower edge and the box's.
  tov::Button* ok = MakeButton(s, "OkButton", box, {.anchor = kBottom, .position = {0, 50}, .size = {360, 140}, .pivot = {0.5f, 0}},
                               art.button, kBlue, "OK", 60);
  ok->onClick.AddListener(popup, &tov::MessagePopup::Close, "Close");
  backKey.Add(cover, ok);
  return popup;
}

}  // namespace scenes
