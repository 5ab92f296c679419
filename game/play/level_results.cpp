/*
 * Carries a won level from the win to its complete page. LevelComplete pays the bonus and records
 * the level at once, then after a pause opens the complete page or, on every third win, the
 * multiplier pop-up. Update keeps the factor and segment under the pop-up's pointer; taking the
 * offer stops the pointer and asks for a video, and DoubleCoinsReward then blinks the segment and
 * schedules Delayreward, which pays the difference. Taking the offer and closing it compete for
 * multiplierLock.
 */
#include "game/play/level_results.h"

#include <string>

#include "game/ads/ads_handler.h"
#include "game/effects/particles_handler.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "game/play/multiplier_segments.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "game/progress/stored_sum.h"
#include "game/services/analytics/analytics_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/notifications/notifications.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

// Shared by all runs: each level load brings a fresh controller, so a plain field would restart at
// 0 and never reach the third win.
int LevelResults::countLevelComplete = 0;

namespace {

constexpr int kLevelBonus = 100;
constexpr int kWinsPerMultiplierOffer = 3;
constexpr float kResultPageDelay = 1.5f;
constexpr float kPopupTweenSeconds = 0.2f;
constexpr float kRewardDelay = 1.7f;
constexpr float kBlinkStep = 0.07f;
constexpr int kBlinks = 4;

void SetPointerAnimatorEnabled(const tov::Ref<tov::GameObject>& pointerAnim, bool enabled) {
  if (auto* animator = pointerAnim->GetComponent<tov::Animator>()) animator->SetEnabled(enabled);
}

std::string EarnedCoinsLabel(int coins) { return "Earned Coins : " + std::to_string(coins); }

}  // namespace

// --- won level ---

void LevelResults::LevelComplete(GameManager& gm) {
  Authentication::LogLevelSuccessset(gm.LevelName(), 1, 1, true, gm.relaxed.relaxedLevel);
  inGameUi->SetActive(false);
  levelCompleteEffect->SetActive(true);
  // The fill and the number are read before RecordLevelPassed below, which stores the next level
  // and a new fill; read later, they would belong to the wrong level.
  levelPercentage_img->SetFillAmount(GameData::GetPercentageLevel());
  levelNum_Text->text = std::to_string(ShownLevelNumber(GameData::GetLevel()));

  MatchPointManager::instance->EarnedCoins = kLevelBonus;
  {
    // The win counts when it is granted: its coins, the next level and the bar's fill in one
    // transaction, so leaving by Home keeps it and a kill now cannot replay it for coins.
    tov::Prefs::Transaction together;
    GameData::AddCoins(kLevelBonus);
    gm.RecordLevelPassed();
  }
  LogLedger("Coins", kLevelBonus, "level won (" + gm.RunOccasion() + ")");
  earnedCoins->text = EarnedCoinsLabel(MatchPointManager::instance->EarnedCoins);

  // A win is when a player most likes the game: the moment to offer its reminders.
  tov::LocalNotifications::OfferReminders();

  countLevelComplete += 1;
  // Wins 1 and 2 go straight to the complete page; win 3 resets the count and opens the multiplier
  // first, so win 6 brings the next offer.
  if (countLevelComplete == kWinsPerMultiplierOffer) {
    countLevelComplete = 0;
    tov::Invoke(&gm, &GameManager::RewardPop, kResultPageDelay);
  } else {
    tov::Invoke(&gm, &GameManager::DelayLevelComplete, kResultPageDelay);
  }
}

void LevelResults::DelayLevelComplete() {
  ConfettiOverInterface(true);
  levelCompletePage->SetActive(true);
}

void LevelResults::ConfettiOverInterface(bool over) {
  if (auto* confetti = levelCompleteEffect ? levelCompleteEffect->GetComponent<ParticlesHandler>() : nullptr)
    confetti->SetOverInterface(over);
}

void LevelResults::OpenRewardVideoPopUp() {
  // Frees the lock for this opening; still held, it would make both the offer and the close do
  // nothing.
  multiplierLock->End();
  // The bonus pop-up's lines stay readable: the confetti rains under its cover.
  ConfettiOverInterface(false);
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::One(), {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic});
}

void LevelResults::Update() {
  if (!pointer) return;
  int segment = MultiplierSegmentAt(pointer->localPosition().x);
  // With no segment under the pointer, the last factor, labels and index stay, so the labels and
  // the payout keep agreeing.
  if (segment < 0) return;
  int factor = kMultiplierSegments[segment].factor;
  pointerText->text = "X" + std::to_string(factor);
  coinsInto->text = "GET COINS X" + std::to_string(factor);
  coinsDoubleInto = factor;
  pointerStopAt = segment;
}

