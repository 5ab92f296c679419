// Extra time: 60 more seconds, either pre-selected on the home page for this level or bought
// as a continue on the lose pop-up (a rewarded video once a day, otherwise 100 coins).
#include "game/ads/ads_handler.h"
#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

namespace {

constexpr float kExtraSeconds = 60.0f;
constexpr int kContinueCoins = 100;
constexpr float kLosePopTweenSeconds = 0.5f;
constexpr float kCallDelay = 0.5f;
constexpr float kShowSeconds = 2.0f;
constexpr float kLabelTweenSeconds = 1.0f;
constexpr int kPickableLayer = 9;

}  // namespace

void GameManager::OnClickExtraTime() {
  GameData::RewardType = "ExtraTime";
  if (ADs_Handler::instance) ADs_Handler::instance->ShowRewardVideoAd();
}

void GameManager::Extra_60_SecondsWithCoins() {
  if (GameData::GetCoins() < kContinueCoins) {
    // The shop keeps the booster of its last opening.
    if (ShopHandler::instance) ShopHandler::instance->OpenShop();
    return;
  }
  GameData::SetCoins(GameData::GetCoins() - kContinueCoins);
  ExtraTimeReward();
}

void GameManager::ExtraTimeReward() {
  levelCompleteFg = 0;
  tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::Zero(), {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic});
  BG->SetActive(false);
  levelFailPage->SetActive(false);
  tov::Invoke(this, &GameManager::CallExtraTime, kCallDelay);
}

void GameManager::CallExtraTime() {
  // Only the call scheduled at creation finds the home page's selection set; it uses it up.
  if (GameData::Get_Is_ExtraTimeSelected() == 1) {
    GameData::Set_Is_ExtraTimeSelected(0);
    GameData::SetExtraTime(GameData::GetExtraTime() - 1);
  }
  ExtraTime_Text->SetLocalPosition(Vec3::Zero());
  tov::Tween::ScaleTo(ExtraTime_Text.get(), Vec3::One(), {.duration = kLabelTweenSeconds, .ease = Ease::Spring});
  tov::Invoke(this, &GameManager::ExtraTimeMoveEffect, kShowSeconds);
}

void GameManager::ExtraTimeMoveEffect() {
  tov::Tween::ScaleTo(ExtraTime_Text.get(), Vec3::Zero(),
                      {.duration = kLabelTweenSeconds, .ease = Ease::Spring, .onComplete = tov::Call(this, &GameManager::ShakeEffect)});
  tov::Tween::MoveLocalTo(ExtraTime_Text.get(), timmerBg_Obj->localPosition(), {.duration = kLabelTweenSeconds, .ease = Ease::Spring});
}

void GameManager::ShakeEffect() {
  // A level won while the seconds were on their way keeps its countdown stopped.
  if (levelCompleteFg == 0) timerIsRunning = true;
  SetLevelObjectsLayer(kPickableLayer);
  timeRemaining += kExtraSeconds;
  extraTimeParticele->SetActive(true);
}
