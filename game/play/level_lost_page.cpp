/*
 * Runs a loss from the pop-up to the failed page. LevelLoosePop opens the pop-up and frees
 * continueLock; the player then either continues, which ends in CloseForContinue, or closes twice,
 * which takes the lock and shrinks the pop-up until its tween calls LevelFailed. fg remembers
 * which close comes next, and the stored level is only read here, not advanced.
 */
#include "game/play/level_lost_page.h"

#include <string>

#include "game/play/game_manager.h"
#include "game/play/pickable.h"
#include "game/progress/game_data.h"
#include "game/progress/stored_sum.h"
#include "game/services/analytics/analytics_setup.h"
#include "platform/core/clock.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

namespace {

constexpr float kWarningTweenSeconds = 1.0f;

}  // namespace

void LevelLostPage::LevelLoosePop() {
  BG->SetActive(true);
  day = tov::Clock::Today();
  // Without this, a lock taken by an earlier answer would make Begin refuse the second close of
  // this opening.
  continueLock->End();
  // The first loss of each day offers the continue for a video, the later ones for coins;
  // the day's offer is spent when its video is watched (ExtraTimeBooster).
  bool videoOffer = GameData::GetDate2() != day;
  videoADBtn->SetActive(videoOffer);
  coinsBtn->SetActive(!videoOffer);
  tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::One(), {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic});
}

void LevelLostPage::LevelLoosePopClose(GameManager& gm) {
  if (fg == 0) {
    fg = 1;
    tov::Tween::MoveLocalTo(lastWarningPop.get(), Vec3::Zero(), {.duration = kWarningTweenSeconds, .ease = Ease::OutCubic});
  } else if (fg == 1) {
    // Giving up answers the pop-up: no continue after it.
    if (!continueLock->Begin()) return;
    // Reached only with the lock in hand, so a press the lock refuses leaves fg at 1.
    fg = 0;
    tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::Zero(),
                        {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(&gm, &GameManager::LevelFailed)});
  }
}

void LevelLostPage::LevelFailed(GameManager& gm) {
  Authentication::LogLevelFail(gm.LevelName(), 1, 1, true, gm.relaxed.relaxedLevel);
  BG->SetActive(false);
  // A loss leaves the stored level alone, so this is still the number of the level just lost; both
  // labels share it.
  const std::string shown = std::to_string(ShownLevelNumber(GameData::GetLevel()));
  level_num_LevelFail->text = shown;
  gm.SetLevelObjectsLayer(kBlockedLayer);
  levelFailPage->SetActive(true);
  levelFailPercentage_img->SetFillAmount(GameData::GetPercentageLevel());
  levelFailNum_Text->text = shown;
}

void LevelLostPage::CloseForContinue() {
  // The pop-up is hidden by scale alone and stays active, because LevelLoosePop scales it up
  // without activating it.
  tov::Tween::ScaleTo(levelLoosePop.get(), Vec3::Zero(), {.duration = kLosePopTweenSeconds, .ease = Ease::OutCubic});
  BG->SetActive(false);
  levelFailPage->SetActive(false);
}

void LevelLostPage::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("BG", BG);
  r.Field("levelLoosePop", levelLoosePop);
  r.Field("lastWarningPop", lastWarningPop);
  r.Field("videoADBtn", videoADBtn);
  r.Field("coinsBtn", coinsBtn);
  r.Field("levelFailPage", levelFailPage);
  r.Field("level_num_LevelFail", level_num_LevelFail);
  r.Field("levelFailNum_Text", levelFailNum_Text);
  r.Field("levelFailPercentage_img", levelFailPercentage_img);
  r.Field("fg", fg);
  r.Field("day", day);

  r.Bind("LevelLoosePop", &gm, &GameManager::LevelLoosePop);
  r.Bind("LevelLoosePopClose", &gm, &GameManager::LevelLoosePopClose);
  r.Bind("LevelFailed", &gm, &GameManager::LevelFailed);
}
