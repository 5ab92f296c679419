/*
 * Pauses the level through the pause button's own path, only while the level is undecided, its
 * interface shows and neither result page is up.
 */
#include "game/play/level_back_key.h"

#include "game/play/game_manager.h"

namespace {

bool Up(const tov::Ref<tov::GameObject>& page) { return page && page->activeInHierarchy(); }

}  // namespace

void LevelBackKey::Act(GameManager& gm) {
  const LevelWonPage& won = gm.wonPage;
  if (gm.levelCompleteFg == 0 && won.inGameUi && won.inGameUi->activeInHierarchy() && !Up(won.levelCompletePage) &&
      !Up(gm.lostPage.levelFailPage)) {
    gm.ButtonClickSound();
    gm.OnClickPause();
  }
}
