/*
 * Keeps a list of running tweens and moves their objects as game time advances. A request records
 * the object's current value as its start; each time step then works out the eased value from the
 * time elapsed since the request and writes it back through the setter for that kind. Replacing,
 * cancelling or finishing a tween only flags its entry dead. The entries are erased at the end of
 * the next pass, so lookups have to skip dead ones.
 */
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

#include <algorithm>

namespace tov {

Vec3 TweenRunner::Read(const GameObject& obj, TweenKind kind) {
  switch (kind) {
    case TweenKind::Position: return obj.position();
    case TweenKind::LocalPosition: return obj.localPosition();
    case TweenKind::LocalScale: return obj.localScale();
    case TweenKind::Rotation: return obj.eulerAngles();
  }
  return {};
}

void TweenRunner::Apply(GameObject& obj, TweenKind kind, Vec3 v) {
  switch (kind) {
    case TweenKind::Position: obj.SetPosition(v); break;
    case TweenKind::LocalPosition: obj.SetLocalPosition(v); break;
    case TweenKind::LocalScale: obj.SetLocalScale(v); break;
    case TweenKind::Rotation: obj.SetEulerAngles(v); break;
  }
}

void TweenRunner::Start(GameObject* obj, TweenKind kind, Vec3 to, TweenOptions o) {
  if (!obj) return;
  for (auto& t : tweens_)
    if (!t.dead && t.kind == kind && t.target.get() == obj) t.dead = true;  // replaced
  Vec3 from = Read(*obj, kind);
  // Each axis gets an equivalent target within half a turn: from 10 to 350 the target becomes -10,
  // a turn of 20 degrees instead of 340.
  if (kind == TweenKind::Rotation)
    to = {ShortestAngleTarget(from.x, to.x), ShortestAngleTarget(from.y, to.y), ShortestAngleTarget(from.z, to.z)};
  // A negative duration becomes 0, which the next pass treats as already complete, so the object
  // lands on its target there.
  tweens_.push_back(Active{Ref<GameObject>(obj), kind, from, to, std::max(0.0f, o.duration), engine_.gameTime(), o.ease,
                           std::move(o.onComplete), false});
}

// Stops tweens of every kind on the object, leaving it where the last pass put it; their
// completions are not called.
void TweenRunner::Cancel(const GameObject* obj) {
  for (auto& t : tweens_)
    if (t.target.get() == obj) t.dead = true;
}

bool TweenRunner::IsTweening(const GameObject* obj, TweenKind kind) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Active& t) { return !t.dead && t.kind == kind && t.target.get() == obj; });
}

size_t TweenRunner::Running() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Active& t) { return !t.dead; }));
}

std::vector<GameObject*> TweenRunner::Targets(TweenKind kind) const {
  std::vector<GameObject*> out;
  for (const Active& t : tweens_)
    if (!t.dead && t.kind == kind && t.target) out.push_back(t.target.get());
  return out;
}

void TweenRunner::OnTimeAdvanced(float /*gameDt*/) {
  const double now = engine_.gameTime();
  std::vector<TweenCompletion> finished;
  // Index loop: completions run after the pass, but Apply must not see new entries anyway.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Active& t = tweens_[i];
    if (t.dead) continue;
    GameObject* obj = t.target.get();
    if (!obj) {
      t.dead = true;
      continue;
    }
    // Subtracted in double before narrowing, so small frame steps survive a large game time.
    float elapsed = static_cast<float>(now - t.startTime);
    float p = t.duration > 0.0f ? elapsed / t.duration : 1.0f;
    // With a duration of 0.5, an elapsed 0.499998 gives 0.999996 and counts as finished.
    if (p > 1.0f - 1e-5f) p = 1.0f;  // frame times summed in float fall just short
    Vec3 v{EaseValue(t.ease, t.from.x, t.to.x, p), EaseValue(t.ease, t.from.y, t.to.y, p),
           EaseValue(t.ease, t.from.z, t.to.z, p)};
    Apply(*obj, t.kind, v);
    if (p >= 1.0f) {
      t.dead = true;
      // Moved out because the entry is erased before the completions run; once collected, a Cancel
      // from an earlier completion no longer stops it.
      if (t.onComplete) finished.push_back(std::move(t.onComplete));
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Active& t) { return t.dead; }), tweens_.end());
  // Completions may start new tweens (and replace others): run them on a settled list.
  for (auto& c : finished)
    if (c.target) c.fn();
}

void Tween::Cancel(GameObject* obj) { Engine::Current().Module<TweenRunner>().Cancel(obj); }
void Tween::Run(GameObject* obj, TweenKind kind, Vec3 to, TweenOptions o) {
  Engine::Current().Module<TweenRunner>().Start(obj, kind, to, std::move(o));
}

}  // namespace tov
