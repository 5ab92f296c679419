#include "game/play/level_back_key.h"

#include "game/play/game_manager.h"

namespace {

bool Up(const tov::Ref<tov::GameObject>& page) { return page && page->activeInHierarchy(); }

}  // namespace

void LevelBackKey::Act(GameManager& gm) {
  LevelResults& r = gm.results;
  if (gm.levelCompleteFg == 0 && r.inGameUi && r.inGameUi->activeInHierarchy() && !Up(r.levelCompletePage) &&
      !Up(gm.lostPage.levelFailPage)) {
    gm.ButtonClickSound();
    gm.OnClickPause();
  }
}
