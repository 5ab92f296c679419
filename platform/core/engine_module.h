#pragma once
// The base of the engine's modules, apart from engine.h: a module's header needs only this,
// and so do the many files that include a module's header without using the engine.
namespace tov {

class Component;
class Engine;

/// A facility the frame calls at fixed points. Modules run in the order they were added.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnFrameBegin() {}
  virtual void OnPhysicsStep(float /*dt*/) {}
  virtual void OnTimeAdvanced(float /*gameDt*/) {}
  virtual void OnRender() {}
  /// Called for every component just before it is deleted.
  virtual void OnComponentDestroyed(Component&) {}
  /// The scene is about to be torn down for a load.
  virtual void OnSceneUnloading() {}
  /// The application was held (true) or resumed (false); see Engine::SetHeld.
  virtual void OnApplicationHold(bool /*held*/) {}
  /// Every held frame, after the input snapshot, with the real time that passed.
  virtual void OnHeldFrame(float /*realSeconds*/) {}
  /// Last thing of every frame, held or not.
  virtual void OnFrameEnd() {}
};

}  // namespace tov
