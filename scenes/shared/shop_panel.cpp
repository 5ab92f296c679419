/*
 * Builds the booster shop as nested objects and hands their pointers to the ShopHandler on the
 * root, which runs the panel from then on. Under the root lies the cover, on it the page, and on
 * the page a Content layer with the offer, beside the close button. The handler is created first
 * because the later steps fill its fields and bind the buttons to its methods. The sprites are
 * made once and shared by all panels.
 */
#include "scenes/shared/shop_panel.h"

#include <array>
#include <memory>
#include <string>

#include "game/effects/audio_manager.h"
#include "game/progress/booster_table.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;

constexpr Color kPaper{1.0f, 0.97f, 0.9f, 1};
constexpr Color kInk{0.22f, 0.17f, 0.32f, 1};
constexpr Color kGreen{0.3f, 0.78f, 0.36f, 1};
constexpr Color kRed{0.93f, 0.3f, 0.3f, 1};
constexpr Color kDim{0.0f, 0.0f, 0.05f, 0.6f};

SpritePtr Art(std::string name, std::string recipe) { return RecipeSprite(std::move(name), std::move(recipe)); }

// The panel's own sprites, shared by every scene that places it. The icons, by the
// boosters' numbers, carry the reward kinds as their names.
struct ShopArt {
  SpritePtr panel = Art("panel", "panel"), button = Art("button", "button"), round = Art("round", "circle"),
            dim = Art("dim", "white"), glow = Art("glow", "glow"), video = Art("video", "video"), gift = Art("gift", "gift");
  // Filled by each row's kind, so an icon's index is its booster's number even if the rows of
  // kBoosters are in another order.
  std::array<SpritePtr, kBoosterCount> icons = [] {
    std::array<SpritePtr, kBoosterCount> out;
    for (const BoosterRow& row : kBoosters) out[static_cast<size_t>(row.kind)] = Art(std::string(row.rewardKind), row.icon);
    return out;
  }();
};

const ShopArt& Sprites() {
  static const ShopArt art;
  return art;
}

void Bind(tov::Button* button, ShopHandler* shop, void (ShopHandler::*method)(), std::string_view name) {
  // Added before the shop's method so the click sounds first. The instance is looked up at each
  // press, not when binding, so the panel can be built before an AudioManager exists and stays
  // silent without one.
  button->onClick.AddListener([] { if (AudioManager::instance) AudioManager::instance->ButtonSound(); },
                              "AudioManager.ButtonSound");
  button->onClick.AddListener(shop, method, name);
}

}  // namespace

ShopHandler* PlaceShopPanel(tov::Scene& s, GameObject* canvas, tov::BackKey& backKey) {
  const ShopArt& art = Sprites();
  GameObject* root = Stretched(s, "ShopPanel", canvas);
  auto* shop = root->AddComponent<ShopHandler>();
  // Copied in index order, which keeps the handler's list aligned with the boosters' numbers.
  for (const SpritePtr& icon : art.icons) shop->mIcons.push_back(icon);

  // The cover catches every press while the panel is open.
  GameObject* cover = Stretched(s, "ShopBG", root);
  AddImage(cover, art.dim, kDim);
  cover->SetActive(false);
  shop->shopBG = cover;

  GameObject* page = Element(s, "ShopPage", cover, {.size = {860, 980}});
  AddImage(page, art.panel, kPaper);
  // The page rests at scale 0 besides being under an inactive cover, so activating the cover alone
  // does not show it; its scale must be raised too.
  page->SetLocalScale(tov::Vec3::Zero());
  shop->shopPage = page;
  Label(s, "Title", page, {.position = {0, 370}, .size = {640, 120}}, "FREE BOOSTER", 72, {1.0f, 0.6f, 0.2f, 1});

  GameObject* content = Stretched(s, "Content", page);
  shop->mContend = content->GetComponent<tov::RectTransform>();
  // Created before the icon so that it is drawn behind it. Both share a centre, and 440 against
  // 300 leaves a rim of 70 on each side.
  AddDecoration(Element(s, "Glow", content, {.position = {0, 120}, .size = {440, 440}}), art.glow, {1, 0.9f, 0.5f, 0.7f});
  // Until an opening shows a booster, the icon is a gift.
  shop->iconObj = AddDecoration(Element(s, "Icon", content, {.position = {0, 120}, .size = {300, 300}}), art.gift, Color::White());
  shop->offerText = Label(s, "OfferText", content, {.position = {0, -110}, .size = {780, 90}},
                          ShopHandler::OfferLine(""), 52, kInk);

  // The "+1" of a granted booster, over the icon's top right; it rests hidden.
  tov::Text* plusOne = Label(s, "GrantMark", content, {.position = {185, 130}, .size = {220, 130}}, "+1", 100, kGreen);
  plusOne->outlineColor = kInk;
  plusOne->outlineWidth = 6;
  plusOne->gameObject()->SetActive(false);
  shop->grantMark = plusOne->gameObject();

  tov::Button* watch = MakeButton(s, "WatchButton", content, {.position = {0, -300}, .size = {620, 170}}, art.button, kGreen,
                                  "WATCH VIDEO", 64);
  AddDecoration(Element(s, "Icon", watch->gameObject(), {.anchor = {0, 0.5f}, .position = {72, 0}, .size = {90, 90}}), art.video,
                Color::White());
  // Moves the caption right to make room for the video icon, which spans 27 to 117 from the
  // button's left edge. The lookup relies on MakeButton adding a "Text" child, which it does only
  // for a caption that isn't empty.
  watch->gameObject()->FindChild("Text")->GetComponent<tov::RectTransform>()->SetAnchoredPosition({50, 0});
  Bind(watch, shop, &ShopHandler::WatchAd, "WatchAd");
  watch->lock = shop->watchLock;

  // The close button hangs on the page and not on Content, so hiding or moving Content leaves it
  // in place.
  tov::Button* close = MakeButton(s, "CloseButton", page, {.anchor = kTopRight, .position = {-15, -15}, .size = {110, 110}, .pivot = {1, 1}},
                                  art.round, kRed, "X", 60);
  Bind(close, shop, &ShopHandler::CloseShop, "CloseShop");
  backKey.Add(page, close);
  return shop;
}

}  // namespace scenes
