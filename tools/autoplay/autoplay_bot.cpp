#include "tools/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "game/play/pickable.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_module.h"

using tov::GameObject;
using tov::Vec2;
using tov::Vec3;

namespace {

// World offsets tried around an object's centre when its middle is covered.
constexpr float kProbe = 0.18f;
// How far out toward its hull's corners a toy is pressed when its middle is covered.
constexpr float kHullProbe = 0.6f;
// Pixels kept clear of the screen edges and of the picker's clamp lines.
constexpr float kEdge = 8.0f;
// Real seconds between two clicks on the result screens.
constexpr double kClickGap = 0.35;
// Game seconds between dropping an object aside and choosing again, so that the heap can react to
// the drop first.
constexpr float kAsideWait = 0.25f;
// A dropped cover must not land this close to the object it uncovered.
constexpr float kKeepClear = 1.5f;
// Pop-ups count as open once their opening tween is (nearly) done.
constexpr float kOpenScale = 0.999f;

// Only the x scale is read, so a pop-up at 0.98 is still opening. A null reference counts as
// closed.
bool IsOpen(const tov::Ref<GameObject>& popup) {
  return popup && popup->activeInHierarchy() && popup->localScale().x >= kOpenScale;
}

// The live button under `root` whose click runs `label` (a component's method).
tov::Button* FindButton(GameObject* root, const std::string& label) {
  // An inactive object hides everything below it, so the search does not descend into it.
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (auto* b = root->GetComponent<tov::Button>()) {
    auto labels = b->onClick.labels();
    // A button with the right label that cannot be pressed does not end the search; the objects
    // below it are tried next.
    if (b->IsInteractable() && std::find(labels.begin(), labels.end(), label) != labels.end()) return b;
  }
  for (size_t i = 0; i < root->childCount(); ++i)
    if (tov::Button* b = FindButton(root->GetChild(i), label)) return b;
  return nullptr;
}

}  // namespace

const char* AutoplayResultName(AutoplayResult result) {
  switch (result) {
    case AutoplayResult::NoLevel: return "none";
    case AutoplayResult::Playing: return "playing";
    case AutoplayResult::Won: return "win";
    case AutoplayResult::Lost: return "lose";
  }
  return "none";
}

AutoplayBot::AutoplayBot(tov::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(options), paceRandom_(options.humanPace ? options.humanPace->seed : 1) {
  if (options_.dragFrames < 1) options_.dragFrames = 1;
}

// --- observing the level ---

void AutoplayBot::Observe() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) {
    result_ = AutoplayResult::NoLevel;
    return;
  }
  // A retry and a next level both show up as another GameManager. The counters must be reset
  // before the match count below uses them.
  if (gm != level_.get()) StartLevel(gm);
  // Objects leave in pairs: 40 at the start and 34 now make (40 - 34) / 2 = 3 matches. With 35
  // left the division still gives 2, so half a pair is not counted. The maximum keeps the count
  // from falling if an object comes back into play.
  matches_ = std::max(matches_, (startCount_ - InPlayCount()) / 2);
  if (gm->levelCompleteFg == 0) {
    result_ = AutoplayResult::Playing;
  } else {
    // The flag says only that the level is over; whether anything is left in the heap tells a loss
    // from a win.
    bool empty = !gm->matchObjects || gm->matchObjects->childCount() == 0;
    result_ = empty ? AutoplayResult::Won : AutoplayResult::Lost;
  }
}

void AutoplayBot::StartLevel(GameManager* gm) {
  level_ = gm;
  ++levelsStarted_;
  levelStart_ = engine_.gameTime();
  matches_ = 0;
  startCount_ = InPlayCount();
  magnetTried_ = freezeTried_ = continueTried_ = false;
  hintAtMatches_ = 0;
  continues_ = 0;
  picks_ = misses_ = 0;
  carried_.reset();
  ReleasePointer();
  phase_ = Phase::Settle;
}

int AutoplayBot::InPlayCount() const {
  GameManager* gm = level_.get();
  if (!gm || !gm->matchObjects) return 0;
  int n = 0;
  for (size_t i = 0; i < gm->matchObjects->childCount(); ++i) n += InPlay(gm->matchObjects->GetChild(i)) ? 1 : 0;
  return n;
}

// Does nothing unless the bot itself holds the pointer down. It leaves phase_ alone, so a caller
// that goes on playing sets the next phase itself.
void AutoplayBot::ReleasePointer() {
  if (!pointerDown_) return;
  tov::Input& input = engine_.Module<tov::Input>();
  input.InjectUp();
  pointerDown_ = false;
}

