// The end of a level: the won level with its bonus and the every-third-win coin multiplier,
// the lost level with its lose pop-up, last warning and failed page.
#include <string>

#include "game/ads/ads_handler.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "game/progress/game_data.h"
#include "game/services/analytics/analytics_setup.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

namespace {

constexpr int kLevelBonus = 100;
constexpr int kWinsPerMultiplierOffer = 3;
constexpr float kResultPageDelay = 1.5f;
constexpr float kPopupTweenSeconds = 0.2f;
constexpr float kLosePopTweenSeconds = 0.5f;
constexpr float kWarningTweenSeconds = 1.0f;
// Longer than the blink, which takes 4 * 2 * 0.07 = 0.56 s, so the pop-up starts closing only
// after the flashing is over.
constexpr float kRewardDelay = 1.7f;
constexpr float kBlinkStep = 0.07f;
constexpr int kBlinks = 4;

// The multiplier bar, left to right, by the pointer's local x. Rows are tried in order;
// a pointer on none of them (x = 40 exactly, or off the bar) changes nothing.
struct MultiplierSegment {
  float lo, hi;
  bool loInclusive;
  int factor;
};
// Except at 40, a shared border goes to the right-hand row: x = -215 fails the first row's x < hi
// and passes the second row's inclusive lo, giving 3. The outer edges -290 and 290 match no row.
constexpr MultiplierSegment kSegments[] = {
    {-290, -215, false, 2}, {-215, -125, true, 3}, {-125, -40, true, 4}, {-40, 40, true, 5},
    {40, 125, false, 4},    {125, 215, true, 3},   {215, 290, true, 2},
};

// Returns the row rather than the factor, since factors repeat: x = -100 gives row 2 and x = 50
// gives row 4, both x4, and the blink has to colour the right one. -1 means no row.
int SegmentAt(float x) {
  for (int i = 0; i < static_cast<int>(std::size(kSegments)); ++i) {
    const MultiplierSegment& s = kSegments[i];
    bool aboveLo = s.loInclusive ? x >= s.lo : x > s.lo;
    if (aboveLo && x < s.hi) return i;
  }
  return -1;
}

void SetPointerAnimatorEnabled(const tov::Ref<tov::GameObject>& pointerAnim, bool enabled) {
  if (auto* animator = pointerAnim->GetComponent<tov::Animator>()) animator->SetEnabled(enabled);
}

std::string EarnedCoinsLabel(int coins) { return "Earned Coins : " + std::to_string(coins); }

}  // namespace

// --- won level ---

void GameManager::LevelComplete() {
  Authentication::LogLevelSuccessset(LevelName(), 1, 1, true);
  inGameUi->SetActive(false);
  levelCompleteEffect->SetActive(true);
  levelPercentage_img->SetFillAmount(GameData::GetPercentageLevel());
  levelNum_Text->text = std::to_string(GameData::GetLevel() + 1);

  // Assigned, not added, so the total of an earlier level cannot carry over; Delayreward
  // multiplies this amount later.
  MatchPointManager::instance->EarnedCoins = kLevelBonus;
  // The bonus is paid at once, whether or not the multiplier is taken afterwards.
  GameData::SetCoins(GameData::GetCoins() + kLevelBonus);
  earnedCoins->text = EarnedCoinsLabel(MatchPointManager::instance->EarnedCoins);

  countLevelComplete += 1;
  // Wins 1 and 2 go straight to the result page; win 3 resets the count and opens the multiplier
  // pop-up, which leads to that page when it closes.
  if (countLevelComplete == kWinsPerMultiplierOffer) {
    countLevelComplete = 0;
    tov::Invoke(this, &GameManager::RewardPop, kResultPageDelay);
  } else {
    tov::Invoke(this, &GameManager::DelayLevelComplete, kResultPageDelay);
  }
}

void GameManager::DelayLevelComplete() { levelCompletePage->SetActive(true); }

void GameManager::RewardPop() { OpenRewardVideoPopUp(); }

void GameManager::OpenRewardVideoPopUp() {
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::One(), {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic});
}

// Copies the segment under the pointer into the labels and into coinsDoubleInto and pointerStopAt,
// which the payout and the blink read later. Off the bar the last values stay in force.
void GameManager::PointerStep() {
  if (!pointer) return;
  int segment = SegmentAt(pointer->localPosition().x);
  if (segment < 0) return;
  int factor = kSegments[segment].factor;
  pointerText->text = "X" + std::to_string(factor);
  coinsInto->text = "GET COINS X" + std::to_string(factor);
  coinsDoubleInto = factor;
  pointerStopAt = segment;
}

