/*
 * Keeps the home scene's widgets in step with the stored game data: Start reads it into the page,
 * and the booster and sound handlers store each change and repaint what it touches. fg and fg1 are
 * the page's copies of the stored booster selections; both the badge refresh and the taps work
 * from them. The booster count labels belong to Spinner, so they are looked up through its
 * instance at each use. The booster pop-up closes in two steps, a shrinking tween and then the
 * callback that deactivates it.
 */
#include "game/frontend/home_page.h"

#include <string>

#include "game/effects/audio_manager.h"
#include "game/frontend/shop_handler.h"
#include "game/frontend/spinner.h"
#include "game/frontend/store_page.h"
#include "game/progress/game_data.h"
#include "game/progress/stored_sum.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/device/device.h"
#include "platform/tween/tween.h"

tov::Ref<HomePage> HomePage::instance;

namespace {

constexpr int kShopMagnet = ShopHandler::kMagnet, kShopExtraTime = ShopHandler::kTime;
constexpr size_t kStarCount = 5;
// Long enough for the cover to be drawn before the play scene's build holds the frame.
constexpr float kCoverSeconds = 0.05f;

std::string SpriteName(const std::shared_ptr<tov::Sprite>& s) { return s ? s->name : std::string(); }

// An empty reference or an object without an image is skipped.
void SetImage(const tov::Ref<tov::GameObject>& obj, const std::shared_ptr<tov::Sprite>& sprite) {
  if (auto* image = obj ? obj->GetComponent<tov::Image>() : nullptr) image->sprite = sprite;
}

}  // namespace

void HomePage::Start() {
  instance = this;
  coind_Text->text = std::to_string(GameData::GetCoins());
  if (auto* label = levelNumber->GetComponent<tov::Text>())
    label->text = "LEVEL " + std::to_string(ShownLevelNumber(GameData::GetLevel()));
  // 0 is sound on and 1 is off; with any other stored value the button keeps the image it has.
  if (GameData::GetSound() == 0) SetImage(musicBtn, musicOn);
  else if (GameData::GetSound() == 1) SetImage(musicBtn, musicOff);
  // A selection stored on an earlier visit still goes into the next level, so the pop-up
  // shows it ticked and its first tap takes it back.
  fg = GameData::Get_Is_MagnetSelected() == 1 && GameData::GetMagnets() > 0 ? 1 : 0;
  // A stored flag counts only with stock behind it: flag 1 with 0 left gives 0 here, while the
  // stored flag itself is left as it is.
  fg1 = GameData::Get_Is_ExtraTimeSelected() == 1 && GameData::GetExtraTime() > 0 ? 1 : 0;
}

void HomePage::Play() {
  loadingScreen->SetActive(true);
  StartRoutine(LoadPlayScene());
}

tov::Routine HomePage::LoadPlayScene() {
  co_await tov::Wait(kCoverSeconds);
  tov::SceneManager::LoadScene("GamePlay");
}

void HomePage::UpdateCoins() { coind_Text->text = std::to_string(GameData::GetCoins()); }

// --- booster pre-selection ---

HomePage::Booster HomePage::Magnet() const {
  // The stock is read at the call, so a Booster is a snapshot to use at once and not to keep.
  // Without a spinner the label is empty, and the code that draws badges then skips it.
  return {Spinner::instance ? Spinner::instance->magnetText : tov::Ref<tov::Text>{}, GameData::GetMagnets()};
}

HomePage::Booster HomePage::ExtraTime() const {
  return {Spinner::instance ? Spinner::instance->extraTime : tov::Ref<tov::Text>{}, GameData::GetExtraTime()};
}

void HomePage::SetBadge(const tov::Ref<tov::Text>& label, const std::shared_ptr<tov::Sprite>& sprite) {
  // The badge is the label's parent object, so moving the count text elsewhere in the scene's tree
  // would paint another object.
  tov::GameObject* badge = label ? label->gameObject()->parent() : nullptr;
  if (auto* image = badge ? badge->GetComponent<tov::Image>() : nullptr) image->sprite = sprite;
}