// --- one frame ---

void AutoplayBot::BeforeFrame() {
  Observe();
  if (result_ == AutoplayResult::NoLevel) return;
  if (result_ == AutoplayResult::Playing) {
    // A continue brings a lost level back into play, and this lets the next loss try another one,
    // up to the limit that continues_ counts towards.
    continueTried_ = false;
    Play();
    return;
  }
  // The level ended during a carry or a wait, so the object is let go. A click under way is
  // spared, because Navigate still has to send its release.
  if (phase_ != Phase::ClickDown && phase_ != Phase::ClickUp) {
    ReleasePointer();
    phase_ = Phase::Choose;
  }
  Navigate();
}

void AutoplayBot::Play() {
  tov::Input& input = engine_.Module<tov::Input>();
  switch (phase_) {
    case Phase::Settle:
      if (engine_.gameTime() - levelStart_ >= options_.settleSeconds) Choose();
      return;
    case Phase::Choose: Choose(); return;
    case Phase::Press: AfterPress(); return;
    case Phase::Drag: {
      if (float t = DragProgress(); t <= 1) {
        Vec2 p = from_ + (to_ - from_) * t;
        input.InjectMove(p.x, p.y);
        return;
      }
      input.InjectUp(to_.x, to_.y);
      pointerDown_ = false;
      waitSince_ = engine_.gameTime();
      phase_ = purpose_ == Purpose::ToZone ? Phase::WaitSlot : Phase::WaitAside;
      return;
    }
    case Phase::WaitSlot: {
      MatchPointManager* m = MatchPointManager::instance.get();
      MatchPoint* one = m ? m->SlotOne() : nullptr;
      MatchPoint* two = m ? m->SlotTwo() : nullptr;
      bool seated = one && two && carried_ && (one->mpickedObject == carried_ || two->mpickedObject == carried_);
      if (seated || !carried_ || engine_.gameTime() - waitSince_ > options_.slotTimeout) Choose();
      return;
    }
    case Phase::WaitAside:
      if (engine_.gameTime() - waitSince_ > kAsideWait) Choose();
      return;
    case Phase::ClickDown:
      input.InjectUp(clickAt_.x, clickAt_.y);
      pointerDown_ = false;
      phase_ = Phase::ClickUp;
      return;
    case Phase::ClickUp: phase_ = Phase::Choose; return;
  }
}

// --- choosing what to carry ---

void AutoplayBot::Choose() {
  phase_ = Phase::Choose;
  MatchPointManager* m = MatchPointManager::instance.get();
  MatchPoint* one = m ? m->SlotOne() : nullptr;
  MatchPoint* two = m ? m->SlotTwo() : nullptr;
  GameManager* gm = level_.get();
  if (!one || !two || !gm || !gm->matchObjects || !ObjectPicker::instance || !OnReleaseObject::instance) return;

  auto inSlot = [&](const GameObject* o) { return one->mpickedObject == o || two->mpickedObject == o; };
  // Something that rolled into a slot by itself blocks the pairing: take it out again.
  for (MatchPoint* slot : {one, two}) {
    GameObject* stray = slot->mpickedObject.get();
    if (stray && !slot->placeReserved && InPlay(stray)) {
      if (auto p = Reach(stray)) Carry(stray, *p, AsidePoint(stray, nullptr), Purpose::Aside);
      return;
    }
  }
  if (two->placeReserved || !two->IsEmpty()) return;  // a match is on its way
  if (one->placeReserved && one->IsEmpty()) return;   // slot one's object is flying in
  if (CloseShop() || BoosterTurn()) return;

  // Candidates by name, in the level's child order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<GameObject*>> byName;
  for (size_t i = 0; i < gm->matchObjects->childCount(); ++i) {
    GameObject* o = gm->matchObjects->GetChild(i);
    if (!InPlay(o) || inSlot(o) || !tov::Rigidbody::Of(o)) continue;
    auto& group = byName[o->name];
    if (group.empty()) order.push_back(o->name);
    group.push_back(o);
  }

  auto goFor = [&](GameObject* target) {
    if (auto p = Reach(target)) {
      if (!Miss(target, *p)) Carry(target, *p, ZonePoint(), Purpose::ToZone);
      return true;
    }
    GameObject* cover = CoverOf(target);
    if (cover && InPlay(cover) && !inSlot(cover)) {
      if (auto p = Reach(cover)) {
        Carry(cover, *p, AsidePoint(cover, target), Purpose::Aside);
        return true;
      }
    }
    return false;
  };

  if (!one->IsEmpty()) {
    auto twins = byName.find(one->objectName);
    if (twins == byName.end()) return;  // no twin left in play: nothing a finger can do
    for (GameObject* t : twins->second)
      if (Reach(t)) return (void)goFor(t);
    goFor(twins->second.front());
    return;
  }

  // Slot one is free: the first pair with both objects in reach, else one in reach, else
  // uncover the first pair's object.
  GameObject* fallback = nullptr;
  for (int wanted = 2; wanted >= 1; --wanted) {
    for (const std::string& name : order) {
      const auto& group = byName[name];
      if (group.size() < 2) continue;
      if (!fallback) fallback = group.front();
      int reachable = 0;
      GameObject* first = nullptr;
      for (GameObject* o : group)
        if (Reach(o)) {
          ++reachable;
          if (!first) first = o;
        }
      if (reachable >= wanted) return (void)goFor(first);
    }
  }
  if (fallback) goFor(fallback);
}

