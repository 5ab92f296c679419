#include "game/play/boosters/magnet_power.h"

#include "game/frontend/shop_handler.h"
#include "game/play/boosters/booster_count.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/on_release_object.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

using tov::GameObject;
using tov::Vec3;

namespace {

constexpr float kParticlesDelay = 0.5f;
constexpr float kPickWait = 1.0f;
constexpr float kCarryDelay = 0.5f;
constexpr float kHoldSeconds = 2.0f;
// Every move of the magnet and its catch: linear, over the tween's default second.
tov::TweenOptions Linear(tov::TweenCompletion then = {}) { return {.ease = tov::Ease::Linear, .onComplete = std::move(then)}; }

void SetInteractable(bool interactable) {
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->magnetBtn) gm->magnetBtn->interactable = interactable;
}

void ClearSlot(MatchPoint* slot) {
  if (slot) slot->Clear();
}

}  // namespace

tov::Ref<MagnetPower> MagnetPower::instance;

void MagnetPower::Start() {
  instance = this;
  UpdateMagnetCount();
  tov::Invoke(this, &MagnetPower::CallMagnet, kStartDelay);
}

void MagnetPower::UpdateMagnetCount() {
  GameManager* gm = GameManager::instance.get();
  if (gm) ShowBoosterCount(numberOfMagnets_text, GameData::GetMagnets(), gm->planeImg, gm->plusImg);
}

void MagnetPower::CallMagnet() {
  if (GameData::Get_Is_MagnetSelected() != 1) return;
  // A run the player started meanwhile leaves the selection for the next level.
  if (!lock->Begin()) return;
  {
    // Used up together: a kill between would leave the selection for a second free use.
    tov::Prefs::Transaction together;
    GameData::Set_Is_MagnetSelected(0);
    // The home page lets the player select the magnet only with a stock above 0.
    GameData::AddMagnets(-1);
    LogLedger(BoosterOf(Booster::Magnet).stockKey, -1, "magnet at level start (" + (GameManager::instance ? GameManager::instance->RunOccasion() : std::string("no run")) + ")");
  }
  UpdateMagnetCount();
  OnClickMagnet();
}

void MagnetPower::UseMagnet() {
  if (GameManager::instance && GameManager::instance->LevelHeld()) return;
  if (GameData::GetMagnets() < 1) {
    if (ShopHandler::instance) ShopHandler::instance->OpenShopFor(ShopHandler::kMagnet);
    return;
  }
  GameManager* gm = GameManager::instance.get();
  // A button left off (too few pairs) stays off.
  if (gm && gm->magnetBtn && !gm->magnetBtn->interactable) return;
  if (!lock->Begin()) return;
  const GameObject* level = gm ? gm->ObjectParent.get() : nullptr;
  // A level with too few pairs left would take the magnet and do nothing with it.
  if (level && static_cast<int>(level->childCount() / 2) >= Pick_NO_Obj) {
    GameData::AddMagnets(-1);
    LogLedger(BoosterOf(Booster::Magnet).stockKey, -1, "magnet used");
    UpdateMagnetCount();
  }
  OnClickMagnet();
}

void MagnetPower::OnClickMagnet() {
  GameManager* gm = GameManager::instance.get();
  lock->Begin();  // a call from outside the button begins the run too
  if (!gm) return lock->End();
  ObjectParent = gm->ObjectParent;
  if (!ObjectParent || static_cast<int>(ObjectParent->childCount() / 2) < Pick_NO_Obj) {
    SetInteractable(false);  // too few pairs for a run: the button stays off
    return lock->End();
  }
  Vec3 at = gameObject()->position();
  tov::Tween::MoveTo(gameObject(), {kWorkX, at.y, at.z}, Linear(tov::Call(this, &MagnetPower::ParticlesOn)));
}

void MagnetPower::ParticlesOn() { tov::Invoke(this, &MagnetPower::On, kParticlesDelay); }

void MagnetPower::On() {
  if (particle) particle->SetActive(true);
  if (particle1) particle1->SetActive(true);
  StartRoutine(CollectObj(kPickWait));
}

tov::Routine MagnetPower::CollectObj(float waitTime) {
  for (int i = 0; i < Pick_NO_Obj; ++i) {
    co_await tov::Wait(waitTime);
    PickObject();
  }
  co_await tov::Wait(kHoldSeconds);
  CloseMagnet();
}

