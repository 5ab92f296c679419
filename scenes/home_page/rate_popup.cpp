// The rating pop-up (five stars that fill up to the one tapped, a submit button) and the
// feedback page that thanks the players who gave three stars or fewer.
#include <string>

#include "game/frontend/feed_back.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"

namespace scenes::home {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

constexpr float kStarStep = 150;

tov::RawImage* AddStarImage(GameObject* obj, const char* texture) {
  auto* image = obj->AddComponent<tov::RawImage>();
  image->texture = texture;
  return image;
}

}  // namespace

void BuildRatePopup(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  const GameSprites& sp = a.play->sprites;
  GameObject* pop = Stretched(s, "RatePopUp", canvas);
  AddImage(pop, sp.dim, kDim);
  pop->SetActive(false);
  home.RatePopUp = pop;
  GameObject* panel = Element(s, "Panel", pop, {.size = {900, 860}});
  AddImage(panel, sp.panel, kPaper);

  // Stars[0], the big star on the panel's top edge, is only decoration.
  GameObject* medal = Element(s, "Star0", panel, {.position = {0, 430}, .size = {220, 220}});
  AddStarImage(medal, kFilledStar)->raycastTarget = false;
  home.Stars.push_back(medal);
  Label(s, "Title", panel, {.position = {0, 250}, .size = {840, 100}}, "ENJOYING TOVARIN?", 70, kOrange);
  Label(s, "Message", panel, {.position = {0, 165}, .size = {840, 70}}, "Tap a star to rate the game", 46, kInk);

  GameObject* row = Element(s, "Stars", panel, {.position = {0, 20}, .size = {5 * kStarStep, 140}});
  for (int i = 1; i <= 5; ++i) {
    GameObject* star = Element(s, "Star" + std::to_string(i), row, {.position = {(static_cast<float>(i) - 3) * kStarStep, 0}, .size = {136, 136}});
    AddStarImage(star, kEmptyStar);
    auto* button = star->AddComponent<tov::Button>();
    button->onClick.AddListener(&home, &HomePage::ButtonClickSound, "ButtonClickSound");
    button->onClick.AddListener([&home, i] { home.OnClickStars(i); }, "HomePage.OnClickStars(" + std::to_string(i) + ")");
    home.Stars.push_back(star);
  }

  tov::Button* rate = MakeButton(s, "RateButton", panel, {.position = {0, -190}, .size = {520, 150}}, sp.button, kGreen, "RATE", 68);
  OnClick(rate, home, &home, &HomePage::OnClickRate, "OnClickRate");
  tov::Button* later = MakeButton(s, "LaterButton", panel, {.position = {0, -330}, .size = {380, 100}}, sp.button, kGrey, "NOT NOW", 46);
  OnClick(later, home, &home, &HomePage::CloseRatePopUp, "CloseRatePopUp");
}

void BuildFeedbackPage(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  const GameSprites& sp = a.play->sprites;
  // The slot sits below the top edge; the page waits 1222 above it, out of sight on any
  // screen shape, and springs down into it.
  GameObject* slot = Element(s, "FeedbackSlot", canvas, {.anchor = kTop, .position = {0, -560}, .size = {900, 420}});
  GameObject* page = Element(s, "FeedBackPage", slot, {.size = {900, 420}});
  AddImage(page, sp.panel, kPaper);
  page->SetLocalPosition(FeedBack::kHidden);
  AddDecoration(Element(s, "Star", page, {.position = {-330, 40}, .size = {160, 160}}), a.sprites.star, Color::White());
  Label(s, "Title", page, {.position = {70, 90}, .size = {640, 100}}, "THANK YOU!", 76, kOrange);
  tov::Text* message = Label(s, "Message", page, {.position = {70, -40}, .size = {640, 160}},
                             "Your stars help us make Tovarin better.", 44, kInk);
  message->alignment = tov::TextAnchor::MiddleCenter;
  auto* feedback = page->AddComponent<FeedBack>();
  feedback->movetime = a.config.feedbackMovetime;
  page->SetActive(false);
  home.feedBackPopUp = page;
}

}  // namespace scenes::home
