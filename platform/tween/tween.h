#pragma once
// Tweens of an object's world position, local position, local scale or rotation (Euler
// angles). A tween starts at once and runs on game time (it stands still at time scale 0),
// counted from the game time of its request: one asked for during a frame has not moved in
// it and ends `duration` later, to the frame. A new tween of the same kind on the same
// object replaces the running one, whose completion is then never called. Rotations turn
// each axis the shorter way.
//
//   Tween::ScaleTo(page, Vec3::One(), {.duration = 0.5f, .ease = Ease::OutCubic,
//                                      .onComplete = Call(this, &GameManager::Pause)});
#include <functional>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/game_object.h"
#include "platform/tween/ease.h"

namespace tov {

enum class TweenKind { Position, LocalPosition, LocalScale, Rotation };

/// A method to call on a component when a tween ends; skipped if the component is gone.
struct TweenCompletion {
  Ref<Component> target;
  std::function<void()> fn;
  explicit operator bool() const { return static_cast<bool>(fn); }
};

template <class C>
TweenCompletion Call(C* self, void (C::*method)()) {
  return {Ref<Component>(self), [self, method] { (self->*method)(); }};
}

struct TweenOptions {
  float duration = 1.0f;
  Ease ease = Ease::OutExpo;
  TweenCompletion onComplete{};
};

class TweenRunner : public EngineModule {
 public:
  explicit TweenRunner(Engine& engine) : engine_(engine) {}
  void Start(GameObject* obj, TweenKind kind, Vec3 to, TweenOptions options);
  void Cancel(const GameObject* obj);
  bool IsTweening(const GameObject* obj, TweenKind kind) const;
  size_t Running() const;
  /// The objects of the running tweens of `kind` (each once per tween; gone ones left out).
  std::vector<GameObject*> Targets(TweenKind kind) const;
  void OnTimeAdvanced(float gameDt) override;
  void OnSceneUnloading() override { tweens_.clear(); }

 private:
  struct Active {
    Ref<GameObject> target;
    TweenKind kind;
    Vec3 from, to;
    float duration;
    /// Game time at the request: a tween started during a frame has not run at all in it.
    double startTime;
    Ease ease;
    TweenCompletion onComplete;
    bool dead;
  };
  static Vec3 Read(const GameObject& obj, TweenKind kind);
  static void Apply(GameObject& obj, TweenKind kind, Vec3 value);
  Engine& engine_;
  std::vector<Active> tweens_;
};

/// Static requests over the current engine.
struct Tween {
  static void MoveTo(GameObject* obj, Vec3 worldTo, TweenOptions o = {}) { Run(obj, TweenKind::Position, worldTo, std::move(o)); }
  static void MoveLocalTo(GameObject* obj, Vec3 localTo, TweenOptions o = {}) { Run(obj, TweenKind::LocalPosition, localTo, std::move(o)); }
  static void ScaleTo(GameObject* obj, Vec3 scale, TweenOptions o = {}) { Run(obj, TweenKind::LocalScale, scale, std::move(o)); }
  static void RotateTo(GameObject* obj, Vec3 eulerDegrees, TweenOptions o = {}) { Run(obj, TweenKind::Rotation, eulerDegrees, std::move(o)); }
  static void Cancel(GameObject* obj);

 private:
  static void Run(GameObject* obj, TweenKind kind, Vec3 to, TweenOptions o);
};

}  // namespace tov
