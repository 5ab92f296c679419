/*
 * Spends one freeze from the stock to stop the countdown for a while. FreezeTime checks the stock,
 * takes the lock, pays, stops the clock and schedules ReleaseTime, which gives the lock back and
 * restarts the clock. FreezeAddBtn leads to the same path when there is stock and to the shop when
 * there is none.
 */
#include "game/play/boosters/freeze_booster.h"

#include "game/frontend/shop_handler.h"
#include "game/play/boosters/booster_count.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

void FreezeBooster::Start(GameManager& gm) { ShowCount(gm); }

void FreezeBooster::ShowCount(GameManager& gm) {
  ShowBoosterCount(numberOftimeFreeze_text, GameData::GetFreezTime(), gm.planeImg, gm.plusImg);
}

void FreezeBooster::FreezeTime(GameManager& gm) {
  if (gm.LevelHeld()) return;
  // No clock to stop: the button is hidden, and a freeze would start the clock on release.
  if (gm.relaxed.relaxedLevel) return;
  // Checked before the lock is taken, so the way to the shop leaves it free.
  if (GameData::GetFreezTime() < 1) {
    if (ShopHandler::instance) ShopHandler::instance->OpenShopFor(ShopHandler::kFreeze);
    return;
  }
  // The lock comes before the payment: a second press during a freeze returns here and costs
  // nothing.
  if (!lock->Begin()) return;
  GameData::AddFreezTime(-1);
  LogLedger(BoosterOf(Booster::Freeze).stockKey, -1, "freeze used");
  ShowCount(gm);
  gm.countdown.timerIsRunning = false;
  ShowTimerBackground(gm, timmerBgFeeze);
  tov::Invoke(&gm, &GameManager::ReleaseTime, kFreezeSeconds);
}

void FreezeBooster::FreezeAddBtn(GameManager& gm) {
  if (gm.LevelHeld()) return;
  if (GameData::GetFreezTime() != 0) {
    gm.FreezeTime();
  } else if (ShopHandler::instance) {
    ShopHandler::instance->OpenShopFor(ShopHandler::kFreeze);
  }
}

void FreezeBooster::ReleaseTime(GameManager& gm) {
  // Released even when the level has ended, just as the normal background comes back below; the
  // clock alone depends on levelCompleteFg.
  lock->End();
  // A level won or lost meanwhile keeps its countdown stopped.
  if (gm.levelCompleteFg == 0) gm.countdown.timerIsRunning = true;
  ShowTimerBackground(gm, timmerBg);
}

void FreezeBooster::ShowTimerBackground(GameManager& gm, const std::shared_ptr<tov::Sprite>& sprite) {
  const tov::Ref<tov::GameObject>& bg = gm.countdown.timmerBg_Obj;
  if (auto* image = bg ? bg->GetComponent<tov::Image>() : nullptr) image->sprite = sprite;
}

void FreezeBooster::Reflect(tov::Reflector& r, GameManager& gm) {
  // Sprites are published by name, an unset one as an empty string.
  auto spriteName = [](const std::shared_ptr<tov::Sprite>& s) { return s ? s->name : std::string(); };
  r.Field("numberOftimeFreeze_text", numberOftimeFreeze_text);
  r.Field("timefreezeBtn", timefreezeBtn);
  r.Field("timmerBg", spriteName(timmerBg));
  r.Field("timmerBgFeeze", spriteName(timmerBgFeeze));

  r.Bind("FreezeTime", &gm, &GameManager::FreezeTime);
  r.Bind("FreezeAddBtn", &gm, &GameManager::FreezeAddBtn);
  r.Bind("ReleaseTime", &gm, &GameManager::ReleaseTime);
}
