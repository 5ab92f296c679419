/*
 * Takes a win from its analytics report to its result page. LevelComplete does the immediate work
 * in one call: it swaps the interface for the win effect, stores the bonus and the progress, then
 * leaves a delayed call on the GameManager that brings up either the complete page or the
 * multiplier's offer. The level's number and percentage are read before the progress is recorded,
 * so they belong to the level just won.
 */
#include "game/play/level_won_page.h"

#include <string>

#include "game/effects/particles_handler.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "game/progress/stored_sum.h"
#include "game/services/analytics/analytics_setup.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/notifications/notifications.h"
#include "platform/prefs/prefs.h"

int LevelWonPage::countLevelComplete = 0;

namespace {

constexpr int kLevelBonus = 100;
constexpr int kWinsPerMultiplierOffer = 3;
constexpr float kResultPageDelay = 1.5f;

std::string EarnedCoinsLabel(int coins) { return "Earned Coins : " + std::to_string(coins); }

}  // namespace

void LevelWonPage::LevelComplete(GameManager& gm) {
  Authentication::LogLevelSuccessset(gm.LevelName(), 1, 1, true, gm.relaxed.relaxedLevel);
  inGameUi->SetActive(false);
  levelCompleteEffect->SetActive(true);
  levelPercentage_img->SetFillAmount(GameData::GetPercentageLevel());
  levelNum_Text->text = std::to_string(ShownLevelNumber(GameData::GetLevel()));

  // Assigned, not added: the page shows the flat 100, whatever the coin bursts counted during the
  // level. Needs a MatchPointManager that has already started.
  MatchPointManager::instance->EarnedCoins = kLevelBonus;
  {
    // The win counts when it is granted: its coins, the next level and the bar's fill in one
    // transaction, so leaving by Home keeps it and a kill now cannot replay it for coins.
    tov::Prefs::Transaction together;
    GameData::AddCoins(kLevelBonus);
    gm.RecordLevelPassed();
  }
  LogLedger("Coins", kLevelBonus, "level won (" + gm.RunOccasion() + ")");
  ShowEarnedCoins(MatchPointManager::instance->EarnedCoins);

  // A win is when a player most likes the game: the moment to offer its reminders.
  tov::LocalNotifications::OfferReminders();

  // Counts 1 and 2 lead to the complete page; the third win reaches 3, goes back to 0 and leads to
  // the offer, so wins 3, 6 and 9 get it.
  countLevelComplete += 1;
  if (countLevelComplete == kWinsPerMultiplierOffer) {
    countLevelComplete = 0;
    tov::Invoke(&gm, &GameManager::RewardPop, kResultPageDelay);
  } else {
    tov::Invoke(&gm, &GameManager::DelayLevelComplete, kResultPageDelay);
  }
}

void LevelWonPage::DelayLevelComplete() {
  ConfettiOverInterface(true);
  levelCompletePage->SetActive(true);
}

void LevelWonPage::ConfettiOverInterface(bool over) {
  if (auto* confetti = levelCompleteEffect ? levelCompleteEffect->GetComponent<ParticlesHandler>() : nullptr)
    confetti->SetOverInterface(over);
}

void LevelWonPage::ShowEarnedCoins(int coins) { earnedCoins->text = EarnedCoinsLabel(coins); }

void LevelWonPage::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("inGameUi", inGameUi);
  r.Field("levelCompletePage", levelCompletePage);
  r.Field("levelCompleteEffect", levelCompleteEffect);
  r.Field("earnedCoins", earnedCoins);
  r.Field("levelNum_Text", levelNum_Text);
  r.Field("levelPercentage_img", levelPercentage_img);
  r.Field("countLevelComplete", countLevelComplete);

  // Bound to gm's methods of the same names, not to this object's, so a call by name enters
  // through the controller as the delayed calls do.
  r.Bind("LevelComplete", &gm, &GameManager::LevelComplete);
  r.Bind("DelayLevelComplete", &gm, &GameManager::DelayLevelComplete);
}