void HomePage::RefreshBadge(const Booster& booster, int state) {
  if (booster.stock > 0 && state == 1) {
    // Selected for the next level: the tick stays whenever the pop-up is shown again.
    SetBadge(booster.label, rightImg);
    // The tick takes the place of the number, so the count is blanked.
    if (booster.label) booster.label->text = "";
  } else if (booster.stock > 0) {
    SetBadge(booster.label, planeImg);
    if (booster.label) booster.label->text = std::to_string(booster.stock);
  } else {
    // No stock (a stock below 0 counts as none): the badge invites to get more.
    SetBadge(booster.label, plusImg);
  }
}

void HomePage::UpdateMagnetAndExtranTime() {
  RefreshBadge(Magnet(), fg);
  RefreshBadge(ExtraTime(), fg1);
}

void HomePage::BoosterPopUp() {
  // The badges are painted before the pop-up becomes active, so it appears with the present stock
  // and selections.
  UpdateMagnetAndExtranTime();
  boosterPopUp->SetActive(true);
  tov::Tween::ScaleTo(boosterPopUp->GetChild(0), tov::Vec3::One(), {.duration = 0.5f, .ease = tov::Ease::OutCubic});
}

void HomePage::CloseBoosterPopUp() {
  // The pop-up stays active during the shrink and is switched off by the callback; deactivating it
  // here would hide the panel before the tween could be seen.
  tov::Tween::ScaleTo(boosterPopUp->GetChild(0), tov::Vec3::Zero(),
                      {.duration = 0.2f, .ease = tov::Ease::OutCubic, .onComplete = tov::Call(this, &HomePage::boosterPopupFalse)});
}

void HomePage::boosterPopupFalse() { boosterPopUp->SetActive(false); }

// `state` refers to fg or fg1 and `storeFlag` must be the setter of the same booster, or the page
// and the stored flag part ways. With 3 in stock, the first tap sets state 1, shows the tick and
// stores 1; the second sets 0, shows "3" again and stores 0. Selecting does not take from the
// stock here.
void HomePage::Select(int& state, const Booster& booster, void (*storeFlag)(int), int shopIcon) {
  // This test comes first, so a booster that has run out leads to the shop whatever its selection;
  // state and stored flag stay unchanged.
  if (booster.stock <= 0) {
    OpenShopFor(shopIcon);
  } else if (state == 1) {
    state = 0;
    SetBadge(booster.label, planeImg);
    if (booster.label) booster.label->text = std::to_string(booster.stock);
    storeFlag(0);
  } else if (state == 0) {
    state = 1;
    SetBadge(booster.label, rightImg);
    if (booster.label) booster.label->text = "";
    storeFlag(1);
  }
}

void HomePage::OnSelectMagnet() { Select(fg, Magnet(), GameData::Set_Is_MagnetSelected, kShopMagnet); }

void HomePage::OnSelectExtraTime() { Select(fg1, ExtraTime(), GameData::Set_Is_ExtraTimeSelected, kShopExtraTime); }

// Opened without a particular booster in mind, the shop offers the magnet.
void HomePage::OpenShop() { OpenShopFor(kShopMagnet); }

void HomePage::OpenShopFor(int icon) {
  // OpenShop, the booster's icon and its name as the reward kind, in one call.
  if (ShopHandler::instance) ShopHandler::instance->OpenShopFor(icon);
}

// --- sound ---

void HomePage::MusicSwitch() {
  if (GameData::GetSound() == 0) {
    GameData::SetSound(1);
    SetImage(musicBtn, musicOff);
  } else if (GameData::GetSound() == 1) {
    // This branch must stay an else: as a separate test it would see the 1 just stored above and
    // turn the sound straight back on.
    GameData::SetSound(0);
    SetImage(musicBtn, musicOn);
  }
  // Comes after the store, because ApplyMusicSetting works from the stored setting.
  if (AudioManager::instance) AudioManager::instance->ApplyMusicSetting();
}

void HomePage::ButtonClickSound() {
  if (AudioManager::instance) AudioManager::instance->ButtonSound();
}

