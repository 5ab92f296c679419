#include "game/play/boosters/extra_time_booster.h"

#include "game/ads/ads_handler.h"
#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "game/play/pickable.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

namespace {

constexpr float kExtraSeconds = 60.0f;
constexpr int kContinueCoins = 100;
constexpr float kCallDelay = 0.5f;
constexpr float kShowSeconds = 2.0f;
constexpr float kLabelTweenSeconds = 1.0f;

}  // namespace

void ExtraTimeBooster::Awake(GameManager& gm) {
  // Only the value 1 means selected. A relaxed level has no clock to add to: the selection
  // waits for a timed level.
  if (GameData::Get_Is_ExtraTimeSelected() == 1 && !gm.relaxed.relaxedLevel) tov::Invoke(&gm, &GameManager::CallExtraTime, kCallDelay);
}

void ExtraTimeBooster::OnClickExtraTime(GameManager& gm) {
  if (!gm.lostPage.continueLock->Begin()) return;
  videoContinue_ = true;
  RequestRewardVideo("ExtraTime", gm.lostPage.continueLock);
}

void ExtraTimeBooster::Extra_60_SecondsWithCoins(GameManager& gm) {
  // A relaxed level never runs out of time: no continue to pay for.
  if (gm.relaxed.relaxedLevel) return;
  if (GameData::GetCoins() < kContinueCoins) {
    // Too few coins: the shop offers an extra time for a video instead.
    if (ShopHandler::instance) ShopHandler::instance->OpenShopFor(ShopHandler::kTime);
    return;
  }
  if (!gm.lostPage.continueLock->Begin()) return;
  bool paid = false;
  {
    // Checked again and spent together: a second copy of the game cannot spend them in
    // between.
    tov::Prefs::Transaction spend;
    paid = GameData::GetCoins() >= kContinueCoins;
    if (paid) GameData::AddCoins(-kContinueCoins);
  }
  if (!paid) {
    gm.lostPage.continueLock->End();
    return;
  }
  videoContinue_ = false;
  LogLedger("Coins", -kContinueCoins, "continue for coins (" + gm.RunOccasion() + " time-out " + std::to_string(gm.countdown.timeOuts) + ")");
  gm.ExtraTimeReward();
}

void ExtraTimeBooster::ExtraTimeReward(GameManager& gm) {
  // Nor one to grant: the selection and the stock stay for a timed level.
  if (gm.relaxed.relaxedLevel) return;
  if (videoContinue_) {
    // Watched: the day's free continue is used up now, not when it was offered.
    videoContinue_ = false;
    GameData::SetDate2(gm.lostPage.day);
  }
  gm.levelCompleteFg = 0;
  gm.lostPage.CloseForContinue();
  tov::Invoke(&gm, &GameManager::CallExtraTime, kCallDelay);
}

void ExtraTimeBooster::CallExtraTime(GameManager& gm) {
  // Only the call scheduled at creation finds the home page's selection set; it uses it up.
  if (GameData::Get_Is_ExtraTimeSelected() == 1) {
    // Used up together: a kill between would leave the selection for a second free use.
    tov::Prefs::Transaction together;
    GameData::Set_Is_ExtraTimeSelected(0);
    GameData::AddExtraTime(-1);
    LogLedger(BoosterOf(Booster::ExtraTime).stockKey, -1, "extra time at level start (" + gm.RunOccasion() + ")");
  }
  ExtraTime_Text->SetLocalPosition(Vec3::Zero());
  tov::Tween::ScaleTo(ExtraTime_Text.get(), Vec3::One(), {.duration = kLabelTweenSeconds, .ease = Ease::Spring});
  tov::Invoke(&gm, &GameManager::ExtraTimeMoveEffect, kShowSeconds);
}

void ExtraTimeBooster::ExtraTimeMoveEffect(GameManager& gm) {
  // ShakeEffect hangs on this tween alone; the move below has the same duration, so the seconds
  // are added as the label reaches the timer.
  tov::Tween::ScaleTo(ExtraTime_Text.get(), Vec3::Zero(),
                      {.duration = kLabelTweenSeconds, .ease = Ease::Spring, .onComplete = tov::Call(&gm, &GameManager::ShakeEffect)});
  // The timer's local position is used as the label's own, so the two meet on screen only while
  // their parents share one coordinate space.
  tov::Tween::MoveLocalTo(ExtraTime_Text.get(), gm.countdown.timmerBg_Obj->localPosition(),
                          {.duration = kLabelTweenSeconds, .ease = Ease::Spring});
}

void ExtraTimeBooster::ShakeEffect(GameManager& gm) {
  // The clock, the objects' layer and the particle effect change in this one step, so until the
  // label has landed the level has none of them.
  gm.countdown.Give(kExtraSeconds, gm);
  gm.SetLevelObjectsLayer(kPickableLayer);
  extraTimeParticele->SetActive(true);
}

void ExtraTimeBooster::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("ExtraTime_Text", ExtraTime_Text);
  r.Field("extraTimeParticele", extraTimeParticele);

  r.Bind("CallExtraTime", &gm, &GameManager::CallExtraTime);
  r.Bind("ExtraTimeMoveEffect", &gm, &GameManager::ExtraTimeMoveEffect);
  r.Bind("ShakeEffect", &gm, &GameManager::ShakeEffect);
  r.Bind("ExtraTimeReward", &gm, &GameManager::ExtraTimeReward);
  r.Bind("OnClickExtraTime", &gm, &GameManager::OnClickExtraTime);
  r.Bind("Extra_60_SecondsWithCoins", &gm, &GameManager::Extra_60_SecondsWithCoins);
}