void AutoplayBot::Carry(GameObject* obj, Vec2 from, Vec2 to, Purpose purpose) {
  tov::Input& input = engine_.Module<tov::Input>();
  input.InjectDown(from.x, from.y);
  pointerDown_ = true;
  carried_ = obj;
  from_ = from;
  to_ = to;
  purpose_ = purpose;
  dragStep_ = 0;
  pressedAt_ = engine_.frameCount();
  pressTime_ = engine_.gameTime();
  if (const auto& pace = options_.humanPace) {
    dragSeconds_ = std::max(0.1f, pace->pickSeconds + pace->pickSpread * (2 * paceRandom_.Unit() - 1));
    ++picks_;
  }
  phase_ = Phase::Press;
}

float AutoplayBot::DragProgress() {
  if (!options_.humanPace) return static_cast<float>(++dragStep_) / static_cast<float>(options_.dragFrames);
  // The finger reaches the drop point in the frame the pick's time is up, and lets go in the next.
  if (dragStep_ > 0) return 2;
  float t = static_cast<float>((engine_.gameTime() - pressTime_) / dragSeconds_);
  if (t >= 1) dragStep_ = 1;
  return std::min(t, 1.0f);
}

bool AutoplayBot::Miss(GameObject* target, Vec2 from) {
  const auto& pace = options_.humanPace;
  if (!pace || paceRandom_.Unit() >= pace->missChance) return false;
  ++misses_;
  MatchPoint* one = MatchPointManager::instance ? MatchPointManager::instance->SlotOne() : nullptr;
  GameManager* gm = level_.get();
  if (one && !one->IsEmpty() && gm && gm->matchObjects) {
    // The finger lands on a neighbour of the twin: it goes to the tray, which pushes it back.
    std::vector<std::pair<float, GameObject*>> near;
    tov::Camera* cam = tov::Camera::main();
    for (size_t i = 0; cam && i < gm->matchObjects->childCount(); ++i) {
      GameObject* o = gm->matchObjects->GetChild(i);
      if (!InPlay(o) || o->name == target->name || one->mpickedObject == o || !tov::Rigidbody::Of(o)) continue;
      Vec3 s = cam->WorldToScreenPoint(o->position());
      near.emplace_back(std::hypot(s.x - from.x, s.y - from.y), o);
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < near.size() && i < 4; ++i)
      if (auto p = Reach(near[i].second)) {
        Carry(near[i].second, *p, ZonePoint(), Purpose::Miss);
        return true;
      }
  }
  // Let go short of the tray: the toy falls back onto the heap.
  Carry(target, from, AsidePoint(target, nullptr), Purpose::Miss);
  return true;
}

void AutoplayBot::AfterPress() {
  ObjectPicker* picker = ObjectPicker::instance.get();
  GameObject* held = picker && picker->pickAble ? picker->heldObject() : nullptr;
  // A bot that runs as a component may see this frame before the picker has handled the
  // press in it: give the press one more frame.
  if (!held && engine_.frameCount() < pressedAt_ + 2) return;
  if (!held) {
    // The heap moved under the finger: let go and look again.
    ReleasePointer();
    phase_ = Phase::Choose;
    return;
  }
  if (held != carried_.get()) {
    // Another object came up: put it aside rather than drop a wrong one into the zone.
    carried_ = held;
    purpose_ = Purpose::Aside;
    to_ = AsidePoint(held, nullptr);
  }
  phase_ = Phase::Drag;
  // The phase is now Drag, so this makes the first move in the same frame and cannot come back
  // here.
  Play();
}

