/*
 * Awake must run before Start, which acts on the mode read there.
 */
#include "game/play/relaxed_level.h"

#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/core/reflect.h"

void RelaxedLevel::Awake() { relaxedLevel = GameData::GetRelaxedMode() == 1; }

// A timed level only has its calm icon hidden here; the clock and freeze button are left
// untouched.
void RelaxedLevel::Start(GameManager& gm) {
  if (calmIcon) calmIcon->SetActive(relaxedLevel);
  if (!relaxedLevel) return;
  gm.countdown.timerIsRunning = false;
  if (gm.countdown.timeText) gm.countdown.timeText->gameObject()->SetActive(false);
  if (gm.freeze.timefreezeBtn) gm.freeze.timefreezeBtn->gameObject()->SetActive(false);
}

void RelaxedLevel::Reflect(tov::Reflector& r) {
  r.Field("calmIcon", calmIcon);
  r.Field("relaxedLevel", relaxedLevel);
}
