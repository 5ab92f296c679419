#pragma once
// The engine: owns the scenes, time, the scheduler and the modules (physics, tweens,
// input, UI, audio, rendering), and runs one frame in this fixed order:
//   1. input snapshot (and the main-thread queue is drained);
//   2. game time advances by real × timeScale; one physics step per whole 0.02 s of game
//      time accumulated, each followed by its trigger reports;
//   3. start hooks of components not yet started, then every active component's Update
//      (also while the time scale is 0);
//   4. due delayed calls, due routine steps, then tweens (all on game time);
//   5. destroys, then a pending scene load and the start hooks of the scene it built, so
//      its first picture never shows the builder's defaults;
//   6. render, then the modules' end-of-frame hooks.
// Tests rely on this order.
//
// While the application is held (SetHeld: a background window, a full-screen ad) a frame
// is a held frame instead: the input snapshot and the interface's clicks, the modules'
// held-frame hooks, render and the end-of-frame hooks. No game time passes and nothing of
// the game runs: no physics, no start or per-frame hooks, no delayed calls, routines or
// tweens, and the main-thread queue waits, as a phone's app waits behind a full-screen ad.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/threads.h"

namespace tov {

class Component;

class Engine {
 public:
  explicit Engine(Threads threads = Threads::Own);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this thread's game; exactly one exists at a time.
  static Engine& Current();
  static bool HasCurrent();

  /// Runs one frame of `realSeconds`.
  void Frame(float realSeconds);
  /// Whether this engine's services start threads of their own (threads.h).
  Threads threads() const { return threads_; }

  // --- time ---
  static constexpr float kFixedStep = 0.02f;
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  double gameTime() const { return gameTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double realTime() const { return realTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsSteps() const { return physicsSteps_; }

  // --- scenes ---
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  /// Loads at the end of this frame (step 5), starting the new scene before it is drawn.
  void LoadScene(const std::string& name);
  /// Loads now, between frames (hosts and tests); the next frame starts it (step 3).
  void LoadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_.get(); }
  /// Objects kept across loads live in this scene.
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* root);

  // --- objects ---
  /// Clones a template (or any object) into the active scene, at a world pose.
  GameObject* Instantiate(const GameObject* source, Vec3 position, const Quat& rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject* source, GameObject* parent = nullptr);
  /// Takes effect at the end of the frame (step 5), after `delay` seconds of game time.
  void Destroy(GameObject* obj, float delay = 0.0f);
  void Destroy(Component* c);

  // --- scheduling ---
  Scheduler& scheduler() { return scheduler_; }
  void Invoke(Component* owner, std::function<void()> fn, float delay);

  // --- application state ---
  /// Calls every live component's OnApplicationPause.
  void SetApplicationPaused(bool paused);
  /// Holds the application for `reason` (or lets that reason go). The first reason pauses
  /// it: components get OnApplicationPause(true), modules OnApplicationHold(true) (the sound
  /// waits); the last one gone resumes it. While held, Frame runs held frames.
  void SetHeld(const std::string& reason, bool held);
  /// The reason for an application in the background (the window lost its focus).
  static constexpr const char* kBackgroundHold = "background";
  bool held() const { return !holds_.empty(); }
  bool heldFor(const std::string& reason) const { return holds_.count(reason) > 0; }

  // --- modules ---
  template <class M>
  M* FindModule() const {
    const size_t slot = ModuleSlot<M>();
    return slot < moduleSlots_.size() ? static_cast<M*>(moduleSlots_[slot]) : nullptr;
  }
  /// The module of type M, created on first use (also from inside a module's hook: the
  /// walk of that hook reaches the new module last).
  template <class M>
  M& Module() {
    if (M* m = FindModule<M>()) return *m;
    auto owned = std::make_unique<M>(*this);
    M* raw = owned.get();
    const size_t slot = ModuleSlot<M>();
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = raw;
    modules_.push_back(std::move(owned));
    return *raw;
  }

  // --- engine internals used by GameObject / Component ---
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* obj);
  void OnComponentEnabledChanged(Component* c);
  /// Every live component, in creation order (entries may be null between compactions).
  const std::vector<Component*>& liveComponents() const { return live_; }
  /// Walks every object of the active and persistent scenes, depth first.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

 private:
  /// A small number per module type, the same in every engine: modules are looked up every
  /// frame, and a map keyed by type compares type names as strings.
  template <class M>
  static size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
  }
  static size_t NextModuleSlot();
  /// Calls `hook` on every module by index, so a module created meanwhile (Module<M> from
  /// inside a hook) neither invalidates the walk nor is skipped.
  template <class Hook>
  void ForEachModule(Hook hook) {
    for (size_t i = 0; i < modules_.size(); ++i) hook(*modules_[i]);
  }
  void AdvanceTime(float realSeconds);
  void HeldFrame(float realSeconds);
  void RunStarts();
  void RunStartsAndUpdates();
  void RunDestroys();
  /// Whether a scene was loaded.
  bool RunPendingLoad();
  void BuildScene(const std::string& name);
  void WakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void DestroyTree(GameObject* obj);
  void DestroyNow(GameObject* obj);
  void ForgetComponent(Component* c);
  void Compact();

  float timeScale_ = 1.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double physicsAccumulator_ = 0.0;
  uint64_t frameCount_ = 0;
  uint64_t physicsSteps_ = 0;

  const Threads threads_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  bool building_ = false;
  std::vector<Component*> awaitingWake_;

  std::vector<Component*> live_;
  size_t liveNulls_ = 0;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  Scheduler scheduler_;

  std::set<std::string> holds_;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleSlots_;
};

/// Runs a member of a component once after `seconds` of game time; dropped if the
/// component is destroyed first.
template <class C>
void Invoke(C* self, void (C::*method)(), float seconds) {
  Engine::Current().Invoke(self, [self, method] { (self->*method)(); }, seconds);
}

/// Unity-style static facades over the current engine, for game code.
struct Time {
  static float deltaTime() { return Engine::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static double time() { return Engine::Current().gameTime(); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static uint64_t frameCount() { return Engine::Current().frameCount(); }
};

struct SceneManager {
  static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
  static std::string ActiveSceneName() {
    Scene* s = Engine::Current().activeScene();
    return s ? s->name() : std::string();
  }
};

inline void Destroy(GameObject* obj, float delay = 0.0f) { Engine::Current().Destroy(obj, delay); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline GameObject* Instantiate(const GameObject* source, Vec3 position, const Quat& rotation) {
  return Engine::Current().Instantiate(source, position, rotation);
}
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Current().DontDestroyOnLoad(obj); }

}  // namespace tov