// --- where to press and where to let go ---

std::optional<Vec2> AutoplayBot::Reach(GameObject* obj) const {
  tov::Camera* cam = tov::Camera::main();
  ObjectPicker* picker = ObjectPicker::instance.get();
  if (!cam || !picker || !obj) return std::nullopt;
  tov::Input& input = engine_.Module<tov::Input>();
  tov::UiModule& ui = engine_.Module<tov::UiModule>();
  const float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
  const Vec3 c = obj->position();
  std::vector<Vec3> probes{c, c + Vec3{kProbe, 0, 0}, c - Vec3{kProbe, 0, 0}, c + Vec3{0, 0, kProbe}, c - Vec3{0, 0, kProbe}};
  // A thin toy (a carrot, a pencil) may show none of those: then points inside its outline,
  // part of the way from its middle to its hull's corners, as a finger aims at what shows.
  if (const auto* hull = obj->GetComponent<tov::ConvexHullCollider>()) {
    const tov::Mat4 toWorld = obj->LocalToWorld();
    for (Vec3 corner : hull->points()) probes.push_back(toWorld.TransformPoint(corner * kHullProbe));
  }
  for (const Vec3& at : probes) {
    Vec3 s = cam->WorldToScreenPoint(at);
    if (s.z <= 0 || s.x < kEdge || s.y < kEdge || s.x > w - kEdge || s.y > h - kEdge) continue;
    Vec2 p{s.x, s.y};
    if (ui.HitTest(p)) continue;  // the interface takes a press there (a button, a cover)
    tov::Ray ray = cam->ScreenPointToRay(s);
    tov::RaycastHit hit;
    if (tov::Physics::Raycast(ray.origin, ray.direction, hit, ObjectPicker::kRayLength, picker->IgnoreMe) &&
        hit.gameObject.get() == obj)
      return p;
  }
  return std::nullopt;
}

// Looks through the centre only. Null means that the ray met nothing or met the object itself,
// which happens when Reach failed for another reason, such as a button over that point.
GameObject* AutoplayBot::CoverOf(GameObject* obj) const {
  tov::Camera* cam = tov::Camera::main();
  ObjectPicker* picker = ObjectPicker::instance.get();
  if (!cam || !picker) return nullptr;
  tov::Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(obj->position()));
  tov::RaycastHit hit;
  if (!tov::Physics::Raycast(ray.origin, ray.direction, hit, ObjectPicker::kRayLength, picker->IgnoreMe)) return nullptr;
  GameObject* cover = hit.gameObject.get();
  return cover == obj ? nullptr : cover;
}

Vec2 AutoplayBot::HoldPoint(Vec3 world) const {
  tov::Camera* cam = tov::Camera::main();
  tov::Input& input = engine_.Module<tov::Input>();
  // The clamps below need ordered bounds, so the screen must be taller than the two picker margins
  // plus 16 pixels. On a screen 1080 wide, x stays between 8 and 1072.
  Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3{};
  const float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
  // The picker never carries an object below or above its clamp lines.
  float y = std::clamp(s.y, ObjectPicker::kBottomMargin + kEdge, h - ObjectPicker::kTopMargin - kEdge);
  return {std::clamp(s.x, kEdge, w - kEdge), y};
}

Vec2 AutoplayBot::ZonePoint() const {
  tov::Camera* cam = tov::Camera::main();
  Vec3 zone = OnReleaseObject::instance->gameObject()->position();
  // A held object hangs `distance` below the camera. The zone's centre is projected at that
  // height, because under perspective its own height would give another screen point. Choose has
  // checked that both instances exist.
  float holdY = cam ? cam->gameObject()->position().y - ObjectPicker::instance->distance : zone.y;
  return HoldPoint({zone.x, holdY, zone.z});
}

