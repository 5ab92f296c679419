/*
 * Turns the slots' stay reports into removals and runs the in-level coin display. A report that
 * finds two equal names sets matchFg and schedules DestroyObj, which reads the slots afresh, sends
 * the pair down and empties both slots for the next match. The two coin routines share cointRate:
 * each finished burst raises it by one, and a fully drained bar puts it back to 1. Start has to
 * run first, because other classes reach this object through instance.
 */
#include "game/play/match_point_manager.h"

#include <string>

#include "game/effects/audio_manager.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"

tov::Ref<MatchPointManager> MatchPointManager::instance;

namespace {

// Step and count belong together: 1000 steps of 0.001 take off exactly one full bar. With a
// waitTime of 0.01 s the drain lasts at least 10 s.
constexpr float kBarStep = 0.001f;
constexpr int kBarSteps = 1000;
constexpr float kCoinSpacing = 0.1f;
constexpr float kCoinFlight = 0.5f;
constexpr tov::Vec3 kCoinTargetOffset{60.0f, 0.0f, 0.0f};
constexpr tov::Vec3 kCoinEndScale{0.5f, 0.5f, 0.5f};

MatchPoint* SlotOf(const tov::Ref<tov::GameObject>& slot) { return slot ? slot->GetComponent<MatchPoint>() : nullptr; }

void PlayParticles(tov::GameObject* obj) {
  if (auto* ps = obj->GetComponent<tov::ParticleSystem>()) ps->Play();
  for (size_t i = 0; i < obj->childCount(); ++i) PlayParticles(obj->GetChild(i));
}

}  // namespace

// A toy counts from DestroyObj until its destruction 0.6 s later; after that its entry reads null
// and matches no living object.
bool MatchPointManager::GoingDown(const tov::GameObject* obj) const {
  for (const auto& toy : goingDown_)
    if (toy.get() == obj) return true;
  return false;
}

MatchPoint* MatchPointManager::SlotOne() const { return SlotOf(placeOne); }
MatchPoint* MatchPointManager::SlotTwo() const { return SlotOf(placeTwo); }

void MatchPointManager::Start() {
  instance = this;
  ShowBalance(GameData::GetCoins());
}

void MatchPointManager::ShowBalance(int coins) {
  if (!coinsBar || coinsBar->childCount() < 2) return;
  if (auto* label = coinsBar->GetChild(1)->GetComponent<tov::Text>()) label->text = std::to_string(coins);
}

void MatchPointManager::ShowRate() {
  if (!GameManager::instance || !GameManager::instance->coint_Text) return;
  if (auto* label = GameManager::instance->coint_Text->GetComponent<tov::Text>())
    label->text = "X" + std::to_string(cointRate);
}

void MatchPointManager::CheckWhether_Matched() {
  MatchPoint* one = SlotOne();
  MatchPoint* two = SlotTwo();
  // The empty test has to come before the names are compared: two empty slots both carry the
  // marker "1" and would pass for a pair.
  if (!one || !two || one->IsEmpty() || two->IsEmpty()) return;
  // Both slots report every step; the flag keeps it to one removal per match.
  if (one->objectName == two->objectName && matchFg == 0) {
    matchFg = 1;
    tov::Invoke(this, &MatchPointManager::DestroyObj, kRemoveDelay);
  }
}

void MatchPointManager::DestroyObj() {
  MatchPoint* one = SlotOne();
  MatchPoint* two = SlotTwo();
  tov::GameObject* a = one ? one->mpickedObject.get() : nullptr;
  tov::GameObject* b = two ? two->mpickedObject.get() : nullptr;
  // A slot can lose its record in the 0.1 s before the removal (something left it). Taking
  // one object without its twin would leave the level unwinnable, so give up this removal;
  // the slots' next reports detect the pair again if it is still there.
  if (!a || !b || a == b || one->objectName != two->objectName) {
    tov::Log::Write("MatchPointManager: pair left the slots before removal");
    // Without this reset the flag would stay at 1 and no later pair could be scheduled.
    matchFg = 0;
    return;
  }

  if (GameManager::instance) {
    GameManager::instance->PlayDoorAnim();
    if (GameManager::instance->MatchEffect) PlayParticles(GameManager::instance->MatchEffect.get());
  }
  // The match sound ignores the sound setting.
  if (AudioManager::instance) AudioManager::PlayFromStart(AudioManager::instance->matchSound);

  // Entries of pairs already destroyed are dropped here, so the list does not grow over the level.
  std::erase_if(goingDown_, [](const tov::Ref<tov::GameObject>& toy) { return !toy; });
  for (tov::GameObject* obj : {a, b}) {
    goingDown_.emplace_back(obj);
    // Nothing of the pair reaches a trigger again.
    tov::SetCollidersEnabled(obj, false);
    // Without a body the toy no longer falls or collides while it shrinks, and ObjectPicker, which
    // holds only objects with a body, lets go of it if the finger still has it.
    tov::Rigidbody::RemoveFrom(obj);
    tov::Tween::ScaleTo(obj, tov::Vec3::Zero(), {.duration = kShrinkTime, .ease = tov::Ease::InBack});
    // The shrink takes 0.5 s and the destroy comes at 0.6 s, so the tween ends before its object
    // goes.
    tov::Destroy(obj, kDestroyDelay);
  }
  // The slots are emptied here because the toys no longer report to any trigger. Clearing also
  // lifts the reservation, which opens the slots to new toys.
  one->Clear();
  two->Clear();
  matchFg = 0;
}

