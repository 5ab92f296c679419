/*
 * Runs the shop panel, its video request and the "+1" mark. Opening and closing are tweens whose
 * end callbacks finish the work, so the cover stays active until the shrink is over.
 * buttonClickName links the parts: an opening sets it, Update turns it into the offer line and
 * WatchAd sends it with the request. watchLock spans the request, from WatchAd until GrantLanded
 * or a called-off video.
 */
#include "game/frontend/shop_handler.h"

#include "game/ads/ads_handler.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect_json.h"
#include "platform/tween/tween.h"

tov::Ref<ShopHandler> ShopHandler::instance;

namespace {

constexpr float kOpenSeconds = 0.1f;
constexpr float kCloseSeconds = 0.2f;
// How far the "+1" rises, in canvas units.
constexpr float kGrantRise = 110.0f;

}  // namespace

void ShopHandler::Start() { instance = this; }

void ShopHandler::Update() {
  // Runs before the early return, so the mark flies even in a scene without an offer line.
  FlyGrantMark();
  // Callers set the reward kind directly; the offer line follows it.
  if (!offerText) return;
  std::string line = OfferLine(buttonClickName.value_or(std::string()));
  if (offerText->text != line) offerText->text = std::move(line);
}

void ShopHandler::ShowGrant() {
  if (!grantMark || !shopBG || !shopBG->activeSelf()) return;
  grantSeconds = 0.0f;
  // The resting place is taken once, at the first grant. A grant during a flight restarts from
  // there; reading the position again would make the mark climb higher each time.
  grantStart_ = grantStart_.value_or(grantMark->localPosition());
  grantMark->SetActive(true);
  // Poses the mark at once, so it does not show where the last flight ended.
  FlyGrantMark();
}

void ShopHandler::FlyGrantMark() {
  if (grantSeconds < 0.0f || !grantMark) return;
  const float t = grantSeconds / kGrantSeconds;
  // Closing the panel ends the flight early, and -1 marks it as resting.
  if (t >= 1.0f || !shopBG->activeSelf()) {
    grantSeconds = -1.0f;
    grantMark->SetActive(false);
    return;
  }
  // Pops up past its size and settles, rises, and fades over its last 40 %.
  const float pop = t < 0.15f ? 0.5f + t / 0.15f * 0.65f : t < 0.3f ? 1.15f - (t - 0.15f) / 0.15f * 0.15f : 1.0f;
  // Fast at first, then slowing: halfway through, rise is 0.75, which is 82.5 of the 110 units.
  const float rise = 1.0f - (1.0f - t) * (1.0f - t);
  grantMark->SetLocalScale({pop, pop, 1.0f});
  grantMark->SetLocalPosition(*grantStart_ + tov::Vec3{0.0f, kGrantRise * rise, 0.0f});
  // Opaque up to 0.6; at 0.8 the alpha is 0.5.
  if (auto* label = grantMark->GetComponent<tov::Text>()) label->color.a = t < 0.6f ? 1.0f : (1.0f - t) / 0.4f;
  grantSeconds += tov::Time::unscaledDeltaTime();
}

void ShopHandler::OpenShop() {
  shopBG->SetActive(true);
  // Only buttons showing now are hidden and remembered, so closing does not bring up one that was
  // already off, and a second opening does not list a button twice.
  for (const tov::Ref<tov::GameObject>& close : coveredCloseButtons)
    if (close && close->activeInHierarchy()) {
      close->SetActive(false);
      hidden_.push_back(close);
    }
  tov::Tween::ScaleTo(shopPage.get(), tov::Vec3::One(),
                      {.duration = kOpenSeconds, .ease = tov::Ease::OutCubic, .onComplete = tov::Call(this, &ShopHandler::Opened)});
}

void ShopHandler::Opened() { mContend->SetAnchoredPosition({0, 0}); }

void ShopHandler::CloseShop() {
  tov::Tween::ScaleTo(shopPage.get(), tov::Vec3::Zero(),
                      {.duration = kCloseSeconds,
                       .ease = tov::Ease::OutCubic,
                       .onComplete = tov::Call(this, &ShopHandler::boosterPopupFalse)});
}

void ShopHandler::boosterPopupFalse() {
  shopBG->SetActive(false);
  for (const tov::Ref<tov::GameObject>& close : hidden_)
    if (close) close->SetActive(true);
  // Emptied so the next closing restores only what its own opening hid.
  hidden_.clear();
}

void ShopHandler::WatchAd() {
  if (!buttonClickName || buttonClickName->empty()) {
    // A video for no booster would be watched for nothing.
    tov::Log::Write("ShopHandler: no booster offered; no video asked for");
    return;
  }
  // A press while an earlier request is running ends here. The lock is taken after the check
  // above, whose return would otherwise leave it held.
  if (!watchLock->Begin()) return;
  RequestRewardVideo(*buttonClickName, watchLock);
}

void ShopHandler::GrantLanded() { watchLock->End(); }

void ShopHandler::OpenShopFor(int k) {
  OpenShop();
  // An index outside the list or an empty icon slot leaves the icon and reward kind of the last
  // opening in place.
  if (k < 0 || static_cast<size_t>(k) >= mIcons.size() || !mIcons[static_cast<size_t>(k)]) return;
  const std::shared_ptr<tov::Sprite>& icon = mIcons[static_cast<size_t>(k)];
  if (iconObj) iconObj->sprite = icon;
  // The sprite's name is the reward kind itself, so renaming an icon changes what the video asks
  // for.
  buttonClickName = icon->name;
}

std::string ShopHandler::OfferLine(const std::string& rewardKind) {
  if (const BoosterRow* row = BoosterForReward(rewardKind)) return row->offer;
  return "Watch videos for free boosters";
}

void ShopHandler::Reflect(tov::Reflector& r) {
  std::vector<std::string> icons;
  // An empty slot still adds an entry, so positions keep matching the booster numbers.
  for (const auto& s : mIcons) icons.push_back(s ? s->name : std::string());
  r.Field("mIcons", icons);
  // A kind not yet set is given as null, which keeps it apart from an empty one.
  r.Value("buttonClickName", buttonClickName ? tov::Reflector::Json(*buttonClickName) : tov::Reflector::Json(nullptr));
  r.Field("iconObj", iconObj);
  r.Field("shopBG", shopBG);
  r.Field("shopPage", shopPage);
  r.Field("mContend", mContend);
  r.Field("offerText", offerText);
  r.Field("grantMark", grantMark);
  r.Field("grantSeconds", grantSeconds);

  r.Bind("OpenShop", this, &ShopHandler::OpenShop);
  r.Bind("Opened", this, &ShopHandler::Opened);
  r.Bind("CloseShop", this, &ShopHandler::CloseShop);
  r.Bind("boosterPopupFalse", this, &ShopHandler::boosterPopupFalse);
  r.Bind("WatchAd", this, &ShopHandler::WatchAd);
  r.Bind("OpenShopFor", this, &ShopHandler::OpenShopFor);
  r.Bind("ShowGrant", this, &ShopHandler::ShowGrant);
  r.Bind("GrantLanded", this, &ShopHandler::GrantLanded);
}
