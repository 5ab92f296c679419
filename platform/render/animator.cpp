/*
 * Plays keyframe clips on the transforms of an object and its descendants. SetTrigger only queues
 * a clip name; Advance, which the module calls for each registered animator, starts the last
 * queued clip, else the default one when nothing runs, else moves the running clip on and writes
 * the interpolated values to its targets. Live state sits in run_, where an empty clip name means
 * that nothing runs. OnEnable and OnDisable add and remove the animator from the module's list, so
 * a disabled one gets no steps.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace tov {

Vec3 AnimTrack::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns leave a time strictly inside the keys, so both neighbours exist and
  // prev->time <= time < next->time. With keys at 0, 1 and 3, time 1.5 picks 1 and 3, and f is 0.5
  // / 2 = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  float f = (time - prev->time) / (next->time - prev->time);
  return Lerp(prev->value, next->value, f);
}

float AnimClip::Length() const {
  float len = 0;
  for (const AnimTrack& t : tracks)
    if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
  return len;
}

bool Animator::AddClip(AnimClip clip) {
  std::string where = gameObject() ? " on " + gameObject()->HierarchyPath() : std::string();
  if (clip.name.empty()) {
    Log::Write("animator: refusing a clip without a name" + where);
    return false;
  }
  for (const AnimTrack& t : clip.tracks) {
    // Finds a neighbour that is not later than the key before it, so equal times are refused too:
    // 0, 1, 1 fails. Evaluate's binary search and Length's use of the last key rely on this order.
    bool ordered = std::adjacent_find(t.keys.begin(), t.keys.end(), [](const Keyframe& a, const Keyframe& b) {
                     return b.time <= a.time;
                   }) == t.keys.end();
    if (t.keys.empty() || !ordered) {
      Log::Write("animator: refusing clip \"" + clip.name + "\"" + where + ": track \"" + t.target +
                 "\" needs keys in increasing time");
      return false;
    }
  }
  std::string name = clip.name;
  clips_[name] = std::move(clip);
  return true;
}

void Animator::MapTrigger(const std::string& trigger, const std::string& clipName) { triggers_[trigger] = clipName; }

void Animator::SetDefaultClip(const std::string& clipName) {
  defaultClip_ = clipName;
  run_.defaultDone = false;
}

void Animator::SetTrigger(const std::string& name) {
  // Recorded before the lookup, so firedTriggers also lists names that have no clip.
  run_.fired.push_back(name);
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !HasClip(it->second)) {
    Log::Write("animator: no clip for trigger \"" + name + "\" on " + gameObject()->HierarchyPath());
    return;
  }
  run_.pending.push_back(it->second);
}

void Animator::Play(const std::string& clipName) {
  StartClip(clipName);
  // Looks up run_.clip, not clipName: after an unknown name StartClip has left it empty, so the
  // running clip stops and no pose is written.
  if (auto it = clips_.find(run_.clip); it != clips_.end()) Apply(it->second, 0.0f);
}

void Animator::StartClip(const std::string& clipName) {
  auto it = clips_.find(clipName);
  if (it == clips_.end()) {
    if (!clipName.empty())
      Log::Write("animator: no clip \"" + clipName + "\" on " + gameObject()->HierarchyPath());
    run_.clip.clear();
    run_.time = 0;
    return;
  }
  run_.clip = clipName;
  run_.time = 0;
  for (const AnimTrack& t : it->second.tracks)
    if (!Resolve(t.target))
      Log::Write("animator: clip \"" + clipName + "\" animates \"" + t.target + "\", which is not under " +
                 gameObject()->HierarchyPath());
}

GameObject* Animator::Resolve(const std::string& path) const {
  GameObject* obj = gameObject();
  size_t begin = 0;
  // For "Door/Left" this finds Door, then Left below it; begin then passes the end of the path and
  // stops the loop. An empty path gives the animator's own object, a missing child gives nullptr.
  while (obj && begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    obj = obj->FindChild(std::string_view(path).substr(begin, end - begin));
    begin = end + 1;
  }
  return obj;
}

void Animator::Apply(const AnimClip& clip, float time) {
  for (const AnimTrack& t : clip.tracks) {
    GameObject* target = Resolve(t.target);
    if (!target) continue;
    Vec3 v = t.Evaluate(time);
    switch (t.property) {
      case AnimProperty::LocalPosition: target->SetLocalPosition(v); break;
      case AnimProperty::LocalScale: target->SetLocalScale(v); break;
      case AnimProperty::LocalEuler: target->SetLocalEulerAngles(v); break;
    }
  }
}

void Animator::Advance(float dt) {
  if (!run_.pending.empty()) {
    // The latest trigger wins; its clip shows its first pose this step.
    std::string clip = run_.pending.back();
    run_.pending.clear();
    Play(clip);
    return;
  }
  if (run_.clip.empty()) {
    // Testing HasClip here keeps Play from logging a missing default clip at every step.
    if (run_.defaultDone || !HasClip(defaultClip_)) return;
    Play(defaultClip_);
    return;
  }
  const AnimClip& clip = clips_.at(run_.clip);
  float length = clip.Length();
  run_.time += dt;
  if (clip.loop) {
    // A clip whose last key is at 0 has no length, and fmod by zero would give NaN. With length 2,
    // time 2.2 wraps to 0.2, so the overshoot is kept.
    if (length > 0) run_.time = std::fmod(run_.time, length);
    Apply(clip, run_.time);
  } else if (run_.time >= length) {
    Apply(clip, length);
    // Hold the last pose; after a triggered clip the default one starts again next step,
    // while a default clip that does not loop stays done until the next trigger.
    run_.defaultDone = run_.clip == defaultClip_;
    run_.clip.clear();
    run_.time = 0;
  } else {
    Apply(clip, run_.time);
  }
}

void Animator::OnEnable() { Engine::Current().Module<AnimatorModule>().Register(this); }

void Animator::OnDisable() {
  if (auto* m = Engine::Current().FindModule<AnimatorModule>()) m->Unregister(this);
}

void Animator::Reflect(Reflector& r) {
  r.Field("enabled", enabled());
  r.Field("currentClip", run_.clip);
  r.Field("clipTime", run_.time);
  r.Field("firedTriggers", run_.fired);
  r.Bind("SetTrigger", this, &Animator::SetTrigger);
}

void AnimatorModule::OnTimeAdvanced(float gameDt) {
  // Nothing reached from Advance may enable or disable an animator: Register and Unregister change
  // this vector while the loop walks it.
  for (Animator* a : animators_) a->Advance(gameDt);
}

void AnimatorModule::Unregister(Animator* a) { std::erase(animators_, a); }

}  // namespace tov
