// The bot's boosters, when its options ask for them (a long soak then exercises every
// booster and the shop): once per level the magnet, early, while enough pairs are left for
// it; once per level the freeze, halfway through the level's pairs or when less than 20 s
// are left; a hint every third pair; and after a loss up to three coin continues. It presses a booster's button whatever its
// stock, as a player would, so an empty stock opens the shop, which it closes again.
#include "game/frontend/shop_handler.h"
#include "game/play/boosters/magnet_power.h"
#include "game/play/game_manager.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "tools/autoplay/autoplay_bot.h"

namespace {

constexpr float kFreezeBelow = 20.0f;
constexpr int kPairsPerHint = 3;
constexpr int kMaxContinues = 3;

bool Usable(const tov::Ref<tov::Button>& button) { return button && button->IsInteractable(); }

}  // namespace

bool AutoplayBot::CloseShop() {
  ShopHandler* shop = ShopHandler::instance.get();
  if (!shop || !shop->shopBG || !shop->shopBG->activeInHierarchy()) return false;
  // Opening or closing: wait for the page to settle.
  if (engine_.Module<tov::TweenRunner>().IsTweening(shop->shopPage.get(), tov::TweenKind::LocalScale)) return true;
  if (shop->shopPage->localScale().x > 0.5f) Click(shop->shopPage.get(), "ShopHandler.CloseShop");
  return true;
}

bool AutoplayBot::BoosterTurn() {
  GameManager* gm = level_.get();
  if (!options_.useBoosters || !gm) return false;
  // A hint at work has put the level out of reach; wait for it.
  if (gm->hint.hindBtn && !gm->hint.hindBtn->interactable) return true;
  if (engine_.realTime() - lastClick_ < 0.1) return true;

  const int pairsLeft = gm->ObjectParent ? static_cast<int>(gm->ObjectParent->childCount() / 2) : 0;
  MagnetPower* magnet = MagnetPower::instance.get();
  if (!magnetTried_ && magnet && Usable(gm->magnetBtn) && pairsLeft >= magnet->Pick_NO_Obj + 2) {
    magnetTried_ = true;
    return Click(gm->magnetBtn->gameObject(), "MagnetPower.UseMagnet");
  }
  const LevelCountdown& clock = gm->countdown;
  const bool halfway = matches_ * 4 >= startCount_;
  if (!freezeTried_ && clock.timerIsRunning && (halfway || clock.timeRemaining < kFreezeBelow) &&
      Usable(gm->freeze.timefreezeBtn)) {
    freezeTried_ = true;
    return Click(gm->freeze.timefreezeBtn->gameObject(), "GameManager.FreezeTime");
  }
  if (matches_ >= hintAtMatches_ + kPairsPerHint && Usable(gm->hint.hindBtn)) {
    hintAtMatches_ = matches_;
    return Click(gm->hint.hindBtn->gameObject(), "GameManager.OnClickHind");
  }
  return false;
}

bool AutoplayBot::TryContinue() {
  GameManager* gm = level_.get();
  if (!options_.useBoosters || !gm || continueTried_ || continues_ >= kMaxContinues) return false;
  const LevelLostPage& lost = gm->lostPage;
  const bool coins = lost.coinsBtn && lost.coinsBtn->activeInHierarchy();
  const bool video = lost.videoADBtn && lost.videoADBtn->activeInHierarchy();
  if (!coins && !video) return false;
  continueTried_ = true;
  ++continues_;
  // With fewer than 100 coins the coin button opens the shop; without an ad network the
  // video button shows nothing. Either way the bot then gives up as usual.
  return coins ? Click(lost.levelLoosePop.get(), "GameManager.Extra_60_SecondsWithCoins")
               : Click(lost.levelLoosePop.get(), "GameManager.OnClickExtraTime");
}
