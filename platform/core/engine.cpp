/*
 * Drives the game frame by frame and sets the order in which component hooks run. Frame takes
 * input and posted work, moves time, runs starts and updates, then due work, and leaves destroys
 * and scene changes until after those loops. Destroy and LoadScene therefore queue requests
 * instead of acting at once. live_ is the list the loops share: components enter it when woken and
 * leave a null behind when forgotten, until Compact closes the gaps. One engine exists at a time,
 * reached through Current.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"

namespace tov {
namespace {
Engine* gCurrent = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

size_t Engine::NextModuleSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

Engine::Engine(Threads threads) : threads_(threads), persistent_(std::make_unique<Scene>(kPersistentSceneName)) {
  assert(!gCurrent && "only one engine at a time");
  gCurrent = this;
}

Engine::~Engine() {
  // Tear the scenes down with hooks while the modules still exist.
  if (active_) {
    ForEachModule([&](EngineModule& m) { m.OnSceneUnloading(); });
    while (active_->rootCount() > 0) DestroyNow(active_->GetRoot(active_->rootCount() - 1));
  }
  while (persistent_->rootCount() > 0) DestroyNow(persistent_->GetRoot(persistent_->rootCount() - 1));
  // Cleared after the objects, because their OnDestroy hooks may still have scheduled work.
  scheduler_.Clear();
  active_.reset();
  persistent_.reset();
  modules_.clear();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Frame(float realSeconds) {
  if (held()) {
    HeldFrame(realSeconds);
    return;
  }
  // 1. input snapshot and work posted from other threads
  ForEachModule([&](EngineModule& m) { m.OnFrameBegin(); });
  // Runs before time moves, so posted work still sees the previous frame's game time.
  MainThreadQueue::Drain();
  // 2. time and physics
  AdvanceTime(realSeconds);
  // 3. start and per-frame hooks
  RunStartsAndUpdates();
  // 4. delayed calls, routines, tweens
  scheduler_.RunDue(gameTime_);
  ForEachModule([&](EngineModule& m) { m.OnTimeAdvanced(deltaTime_); });
  // 5. destroys and scene load; a scene loaded here starts before its first picture, so
  // nothing is drawn with its builder's defaults
  RunDestroys();
  if (RunPendingLoad()) {
    // Only starts run here; the new scene's first Update comes in the next frame.
    RunStarts();
    RunDestroys();
  }
  // Moves entries of live_, so it has to wait until no loop is indexing the list.
  Compact();
  // 6. render
  ForEachModule([&](EngineModule& m) { m.OnRender(); });
  ++frameCount_;
  ForEachModule([&](EngineModule& m) { m.OnFrameEnd(); });
}

// Real time and the frame count go on, but game time stands still. Posted work, destroys and scene
// loads stay queued until a frame that is not held.
void Engine::HeldFrame(float realSeconds) {
  ForEachModule([&](EngineModule& m) { m.OnFrameBegin(); });
  unscaledDelta_ = realSeconds;
  deltaTime_ = 0.0f;
  realTime_ += realSeconds;
  ForEachModule([&](EngineModule& m) { m.OnHeldFrame(realSeconds); });
  ForEachModule([&](EngineModule& m) { m.OnRender(); });
  ++frameCount_;
  ForEachModule([&](EngineModule& m) { m.OnFrameEnd(); });
}

void Engine::AdvanceTime(float realSeconds) {
  unscaledDelta_ = realSeconds;
  deltaTime_ = realSeconds * timeScale_;
  realTime_ += realSeconds;
  gameTime_ += deltaTime_;
  physicsAccumulator_ += deltaTime_;
  // Runs whole steps and keeps the remainder: a frame worth two and a half steps runs two and
  // leaves half for later. The small tolerance lets a sum that rounding left just short of a step
  // still count as one.
  while (physicsAccumulator_ >= kFixedStep - 1e-7) {
    physicsAccumulator_ -= kFixedStep;
    ++physicsSteps_;
    ForEachModule([&](EngineModule& m) { m.OnPhysicsStep(kFixedStep); });
  }
}

void Engine::RunStarts() {
  // Components created by a Start hook start in the same pass.
  for (size_t i = 0; i < live_.size(); ++i) {
    // Read by index, since a hook may append to live_ and move its storage. Null marks a forgotten
    // component.
    Component* c = live_[i];
    if (c && !c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunStartsAndUpdates() {
  RunStarts();
  // Components created during Update wait for the next frame.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    // A component first enabled during this pass has not started yet, so it waits for the next
    // frame's RunStarts.
    if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

// Only notes the name; a later call before the load happens replaces it.
void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Write("scene: no scene named \"" + name + "\"");
    return;
  }
  pendingLoad_ = name;
}

// Builds and wakes the scene before returning, but leaves the Start hooks to the next frame.
void Engine::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  RunDestroys();
  RunPendingLoad();
  Compact();
}

bool Engine::RunPendingLoad() {
  if (pendingLoad_.empty()) return false;
  // Emptied before any hook runs, so a LoadScene call made while unloading or building is kept for
  // the next pass.
  std::string name = std::exchange(pendingLoad_, {});
  if (active_) {
    ForEachModule([&](EngineModule& m) { m.OnSceneUnloading(); });
    while (active_->rootCount() > 0) DestroyNow(active_->GetRoot(active_->rootCount() - 1));
    active_.reset();
  }
  BuildScene(name);
  return true;
}

void Engine::BuildScene(const std::string& name) {
  active_ = std::make_unique<Scene>(name);
  building_ = true;
  builders_.at(name)(*active_);
  building_ = false;
  // Creation hooks in build order, once everything is wired.
  std::vector<Component*> batch = std::move(awaitingWake_);
  awaitingWake_.clear();
  // An Awake hook may destroy components further down the batch; their refs then give null.
  // Components on inactive objects are skipped here and woken by OnActiveChanged.
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (auto& r : refs)
    if (Component* c = r.get(); c && !c->awoken_ && c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

// A scene owns root objects, so the whole tree above obj moves with it. Nothing happens when that
// root is not in the active scene, for instance when it was moved before.
void Engine::DontDestroyOnLoad(GameObject* obj) {
  while (obj->parent()) obj = obj->parent();
  if (obj->scene() != active_.get()) return;
  persistent_->AdoptRoot(active_->DetachRoot(obj));
}

void Engine::OnComponentAttached(Component* c) {
  if (building_) {
    awaitingWake_.push_back(c);
    return;
  }
  if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

// The flag and the list entry are set before Awake, so a hook that changes the active state cannot
// wake the component twice.
void Engine::WakeComponent(Component* c) {
  c->awoken_ = true;
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  Ref<Component> ref(c);
  c->Awake();
  // Awake may have switched the component off and on again, which already called OnEnable;
  // enableCalled_ prevents a second call.
  if (ref && c->isActiveAndEnabled() && !c->enableCalled_) EnableComponent(c);
}

// The flag changes before the hook runs, so a component that disables itself inside OnEnable still
// gets its OnDisable.
void Engine::EnableComponent(Component* c) {
  c->enableCalled_ = true;
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  c->enableCalled_ = false;
  c->OnDisable();
}

void Engine::OnActiveChanged(GameObject* obj) {
  if (building_) return;
  // Copy: hooks may add components.
  std::vector<Ref<Component>> comps;
  for (auto& c : obj->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || c->destroyed_) continue;
    // Asked again for each component, because an earlier hook may have switched the object back.
    if (obj->activeInHierarchy()) {
      if (!c->awoken_) WakeComponent(c);
      else if (c->enabled_ && !c->enableCalled_) EnableComponent(c);
    } else if (c->enableCalled_) {
      DisableComponent(c);
    }
  }
}

// Before waking, the change just stays in enabled_, which WakeComponent reads after Awake.
void Engine::OnComponentEnabledChanged(Component* c) {
  if (!c->awoken_ || c->destroyed_) return;
  if (c->isActiveAndEnabled() && !c->enableCalled_) EnableComponent(c);
  else if (!c->isActiveAndEnabled() && c->enableCalled_) DisableComponent(c);
}

GameObject* Engine::Instantiate(const GameObject* source, GameObject* parent) {
  return Instantiate(source, source->position(), source->rotation(), parent);
}

GameObject* Engine::Instantiate(const GameObject* source, Vec3 position, const Quat& rotation,
                                GameObject* parent) {
  assert(active_ && "no scene to instantiate into");
  std::unique_ptr<GameObject> clone = source->CloneTree();
  GameObject* raw = clone.get();
  // A clone with a parent joins the parent's scene, which may be the persistent one.
  Scene* target = parent ? parent->scene() : active_.get();
  clone->SetSceneRecursive(target);
  if (parent) {
    clone->parent_ = parent;
    parent->children_.push_back(std::move(clone));
  } else {
    target->AdoptRoot(std::move(clone));
  }
  raw->SetPosition(position);
  raw->SetRotation(rotation);
  raw->RefreshActive(parent ? parent->activeInHierarchy() : true);
  // Wake the copied components, depth first, in order.
  std::vector<Ref<Component>> comps;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& child : o->children_) collect(child.get());
  };
  collect(raw);
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (building_) awaitingWake_.push_back(c);
    else if (!c->awoken_ && c->gameObject()->activeInHierarchy()) WakeComponent(c);
  }
  return raw;
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0.0f) {
    Ref<GameObject> ref(obj);
    // Due calls run before RunDestroys in a frame, so the object goes in the same frame its delay
    // ends. If it is gone earlier, the ref is empty and nothing is queued.
    scheduler_.At(gameTime_ + delay, nullptr, [this, ref] {
      if (ref) pendingDestroy_.push_back(ref);
    });
    return;
  }
  obj->destroyRequested_ = true;
  pendingDestroy_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
  if (c) pendingComponentDestroy_.emplace_back(c);
}

void Engine::Invoke(Component* owner, std::function<void()> fn, float delay) {
  // A negative delay counts as 0, so the call is never due in the past.
  scheduler_.At(gameTime_ + std::max(0.0f, delay), Ref<Component>(owner), std::move(fn));
}

void Engine::SetApplicationPaused(bool paused) {
  // Disabled components are told too, but not those woken by a hook during this pass.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && !c->destroyed_) c->OnApplicationPause(paused);
}

// Several reasons can hold the engine together. Components and modules hear of it only when held()
// flips, so a second reason added during a hold calls no hooks.
void Engine::SetHeld(const std::string& reason, bool held) {
  const bool was = this->held();
  if (held) holds_.insert(reason);
  else holds_.erase(reason);
  if (was == this->held()) return;
  SetApplicationPaused(this->held());
  ForEachModule([&](EngineModule& m) { m.OnApplicationHold(this->held()); });
}

void Engine::RunDestroys() {
  // OnDestroy hooks may request more destroys: keep going until none are left.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Moved to a local list, because hooks may add requests while this one is being walked.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      GameObject* owner = c->gameObject();
      // Must come before the removal, so OnDisable and OnDestroy run while the component is still
      // on its object.
      ForgetComponent(c);
      owner->RemoveComponentNow(c);
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
  }
}

void Engine::ForgetComponent(Component* c) {
  if (c->destroyed_) return;
  Ref<Component> ref(c);
  // A component that was never woken gets neither OnDisable nor OnDestroy.
  if (c->awoken_) {
    if (c->enableCalled_) DisableComponent(c);
    c->OnDestroy();
  }
  c->destroyed_ = true;
  c->routines_.clear();
  ForEachModule([&](EngineModule& m) { m.OnComponentDestroyed(*c); });
  // The entry is nulled, not erased, since a loop may be running over live_ and erasing would
  // shift the other indexes. A component never woken has an index past any list and fails this
  // test.
  if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    ++liveNulls_;
  }
}

// Runs the hooks of parents before those of children and frees no object itself; DestroyNow does
// that afterwards.
void Engine::DestroyTree(GameObject* obj) {
  for (auto& c : obj->components()) ForgetComponent(c.get());
  for (auto& child : obj->children_) DestroyTree(child.get());
}

void Engine::DestroyNow(GameObject* obj) {
  DestroyTree(obj);
  if (GameObject* p = obj->parent()) {
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [obj](auto& c) { return c.get() == obj; });
    if (it != siblings.end()) {
      // Ownership is taken out first, so the object is freed at the end of this block, after the
      // sibling list is whole again.
      std::unique_ptr<GameObject> doomed = std::move(*it);
      siblings.erase(it);
    }
  } else if (Scene* s = obj->scene()) {
    std::unique_ptr<GameObject> doomed = s->DetachRoot(obj);
  }
}

void Engine::Compact() {
  // Waits until nulls number 64 or fill a quarter of the list: 10 in 100 are left, 25 in 100 are
  // removed.
  if (liveNulls_ < 64 && liveNulls_ * 4 < live_.size()) return;
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
  // ForgetComponent finds entries through liveIndex_, so each must match its new place.
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
  liveNulls_ = 0;
}

// Visits parents before their children, the active scene first and then the persistent one.
void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
  };
  if (active_)
    for (auto& r : active_->roots()) walk(*r);
  for (auto& r : persistent_->roots()) walk(*r);
}

}  // namespace tov
