#include "game/play/boosters/hint_booster.h"

#include <vector>

#include "game/frontend/shop_handler.h"
#include "game/play/boosters/booster_count.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/pickable.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

using tov::GameObject;
using tov::Vec3;

namespace {

constexpr float kChooseAfter = 0.5f;
constexpr float kFlyAfter = 0.5f;
constexpr float kFlightSeconds = 0.5f;

void TakeOutOfPlay(GameObject* obj) {
  tov::SetCollidersEnabled(obj, false);
  tov::Rigidbody::RemoveFrom(obj);
}

}  // namespace

void HintBooster::Start(GameManager& gm) { ShowCount(gm); }

void HintBooster::ShowCount(GameManager& gm) { ShowBoosterCount(numberOfHinds_text, GameData::GetHind(), gm.planeImg, gm.plusImg); }

void HintBooster::OnClickHind(GameManager& gm) {
  if (gm.LevelHeld()) return;
  if (GameData::GetHind() < 1) {
    if (ShopHandler::instance) ShopHandler::instance->OpenShopFor(ShopHandler::kHind);
    return;
  }
  if (!gm.ObjectParent || gm.ObjectParent->childCount() == 0) return;
  if (!lock->Begin()) return;
  GameData::AddHind(-1);
  LogLedger(BoosterOf(Booster::Hint).stockKey, -1, "hint used");
  spentHint = true;
  ShowCount(gm);
  gm.StartRoutine(gm.CollectObj(kChooseAfter));
  // Nothing can be picked while the hint works.
  gm.SetLevelObjectsLayer(kBlockedLayer);
}

void HintBooster::HindAddBtn(GameManager& gm) {
  if (gm.LevelHeld()) return;
  if (GameData::GetHind() != 0) {
    gm.OnClickHind();
  } else if (ShopHandler::instance) {
    ShopHandler::instance->OpenShopFor(ShopHandler::kHind);
  }
}

tov::Routine HintBooster::CollectObj(GameManager& gm, float waitTime) {
  co_await tov::Wait(waitTime);
  gm.PickObject();
}

void HintBooster::PickObject(GameManager& gm) {
  GameObject* level = gm.ObjectParent.get();
  MatchPointManager* matches = MatchPointManager::instance.get();
  MatchPoint* one = matches ? matches->SlotOne() : nullptr;
  if (!level || !one) return Cancel(gm, "no level or no match slots");

  if (!one->IsEmpty()) {
    // Slot one holds an object: bring its twin, the last object of that name in the level.
    GameObject* held = one->mpickedObject.get();
    GameObject* twin = nullptr;
    for (size_t i = 0; i < level->childCount(); ++i) {
      GameObject* child = level->GetChild(i);
      if (child != held && child->name == one->objectName && InPlay(child)) twin = child;
    }
    if (!held || !twin) return Cancel(gm, "no twin of \"" + one->objectName + "\" left in the level");
    held->SetParent(gm.gameObject(), true);
    randSelectedObj = twin;
  } else {
    // A random pair, drawn among the objects still in play (not the ones a match is taking).
    std::vector<size_t> candidates;
    for (size_t i = 0; i < level->childCount(); ++i)
      if (InPlay(level->GetChild(i))) candidates.push_back(i);
    if (candidates.empty()) return Cancel(gm, "no object left in play");
    pickRandomObj = static_cast<int>(candidates[static_cast<size_t>(tov::Random::Range(0, static_cast<int>(candidates.size())))]);
    randSelectedObj = level->GetChild(static_cast<size_t>(pickRandomObj));
    randSelectedObj->SetParent(gm.gameObject(), true);
  }
  // Every object of that name still in the level goes too: the random object's twin, or
  // (slot one held an object) the twin itself. A move lets the next child slide into the
  // freed index, which the walk then skips; with two objects per name that is never one.
  for (size_t i = 0; i < level->childCount(); ++i) {
    GameObject* child = level->GetChild(i);
    if (child->name != randSelectedObj->name) continue;
    randSelectedObj1 = child;
    child->SetParent(gm.gameObject(), true);
  }
  spentHint = false;  // used by this pair
  TakeOutOfPlay(randSelectedObj1.get());
  TakeOutOfPlay(randSelectedObj.get());
  tov::Invoke(&gm, &GameManager::pick, kFlyAfter);
}

void HintBooster::Cancel(GameManager& gm, const std::string& why) {
  if (spentHint) {
    tov::Log::Write("Hind: " + why + "; the hint is given back");
    GameData::AddHind(1);
    LogLedger(BoosterOf(Booster::Hint).stockKey, 1, "hint given back");
    spentHint = false;
    ShowCount(gm);
  } else {
    tov::Log::Write("Hind: " + why + "; nothing to bring");
  }
  gm.SetLevelObjectsLayer(kPickableLayer);
  lock->End();
}

void HintBooster::pick(GameManager& gm) {
  const tov::TweenOptions fly{.duration = kFlightSeconds, .ease = tov::Ease::InSine};
  const tov::TweenOptions turn{.duration = kFlightSeconds, .ease = tov::Ease::OutCubic};
  // When both are the twin, the second move replaces the first: it goes to slot two.
  if (randSelectedObj1 && place) {
    tov::Tween::MoveTo(randSelectedObj1.get(), place->position(), fly);
    tov::Tween::RotateTo(randSelectedObj1.get(), Vec3::Zero(), turn);
  }
  if (randSelectedObj && place1) {
    tov::TweenOptions land = fly;
    land.onComplete = tov::Call(&gm, &GameManager::RigidBody);
    tov::Tween::MoveTo(randSelectedObj.get(), place1->position(), land);
    tov::Tween::RotateTo(randSelectedObj.get(), Vec3::Zero(), turn);
  }
}

void HintBooster::RigidBody(GameManager& gm) {
  for (GameObject* obj : {randSelectedObj1.get(), randSelectedObj.get()}) {
    if (!obj) continue;
    tov::SetCollidersEnabled(obj, true);
    tov::Rigidbody::AddTo(obj);  // keeps a body it has
  }
  // The pair itself stays under the controller, out of the win count and out of reach.
  gm.SetLevelObjectsLayer(kPickableLayer);
  lock->End();
}

void HintBooster::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("place", place);
  r.Field("place1", place1);
  r.Field("randSelectedObj1", randSelectedObj1);
  r.Field("randSelectedObj", randSelectedObj);
  r.Field("numberOfHinds_text", numberOfHinds_text);
  r.Field("hindBtn", hindBtn);
  r.Field("pickRandomObj", pickRandomObj);

  r.Bind("OnClickHind", &gm, &GameManager::OnClickHind);
  r.Bind("HindAddBtn", &gm, &GameManager::HindAddBtn);
  r.Method("CollectObj", [&gm](const tov::Reflector::Json& args) {
    gm.StartRoutine(gm.CollectObj(tov::Reflector::Arg<float>(args)));
  });
  r.Bind("PickObject", &gm, &GameManager::PickObject);
  r.Bind("pick", &gm, &GameManager::pick);
  r.Bind("RigidBody", &gm, &GameManager::RigidBody);
}