// --- rating ---

void HomePage::OpenRatePopup() { RatePopUp->SetActive(true); }

// Counting starts at 1 to leave element 0 alone, and a shorter list just ends the loop early. A
// count of 3 fills stars 1 to 3 and empties 4 and 5; a count of 0 empties all five.
void HomePage::FillStars(int count) {
  for (size_t i = 1; i <= kStarCount && i < Stars.size(); ++i)
    if (auto* star = Stars[i] ? Stars[i]->GetComponent<tov::RawImage>() : nullptr)
      star->texture = static_cast<int>(i) <= count ? filledStar : emptyStar;
}

void HomePage::OnClickStars(int getRateNum) {
  ratedGame = getRateNum;
  FillStars(getRateNum);
}

void HomePage::OnClickRate() {
  const int rated = ratedGame;
  CloseRatePopUp();
  // 4 and 5 go to the store page; 3 and below go to the feedback page, as does 0, when no star has
  // been chosen.
  if (rated > 3) RateGame();
  else FeedBack_PopUp();
}

void HomePage::CloseRatePopUp() {
  // Only the pictures are reset, so the next opening shows no filled star; ratedGame keeps the
  // last choice.
  FillStars(0);
  RatePopUp->SetActive(false);
}

void HomePage::RateGame() { tov::Device::OpenURL(StorePageAddress(storePage, applicationId)); }

void HomePage::FeedBack_PopUp() { feedBackPopUp->SetActive(true); }

// Sprites are given by name, empty when unset. The fields follow the header's order, which the
// scene and the inspector rely on.
void HomePage::Reflect(tov::Reflector& r) {
  r.Field("rightImg", SpriteName(rightImg));
  r.Field("plusImg", SpriteName(plusImg));
  r.Field("planeImg", SpriteName(planeImg));
  r.Field("levelNumber", levelNumber);
  r.Field("musicOn", SpriteName(musicOn));
  r.Field("musicOff", SpriteName(musicOff));
  r.Field("musicBtn", musicBtn);
  r.Field("boosterPopUp", boosterPopUp);
  r.Field("loadingScreen", loadingScreen);
  r.Field("coind_Text", coind_Text);
  r.Field("Stars", Stars);
  r.Field("feedBackPopUp", feedBackPopUp);
  r.Field("RatePopUp", RatePopUp);
  r.Field("filledStar", filledStar);
  r.Field("emptyStar", emptyStar);
  r.Field("ratedGame", ratedGame);
  r.Field("fg", fg);
  r.Field("fg1", fg1);
  r.Field("storePage", storePage);
  r.Field("applicationId", applicationId);
  r.Bind("Play", this, &HomePage::Play);
  r.Bind("UpdateCoins", this, &HomePage::UpdateCoins);
  r.Bind("UpdateMagnetAndExtranTime", this, &HomePage::UpdateMagnetAndExtranTime);
  r.Bind("BoosterPopUp", this, &HomePage::BoosterPopUp);
  r.Bind("CloseBoosterPopUp", this, &HomePage::CloseBoosterPopUp);
  r.Bind("boosterPopupFalse", this, &HomePage::boosterPopupFalse);
  r.Bind("OnSelectMagnet", this, &HomePage::OnSelectMagnet);
  r.Bind("OnSelectExtraTime", this, &HomePage::OnSelectExtraTime);
  r.Bind("MusicSwitch", this, &HomePage::MusicSwitch);
  r.Bind("OpenRatePopup", this, &HomePage::OpenRatePopup);
  r.Bind("OnClickStars", this, &HomePage::OnClickStars);
  r.Bind("OnClickRate", this, &HomePage::OnClickRate);
  r.Bind("CloseRatePopUp", this, &HomePage::CloseRatePopUp);
  r.Bind("RateGame", this, &HomePage::RateGame);
  r.Bind("FeedBack_PopUp", this, &HomePage::FeedBack_PopUp);
  r.Bind("OpenShop", this, &HomePage::OpenShop);
  r.Bind("ButtonClickSound", this, &HomePage::ButtonClickSound);
}
