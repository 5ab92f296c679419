#include "game/play/level_back_key.h"

#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "platform/input/input.h"

namespace {

// Open, or more than half-way there: a press during the opening tween closes it again.
bool Shown(const tov::Ref<tov::GameObject>& popup) {
  return popup && popup->activeInHierarchy() && popup->localScale().x >= 0.5f;
}

bool Up(const tov::Ref<tov::GameObject>& page) { return page && page->activeInHierarchy(); }

}  // namespace

void LevelBackKey::Update(GameManager& gm) {
  if (tov::Input::GetKeyDown(tov::Key::Escape)) Act(gm);
}

void LevelBackKey::Act(GameManager& gm) {
  LevelResults& r = gm.results;
  ShopHandler* shop = ShopHandler::instance.get();
  if (shop && shop->shopBG && shop->shopBG->activeInHierarchy() && Shown(shop->shopPage)) {
    gm.ButtonClickSound();
    shop->CloseShop();
  } else if (Shown(r.RewardVideoPopup)) {
    gm.ButtonClickSound();
    gm.CloseRewardVideoPopUp();
  } else if (Shown(r.levelLoosePop)) {
    gm.ButtonClickSound();
    gm.LevelLoosePopClose();
  } else if (Shown(gm.PausePage)) {
    gm.ButtonClickSound();
    gm.Resume();
  } else if (gm.levelCompleteFg == 0 && r.inGameUi && r.inGameUi->activeInHierarchy() && !Up(r.levelCompletePage) &&
             !Up(r.levelFailPage)) {
    gm.ButtonClickSound();
    gm.OnClickPause();
  }
}