void LevelResults::OnClickEarnedCoins_X2() {
  // One video per offer: the win is multiplied once, by the factor the pointer stopped at.
  if (!multiplierLock->Begin()) return;
  // Update goes on reading the pointer each frame, so it must stand still from here, or the payout
  // could use another factor than the one pressed.
  SetPointerAnimatorEnabled(pointerAnim, false);
  RequestRewardVideo("EarnedCoins_X2", multiplierLock);
}

void LevelResults::DoubleCoinsReward(GameManager& gm) {
  // The blinks take about 0.56 s (4 times two steps of 0.07 s), so ShotEffect starts well before
  // the payout at 1.7 s; a longer blink needs a longer kRewardDelay.
  gm.StartRoutine(BlinkEffect());
  tov::Invoke(&gm, &GameManager::Delayreward, kRewardDelay);
}

tov::Routine LevelResults::BlinkEffect() {
  for (int i = 0; i < kBlinks; ++i) {
    co_await tov::Wait(kBlinkStep);
    SetSegmentColor(tov::Color::Black());
    co_await tov::Wait(kBlinkStep);
    SetSegmentColor(tov::Color::White());
  }
  ShotEffect->SetActive(true);
}

void LevelResults::SetSegmentColor(tov::Color color) {
  // The scene's segment list has seven entries; an index the scene left outside it blinks nothing.
  if (pointerStopAt < 0 || static_cast<size_t>(pointerStopAt) >= blinkImgs.size()) return;
  const tov::Ref<tov::GameObject>& segment = blinkImgs[static_cast<size_t>(pointerStopAt)];
  if (!segment) return;
  if (auto* image = segment->GetComponent<tov::Image>()) image->color = color;
}

void LevelResults::Delayreward(GameManager& gm) {
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds,
                       .ease = Ease::OutCubic,
                       .onComplete = tov::Call(&gm, &GameManager::RewardAfterLevelCompletePage)});
  MatchPointManager& matches = *MatchPointManager::instance;
  int before = matches.EarnedCoins;
  matches.EarnedCoins = before * coinsDoubleInto;
  // LevelComplete has already paid the 100, so only the rest is added: a factor of 3 takes
  // EarnedCoins from 100 to 300 and credits 200 coins.
  GameData::AddCoins(matches.EarnedCoins - before);
  LogLedger("Coins", matches.EarnedCoins - before, "multiplier x" + std::to_string(coinsDoubleInto) + " (" + gm.RunOccasion() + ")");
  // Written while the pop-up is still shrinking, so the complete page opens with the multiplied
  // sum.
  earnedCoins->text = EarnedCoinsLabel(matches.EarnedCoins);
}

void LevelResults::CloseRewardVideoPopUp(GameManager& gm) {
  // Shares the lock with the offer: closing is refused while a requested video holds it, and a
  // second close cannot start the tween again.
  if (!multiplierLock->Begin()) return;
  SetPointerAnimatorEnabled(pointerAnim, false);
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(&gm, &GameManager::DelayLevelComplete)});
}

// countLevelComplete is static, so every controller publishes the same counter. BlinkEffect gets
// no binding here; DoubleCoinsReward starts it directly as a routine.
void LevelResults::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("inGameUi", inGameUi);
  r.Field("levelCompletePage", levelCompletePage);
  r.Field("levelCompleteEffect", levelCompleteEffect);
  r.Field("earnedCoins", earnedCoins);
  r.Field("levelNum_Text", levelNum_Text);
  r.Field("levelPercentage_img", levelPercentage_img);
  r.Field("countLevelComplete", countLevelComplete);
  r.Field("RewardVideoPopup", RewardVideoPopup);
  r.Field("pointer", pointer);
  r.Field("pointerAnim", pointerAnim);
  r.Field("blinkImgs", blinkImgs);
  r.Field("ShotEffect", ShotEffect);
  r.Field("pointerText", pointerText);
  r.Field("coinsInto", coinsInto);
  r.Field("coinsDoubleInto", coinsDoubleInto);
  r.Field("pointerStopAt", pointerStopAt);

  r.Bind("LevelComplete", &gm, &GameManager::LevelComplete);
  r.Bind("DelayLevelComplete", &gm, &GameManager::DelayLevelComplete);
  r.Bind("RewardPop", &gm, &GameManager::RewardPop);
  r.Bind("OpenRewardVideoPopUp", &gm, &GameManager::OpenRewardVideoPopUp);
  r.Bind("OnClickEarnedCoins_X2", &gm, &GameManager::OnClickEarnedCoins_X2);
  r.Bind("DoubleCoinsReward", &gm, &GameManager::DoubleCoinsReward);
  r.Bind("Delayreward", &gm, &GameManager::Delayreward);
  r.Bind("RewardAfterLevelCompletePage", &gm, &GameManager::RewardAfterLevelCompletePage);
  r.Bind("CloseRewardVideoPopUp", &gm, &GameManager::CloseRewardVideoPopUp);
}