tov::Routine MatchPointManager::CoinForMatchFast(float waitTime) {
  for (int i = 0; i < kBarSteps; ++i) {
    co_await tov::Wait(waitTime);
    // A missing bar skips only the drawing; the waits go on, so the rate still runs out at the
    // usual time.
    if (!barImg) continue;
    if (auto* bar = barImg->GetComponent<tov::Image>()) bar->SetFillAmount(bar->fillAmount() - kBarStep);
  }
  cointRate = 1;
  // Ends a running burst as well; this routine finishes its last step regardless.
  StopAllRoutines();
  ShowRate();
}

// At rate 3, three coins leave 0.1 s apart and EarnedCoins grows by 3; then 3 coins go to the
// balance in one sum, the label reads X3 and the rate becomes 4. The label is set before the
// increment, so it shows the rate just paid.
tov::Routine MatchPointManager::CoinsAnim(float /*waitTime*/) {
  for (int i = 1; i <= cointRate; ++i) {
    co_await tov::Wait(kCoinSpacing);
    SpawnCoin();
    if (AudioManager::instance) AudioManager::instance->PlayCoinSound();
    ++EarnedCoins;
  }
  GameData::AddCoins(cointRate);
  ShowBalance(GameData::GetCoins());
  LogLedger("Coins", cointRate, "coins for a match");
  ShowRate();
  ++cointRate;
}

void MatchPointManager::SpawnCoin() {
  if (!mcoinPrefeb || !barImg) return;
  tov::GameObject* source = barImg->parent() ? barImg->parent() : barImg.get();
  tov::GameObject* coin = tov::Instantiate(mcoinPrefeb.get(), source->position(), tov::Quat::Identity());
  if (canvas) coin->SetParent(canvas.get(), true);
  // With no coin bar the target is the coin's own position, so it only shrinks in place.
  tov::Vec3 to = coinsBar ? coinsBar->position() + kCoinTargetOffset : coin->position();
  tov::Tween::MoveTo(coin, to, {.duration = kCoinFlight, .ease = tov::Ease::OutCubic});
  tov::Tween::ScaleTo(coin, kCoinEndScale, {.duration = kCoinFlight, .ease = tov::Ease::OutCubic});
  tov::Destroy(coin, kCoinFlight);
}

void MatchPointManager::Reflect(tov::Reflector& r) {
  r.Field("placeOne", placeOne);
  r.Field("placeTwo", placeTwo);
  r.Field("barImg", barImg);
  r.Field("mcoinPrefeb", mcoinPrefeb);
  r.Field("coinsBar", coinsBar);
  r.Field("canvas", canvas);
  r.Field("matchFg", matchFg);
  r.Field("cointRate", cointRate);
  r.Field("EarnedCoins", EarnedCoins);
  r.Bind("CheckWhether_Matched", this, &MatchPointManager::CheckWhether_Matched);
  r.Bind("DestroyObj", this, &MatchPointManager::DestroyObj);
  // The routines go through StartRoutine with their argument taken from the call, unlike the plain
  // methods bound above. CoinsAnim still takes a number, though it ignores it.
  r.Method("CoinForMatchFast", [this](const tov::Reflector::Json& args) { StartRoutine(CoinForMatchFast(tov::Reflector::Arg<float>(args))); });
  r.Method("CoinsAnim", [this](const tov::Reflector::Json& args) { StartRoutine(CoinsAnim(tov::Reflector::Arg<float>(args))); });
}
