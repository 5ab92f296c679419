/*
 * Turns the x position of a moving pointer into a coin factor and, once the offer is taken,
 * multiplies the level's coins by the factor it stopped on. Taking the offer halts the pointer's
 * animator, so Update keeps reading the same segment until the payout uses it. The payout has two
 * parts started together: a blink on the chosen segment and a timer that closes the pop-up and
 * adds the coins. Taking and declining share one lock, which opening the pop-up releases.
 */
#include "game/play/coin_multiplier.h"

#include <string>

#include "game/ads/ads_handler.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "game/play/multiplier_segments.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

namespace {

constexpr float kPopupTweenSeconds = 0.2f;
// Counted from the same moment as the blink, which takes 4 x 2 x 0.07 = 0.56 s, so the blink is
// over before the coins change.
constexpr float kRewardDelay = 1.7f;
constexpr float kBlinkStep = 0.07f;
constexpr int kBlinks = 4;

void SetPointerAnimatorEnabled(const tov::Ref<tov::GameObject>& pointerAnim, bool enabled) {
  if (auto* animator = pointerAnim->GetComponent<tov::Animator>()) animator->SetEnabled(enabled);
}

}  // namespace

void CoinMultiplier::OpenRewardVideoPopUp(GameManager& gm) {
  // Both answers must begin this lock, so a new offer could not be answered while it is still
  // held.
  multiplierLock->End();
  // The bonus pop-up's lines stay readable: the confetti rains under its cover.
  gm.wonPage.ConfettiOverInterface(false);
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::One(), {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic});
}

void CoinMultiplier::Update() {
  if (!pointer) return;
  int segment = MultiplierSegmentAt(pointer->localPosition().x);
  // With no segment under the pointer, the last factor and index stay, and they still belong
  // together.
  if (segment < 0) return;
  int factor = kMultiplierSegments[segment].factor;
  pointerText->text = "X" + std::to_string(factor);
  coinsInto->text = "GET COINS X" + std::to_string(factor);
  coinsDoubleInto = factor;
  pointerStopAt = segment;
}

void CoinMultiplier::OnClickEarnedCoins_X2() {
  // One video per offer: the win is multiplied once, by the factor the pointer stopped at.
  if (!multiplierLock->Begin()) return;
  // Update goes on running, so the factor holds only because the pointer stands still from here
  // on.
  SetPointerAnimatorEnabled(pointerAnim, false);
  RequestRewardVideo("EarnedCoins_X2", multiplierLock);
}

void CoinMultiplier::DoubleCoinsReward(GameManager& gm) {
  // The routine runs on the level controller, as this class is no component.
  gm.StartRoutine(BlinkEffect());
  tov::Invoke(&gm, &GameManager::Delayreward, kRewardDelay);
}

tov::Routine CoinMultiplier::BlinkEffect() {
  for (int i = 0; i < kBlinks; ++i) {
    co_await tov::Wait(kBlinkStep);
    SetSegmentColor(tov::Color::Black());
    co_await tov::Wait(kBlinkStep);
    // Each round ends on white, so the segment is left white after the last one.
    SetSegmentColor(tov::Color::White());
  }
  ShotEffect->SetActive(true);
}

void CoinMultiplier::SetSegmentColor(tov::Color color) {
  // The scene's segment list has seven entries; an index the scene left outside it blinks nothing.
  if (pointerStopAt < 0 || static_cast<size_t>(pointerStopAt) >= blinkImgs.size()) return;
  const tov::Ref<tov::GameObject>& segment = blinkImgs[static_cast<size_t>(pointerStopAt)];
  if (!segment) return;
  if (auto* image = segment->GetComponent<tov::Image>()) image->color = color;
}

void CoinMultiplier::Delayreward(GameManager& gm) {
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds,
                       .ease = Ease::OutCubic,
                       .onComplete = tov::Call(&gm, &GameManager::RewardAfterLevelCompletePage)});
  MatchPointManager& matches = *MatchPointManager::instance;
  int before = matches.EarnedCoins;
  matches.EarnedCoins = before * coinsDoubleInto;
  // Only the gain is added to the stored coins: 40 earned at x3 makes EarnedCoins 120 and adds 80.
  GameData::AddCoins(matches.EarnedCoins - before);
  LogLedger("Coins", matches.EarnedCoins - before, "multiplier x" + std::to_string(coinsDoubleInto) + " (" + gm.RunOccasion() + ")");
  gm.wonPage.ShowEarnedCoins(matches.EarnedCoins);
}

void CoinMultiplier::CloseRewardVideoPopUp(GameManager& gm) {
  // Declining takes the same lock, so a close cannot cut in while a video request holds it.
  if (!multiplierLock->Begin()) return;
  SetPointerAnimatorEnabled(pointerAnim, false);
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(&gm, &GameManager::DelayLevelComplete)});
}

void CoinMultiplier::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("RewardVideoPopup", RewardVideoPopup);
  r.Field("pointer", pointer);
  r.Field("pointerAnim", pointerAnim);
  r.Field("blinkImgs", blinkImgs);
  r.Field("ShotEffect", ShotEffect);
  r.Field("pointerText", pointerText);
  r.Field("coinsInto", coinsInto);
  r.Field("coinsDoubleInto", coinsDoubleInto);
  r.Field("pointerStopAt", pointerStopAt);

  // The bindings lead to GameManager's methods of these names, not to this object's own.
  r.Bind("RewardPop", &gm, &GameManager::RewardPop);
  r.Bind("OpenRewardVideoPopUp", &gm, &GameManager::OpenRewardVideoPopUp);
  r.Bind("OnClickEarnedCoins_X2", &gm, &GameManager::OnClickEarnedCoins_X2);
  r.Bind("DoubleCoinsReward", &gm, &GameManager::DoubleCoinsReward);
  r.Bind("Delayreward", &gm, &GameManager::Delayreward);
  r.Bind("RewardAfterLevelCompletePage", &gm, &GameManager::RewardAfterLevelCompletePage);
  r.Bind("CloseRewardVideoPopUp", &gm, &GameManager::CloseRewardVideoPopUp);
}