// The free spot of the heap area farthest from every object, away from `keepClear`.
Vec2 AutoplayBot::AsidePoint(const GameObject* moving, const GameObject* keepClear) const {
  ObjectPicker* picker = ObjectPicker::instance.get();
  GameManager* gm = level_.get();
  tov::Camera* cam = tov::Camera::main();
  const float zoneZ = OnReleaseObject::instance->gameObject()->position().z;
  // With a width of 6 this is 2.2, so the five columns run from -2.2 to 2.2 in steps of 1.1. The
  // lower bound keeps a narrow field from turning the grid inside out.
  const float halfW = std::max(picker->width * 0.5f - 0.8f, 0.5f);
  // The rows begin 2.2 beyond the zone's centre, to keep dropped covers away from it. With the
  // zone at -4 and a height of 12 they run from -1.8 to 3.8.
  const float low = zoneZ + 2.2f, high = std::max(picker->height * 0.5f - 2.2f, low + 0.5f);
  constexpr int kCols = 5, kRows = 6;
  // The middle of the area stays the answer if keepClear rules out every spot.
  Vec3 best{0, 0, (low + high) * 0.5f};
  float bestScore = -1;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      Vec3 at{-halfW + 2 * halfW * static_cast<float>(c) / (kCols - 1), 0,
              low + (high - low) * static_cast<float>(r) / (kRows - 1)};
      if (keepClear && std::hypot(at.x - keepClear->position().x, at.z - keepClear->position().z) < kKeepClear) continue;
      float nearest = std::numeric_limits<float>::max();
      for (size_t i = 0; gm && gm->matchObjects && i < gm->matchObjects->childCount(); ++i) {
        const GameObject* o = gm->matchObjects->GetChild(i);
        // The moving object leaves its present place, so that place does not count as taken.
        if (o == moving || !InPlay(o)) continue;
        nearest = std::min(nearest, std::hypot(at.x - o->position().x, at.z - o->position().z));
      }
      // Ties keep the earlier spot. With no other object in play each spot scores the float
      // maximum, and the first allowed one is taken.
      if (nearest > bestScore) {
        bestScore = nearest;
        best = at;
      }
    }
  best.y = cam ? cam->gameObject()->position().y - picker->distance : 0;
  return HoldPoint(best);
}

// --- after the level ---

void AutoplayBot::Navigate() {
  tov::Input& input = engine_.Module<tov::Input>();
  if (phase_ == Phase::ClickDown) {
    input.InjectUp(clickAt_.x, clickAt_.y);
    pointerDown_ = false;
    phase_ = Phase::ClickUp;
    return;
  }
  phase_ = Phase::Choose;
  if (engine_.realTime() - lastClick_ < kClickGap) return;
  GameManager* gm = level_.get();
  if (!gm || CloseShop()) return;
  if (result_ == AutoplayResult::Won && options_.clickNextAfterWin) {
    if (gm->wonPage.levelCompletePage && gm->wonPage.levelCompletePage->activeInHierarchy())
      Click(gm->wonPage.levelCompletePage.get(), "GameManager.OnClickNext");
    else if (IsOpen(gm->multiplier.RewardVideoPopup))
      Click(gm->multiplier.RewardVideoPopup.get(), "GameManager.CloseRewardVideoPopUp");
  } else if (result_ == AutoplayResult::Lost && options_.retryAfterLoss) {
    if (gm->lostPage.levelFailPage && gm->lostPage.levelFailPage->activeInHierarchy()) {
      Click(gm->lostPage.levelFailPage.get(), "GameManager.Retry");
    } else if (IsOpen(gm->lostPage.levelLoosePop) && TryContinue()) {
      return;
    } else if (IsOpen(gm->lostPage.levelLoosePop)) {
      // Close once, let the last warning slide in, close again.
      auto& tweens = engine_.Module<tov::TweenRunner>();
      bool sliding = gm->lostPage.lastWarningPop && tweens.IsTweening(gm->lostPage.lastWarningPop.get(), tov::TweenKind::LocalPosition);
      if (!sliding) Click(gm->lostPage.levelLoosePop.get(), "GameManager.LevelLoosePopClose");
    }
  }
}

// Only presses; Play or Navigate sends the release next frame at clickAt_. On false nothing was
// pressed and the phase is unchanged.
bool AutoplayBot::Click(GameObject* root, const std::string& label) {
  tov::Button* button = FindButton(root, label);
  if (!button) return false;
  tov::UiModule& ui = engine_.Module<tov::UiModule>();
  auto rect = ui.ScreenRect(button->gameObject());
  if (!rect) return false;
  Vec2 at = rect->center();
  if (ui.ButtonAt(at) != button) return false;  // covered, or still sliding in
  engine_.Module<tov::Input>().InjectDown(at.x, at.y);
  pointerDown_ = true;
  clickAt_ = at;
  // The pauses in Navigate and BoosterTurn both count from this moment.
  lastClick_ = engine_.realTime();
  phase_ = Phase::ClickDown;
  return true;
}