void MagnetPower::PickObject() {
  tov::Log::Write("count");
  // The player may have cleared the level meanwhile: nothing left to lift.
  if (!ObjectParent || ObjectParent->childCount() == 0) {
    randSelectedObj.reset();
    randSelectedObj1.reset();
    return;
  }
  randSelectedObj = ObjectParent->GetChild(static_cast<size_t>(tov::Random::Range(0, static_cast<int>(ObjectParent->childCount()))));
  Take(randSelectedObj.get());
  randSelectedObj1.reset();
  // A moved child lets the next one slide into its index, which the walk then skips; with
  // two objects per name the one twin is always found.
  for (size_t i = 0; i < ObjectParent->childCount(); ++i) {
    GameObject* child = ObjectParent->GetChild(i);
    if (child->name != randSelectedObj->name) continue;
    randSelectedObj1 = child;
    Take(child);
  }
  tov::Invoke(this, &MagnetPower::pick, kCarryDelay);
  tov::Log::Write("aana re bhai");
}

void MagnetPower::Take(GameObject* obj) {
  ForgetInMatchZone(obj);
  obj->SetParent(gameObject(), true);
  tov::SetCollidersEnabled(obj, false);
  tov::Rigidbody::RemoveFrom(obj);
}

void MagnetPower::ForgetInMatchZone(GameObject* obj) {
  // Triggers report nothing of an object whose colliders are off, so the match zone would
  // keep waiting for it: a slot that holds it, a slot promised to it while it flies in
  // (the release zone took its body), and the release zone's move in progress.
  const auto* collider = obj->GetComponent<tov::Collider>();
  const bool promised = !tov::Rigidbody::Of(obj) && collider && collider->enabled();
  if (MatchPointManager* m = MatchPointManager::instance.get()) {
    for (MatchPoint* slot : {m->SlotOne(), m->SlotTwo()}) {
      if (!slot) continue;
      if (slot->mpickedObject.get() == obj) slot->Clear();
      else if (promised && slot->placeReserved && !slot->mpickedObject) slot->placeReserved = false;
    }
  }
  OnReleaseObject* zone = OnReleaseObject::instance.get();
  if (zone && (promised || zone->mPicked.get() == obj)) {
    zone->flag = 0;
    if (zone->mPicked.get() == obj) zone->mPicked.reset();
  }
}

void MagnetPower::pick() {
  tov::Log::Write("aagaya");
  if (randSelectedObj1 && place) tov::Tween::MoveTo(randSelectedObj1.get(), place->position(), Linear());
  if (randSelectedObj && place1) tov::Tween::MoveTo(randSelectedObj.get(), place1->position(), Linear());
}

void MagnetPower::CloseMagnet() {
  Vec3 at = gameObject()->position();
  tov::Tween::MoveTo(gameObject(), {kGoneX, at.y, at.z}, Linear(tov::Call(this, &MagnetPower::DestroyObj)));
  if (MatchPointManager* m = MatchPointManager::instance.get()) {
    ClearSlot(m->SlotOne());
    ClearSlot(m->SlotTwo());
  }
}

void MagnetPower::DestroyObj() {
  if (particle) particle->SetActive(false);
  if (particle1) particle1->SetActive(false);
  lock->End();
  GameObject* self = gameObject();
  for (size_t i = kOwnChildren; i < self->childCount(); ++i) tov::Destroy(self->GetChild(i));
}

void MagnetPower::Reflect(tov::Reflector& r) {
  r.Field("Pick_NO_Obj", Pick_NO_Obj);
  r.Field("place", place);
  r.Field("place1", place1);
  r.Field("particle", particle);
  r.Field("particle1", particle1);
  r.Field("ObjectParent", ObjectParent);
  r.Field("randSelectedObj1", randSelectedObj1);
  r.Field("randSelectedObj", randSelectedObj);
  r.Field("numberOfMagnets_text", numberOfMagnets_text);

  r.Bind("CallMagnet", this, &MagnetPower::CallMagnet);
  r.Bind("OnClickMagnet", this, &MagnetPower::OnClickMagnet);
  r.Bind("ParticlesOn", this, &MagnetPower::ParticlesOn);
  r.Bind("On", this, &MagnetPower::On);
  r.Bind("CloseMagnet", this, &MagnetPower::CloseMagnet);
  r.Bind("DestroyObj", this, &MagnetPower::DestroyObj);
  r.Bind("PickObject", this, &MagnetPower::PickObject);
  r.Bind("pick", this, &MagnetPower::pick);
  r.Method("CollectObj", [this](const tov::Reflector::Json& args) {
    StartRoutine(CollectObj(tov::Reflector::Arg<float>(args)));
  });
  r.Bind("UseMagnet", this, &MagnetPower::UseMagnet);
  r.Bind("UpdateMagnetCount", this, &MagnetPower::UpdateMagnetCount);
}
