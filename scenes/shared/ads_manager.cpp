/*
 * Places the one ads manager and everything it shows: the handler, two ad networks set up from the
 * configuration, two notices and the full-screen video card. PlaceAdsManager is the entry point
 * and returns the existing handler if there is one. Otherwise it builds the objects under a single
 * root, and the helpers fill in the fields through which the components reach their parts.
 */
#include "scenes/shared/ads_manager.h"

#include <memory>
#include <string>

#include "game/ads/ad_video_card.h"
#include "game/ads/primary_ad_network.h"
#include "game/ads/secondary_ad_network.h"
#include "platform/ui/canvas.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;

constexpr Color kGold{1.0f, 0.8f, 0.25f, 1};

// Each call makes a new sprite described by a recipe name. Shapes used again and again therefore
// come from Sprites() instead.
SpritePtr Art(std::string name, std::string recipe) {
  return std::make_shared<tov::Sprite>(tov::Sprite{.name = std::move(name), .generator = std::move(recipe)});
}

struct AdsArt {
  SpritePtr pill = Art("pill", "roundRect"), white = Art("white", "white"), rays = Art("rays", "rays"),
            round = Art("round", "circle"), bar = Art("bar", "roundRectSmall");
};

// The set is built on the first call and then shared by the notices and the video card until the
// process ends.
const AdsArt& Sprites() {
  static const AdsArt art;
  return art;
}

// What the videos promote, in turn: the four boosters and the player's next level.
std::vector<AdVideoCard::Promotion> Promotions() {
  // The {level} mark stays literal here: this list is made once, when the manager is placed, so a
  // number written now would not follow the player's progress. The seconds in the taglines are
  // fixed text too, not read from the boosters' settings.
  return {
      {Art("promoMagnet", "magnet"), "MAGNET", "Lifts whole pairs out of the heap", {0.16f, 0.22f, 0.52f, 1}},
      {Art("promoHint", "hint"), "HINT", "Stuck? It finds the pair for you", {0.42f, 0.18f, 0.5f, 1}},
      {Art("promoLevel", "starFilled"), "LEVEL {level}", "A fresh heap is waiting for you", {0.1f, 0.4f, 0.36f, 1}},
      {Art("promoFreeze", "freeze"), "FREEZE", "Stops the clock for 5 seconds", {0.1f, 0.36f, 0.55f, 1}},
      {Art("promoTime", "extraTime"), "EXTRA TIME", "60 more seconds when you need them", {0.55f, 0.26f, 0.14f, 1}},
  };
}

// A notice panel near the bottom of the screen, hidden until shown.
GameObject* Notice(tov::Scene& s, const char* name, GameObject* canvas, std::string text) {
  GameObject* panel = Element(s, name, canvas, {.anchor = kBottom, .position = {0, 260}, .size = {820, 150}});
  AddDecoration(panel, Sprites().pill, {0.1f, 0.08f, 0.16f, 0.9f});
  Label(s, "Text", panel, {.size = {780, 120}}, std::move(text), 52, Color::White());
  panel->SetActive(false);
  return panel;
}

void BuildVideoCard(tov::Scene& s, GameObject* canvas, AdVideoCard& card) {
  const AdsArt& art = Sprites();
  GameObject* root = Stretched(s, "VideoCard", canvas);
  // The backdrop catches every press: nothing of the game behind the video can be touched.
  card.backdrop = AddImage(root, art.white, {0.1f, 0.3f, 0.4f, 1});
  // The AdVideoCard component sits on the canvas, not on this root, so switching the root off
  // hides the card without switching off the component's own object.
  card.card = root;
  Label(s, "AdBadge", root, {.anchor = kTopLeft, .position = {110, -90}, .size = {140, 80}}, "AD", 48, kGold);
  // Halo and picture share the centre (0, 260); at 900 against 460, the rays reach 220 beyond the
  // picture on each side.
  card.halo = Element(s, "Halo", root, {.position = {0, 260}, .size = {900, 900}});
  AddDecoration(card.halo.get(), art.rays, {1, 1, 1, 0.25f});
  // The picture starts without a sprite and the texts below start empty, because building the card
  // does not choose a promotion.
  card.art = AddDecoration(Element(s, "Art", root, {.position = {0, 260}, .size = {460, 460}}), nullptr, Color::White());
  card.headline = Label(s, "Headline", root, {.position = {0, -170}, .size = {980, 150}}, "", 110, Color::White());
  card.tagline = Label(s, "Tagline", root, {.position = {0, -300}, .size = {980, 100}}, "", 56, {1, 1, 1, 0.9f});
  card.countdown = Label(s, "Countdown", root, {.anchor = kBottom, .position = {0, 330}, .size = {800, 100}}, "", 64, kGold);
  GameObject* bar = Element(s, "ProgressBar", root, {.anchor = kBottom, .position = {0, 220}, .size = {800, 36}});
  AddDecoration(bar, art.bar, {0, 0, 0, 0.35f});
  card.progressFill = AddDecoration(Stretched(s, "Fill", bar), art.bar, kGold);
  card.progressFill->type = tov::Image::Type::Filled;
  card.progressFill->SetFillAmount(0);
  tov::Button* close = MakeButton(s, "CloseButton", root, {.anchor = kTopRight, .position = {-40, -40}, .size = {120, 120}, .pivot = {1, 1}},
                                  art.round, {0, 0, 0, 0.45f}, "X", 60);
  // The listener holds the card's address. Button and component both belong to the ad canvas, so
  // the target is not on an object with a separate lifetime.
  close->onClick.AddListener(&card, &AdVideoCard::OnClickClose, "OnClickClose");
  card.closeButton = close;
  // Switched off last, once all the parts are attached and their fields filled.
  root->SetActive(false);
}

}  // namespace

ADs_Handler* PlaceAdsManager(tov::Scene& s, const content::AdsConfig& config) {
  // A repeated call builds nothing and ignores its config, so the settings of the first placement
  // stay in force.
  if (ADs_Handler::instance) return ADs_Handler::instance.get();
  GameObject* root = s.CreateObject("AdsManager");
  auto* ads = root->AddComponent<ADs_Handler>();
  auto* primary = root->AddComponent<PrimaryAdNetwork>();
  // The settings are assigned after AddComponent returns, so neither network can read them in its
  // constructor.
  primary->rewardedAdUnitId = config.rewardedAdUnitId;
  primary->testRewardedAdUnitId = config.testRewardedAdUnitId;
  primary->testDeviceId = config.testDeviceId;
  auto* secondary = root->AddComponent<SecondaryAdNetwork>();
  secondary->gameId = config.secondaryGameId;
  secondary->testMode = config.secondaryTestMode;

  // As a child of the manager's root, the canvas with its notices and card belongs to the same
  // object tree as the handler that refers to them.
  GameObject* canvas = s.CreateObject("AdCanvas", root);
  canvas->AddComponent<tov::Canvas>()->sortOrder = kAdsCanvasOrder;
  ads->toast = Notice(s, "Toast", canvas, ADs_Handler::kNoVideoText);
  ads->CongratsToast = Notice(s, "CongratsToast", canvas, "Congratulations!");
  auto* card = canvas->AddComponent<AdVideoCard>();
  card->promotions = Promotions();
  BuildVideoCard(s, canvas, *card);
  return ads;
}

}  // namespace scenes