// The pointer is halted before the ad is requested, so the factor the player stopped on is still
// the one held when the reward is paid.
void GameManager::OnClickEarnedCoins_X2() {
  GameData::RewardType = "EarnedCoins_X2";
  SetPointerAnimatorEnabled(pointerAnim, false);
  if (ADs_Handler::instance) ADs_Handler::instance->ShowRewardVideoAd();
}

void GameManager::DoubleCoinsReward() {
  StartRoutine(BlinkEffect());
  tov::Invoke(this, &GameManager::Delayreward, kRewardDelay);
}

tov::Routine GameManager::BlinkEffect() {
  for (int i = 0; i < kBlinks; ++i) {
    co_await tov::Wait(kBlinkStep);
    SetSegmentColor(tov::Color::Black());
    co_await tov::Wait(kBlinkStep);
    SetSegmentColor(tov::Color::White());
  }
  ShotEffect->SetActive(true);
}

void GameManager::SetSegmentColor(tov::Color color) {
  // The scene's segment list has seven entries; an index the scene left outside it blinks nothing.
  if (pointerStopAt < 0 || static_cast<size_t>(pointerStopAt) >= blinkImgs.size()) return;
  const tov::Ref<tov::GameObject>& segment = blinkImgs[static_cast<size_t>(pointerStopAt)];
  if (!segment) return;
  if (auto* image = segment->GetComponent<tov::Image>()) image->color = color;
}

// Closes the pop-up and pays the multiplied bonus. The result page waits for the end of the
// closing tween, while the coins and the label change straight away, so the page opens with the
// final amount.
void GameManager::Delayreward() {
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds,
                       .ease = Ease::OutCubic,
                       .onComplete = tov::Call(this, &GameManager::RewardAfterLevelCompletePage)});
  MatchPointManager& matches = *MatchPointManager::instance;
  int before = matches.EarnedCoins;
  matches.EarnedCoins = before * coinsDoubleInto;
  // Only the difference is added because LevelComplete has already paid the bonus: 100 at x5 makes
  // 500 earned, so 400 more go to the balance.
  GameData::SetCoins(GameData::GetCoins() + (matches.EarnedCoins - before));
  earnedCoins->text = EarnedCoinsLabel(matches.EarnedCoins);
}

void GameManager::RewardAfterLevelCompletePage() { DelayLevelComplete(); }

// The way out without a reward: the coins stay as LevelComplete left them and the same result page
// follows.
void GameManager::CloseRewardVideoPopUp() {
  SetPointerAnimatorEnabled(pointerAnim, false);
  tov::Tween::ScaleTo(RewardVideoPopup.get(), Vec3::Zero(),
                      {.duration = kPopupTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(this, &GameManager::DelayLevelComplete)});
}

// --- lost level ---

void GameManager::LevelLoosePop() {
  BG->SetActive(true);
  day = tov::Clock::Today();
  // The first loss of each day offers the continue for a video, the later ones for coins.
  bool videoOffer = GameData::GetDate2() != day;
  // Stored when the offer is shown, not when it is accepted, so declining uses up the day's video
  // too.
  if (videoOffer) GameData::SetDate2(day);
  videoADBtn->SetActive(videoOffer);
  coinsBtn->SetActive(!videoOffer);
  tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::One(), {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic});
}

// Closing takes two steps: with fg at 0 a call slides in the warning and leaves the pop-up open,
// and the next one shrinks the pop-up and declares the level failed when the tween ends.
void GameManager::LevelLoosePopClose() {
  if (fg == 0) {
    fg = 1;
    tov::Tween::MoveLocalTo(lastWarningPop.get(), Vec3::Zero(), {.duration = kWarningTweenSeconds, .ease = Ease::OutCubic});
  } else if (fg == 1) {
    fg = 0;
    tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::Zero(),
                        {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(this, &GameManager::LevelFailed)});
  }
}

void GameManager::LevelFailed() {
  Authentication::LogLevelFail(LevelName(), 1, 1, true);
  BG->SetActive(false);
  int shown = GameData::GetLevel() + 1;
  level_num_LevelFail->text = std::to_string(shown);
  SetLevelObjectsLayer(0);
  levelFailPage->SetActive(true);
  levelFailPercentage_img->SetFillAmount(GameData::GetPercentageLevel());
  levelFailNum_Text->text = std::to_string(shown);
}
