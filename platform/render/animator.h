#pragma once
// Keyframe animation of local transforms, played by named triggers.
//
// A clip is a set of tracks; a track moves one property (local position, local scale or
// local Euler angles) of the animator's object or of a descendant named by a path
// ("Door/Left"), through keyframes interpolated linearly. A trigger name maps to a clip,
// which then plays from its start; when a clip that does not loop ends, it holds its last
// pose and the default clip (if any) starts again. The default clip plays whenever no
// triggered clip runs — a looping one keeps a pointer sweeping along a bar.
//
// Animators run on game time (step 4 of the frame). A disabled animator (or one on an
// inactive object) freezes where it is and carries on from there when enabled again;
// triggers fired meanwhile wait for it.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_module.h"

namespace tov {

enum class AnimProperty { LocalPosition, LocalScale, LocalEuler };

struct Keyframe {
  float time = 0;
  Vec3 value;
};

struct AnimTrack {
  /// Path of the animated object below the animator's object; empty for the object itself.
  std::string target;
  AnimProperty property = AnimProperty::LocalPosition;
  /// At least one, in strictly increasing time.
  std::vector<Keyframe> keys;
  /// Linear between keys; held before the first and after the last.
  Vec3 Evaluate(float time) const;
};

struct AnimClip {
  std::string name;
  std::vector<AnimTrack> tracks;
  bool loop = false;
  /// Time of the last key of the longest track.
  float Length() const;
};

class Animator : public Component {
  TOV_COMPONENT(Animator)

 public:
  /// Adds (or replaces) a clip under its name. A clip without a name, or with a track
  /// that has no keys or keys out of order, is refused with a log line.
  bool AddClip(AnimClip clip);
  /// Firing `trigger` plays `clipName`.
  void MapTrigger(const std::string& trigger, const std::string& clipName);
  /// The clip played while no triggered clip runs; empty for none.
  void SetDefaultClip(const std::string& clipName);

  /// Plays the clip mapped to `name` at the next animator step (an unmapped name is only
  /// logged). Every fired trigger is recorded.
  void SetTrigger(const std::string& name);
  /// Starts a clip from its start at once, applying its first pose.
  void Play(const std::string& clipName);

  /// The running clip's name; empty when none runs.
  const std::string& currentClip() const { return run_.clip; }
  float clipTime() const { return run_.time; }
  bool HasClip(const std::string& clipName) const { return clips_.count(clipName) > 0; }
  const std::vector<std::string>& firedTriggers() const { return run_.fired; }

  /// Advances by `dt` seconds of game time (the AnimatorModule calls this while enabled).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void StartClip(const std::string& clipName);
  void Apply(const AnimClip& clip, float time);
  GameObject* Resolve(const std::string& path) const;

  std::map<std::string, AnimClip> clips_;
  std::map<std::string, std::string> triggers_;
  std::string defaultClip_;
  // Live state; a cloned animator starts fresh with the same clips.
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) = delete;
    std::string clip;
    float time = 0;
    bool defaultDone = false;
    std::vector<std::string> pending;
    std::vector<std::string> fired;
  };
  Run run_;
};

/// Advances every enabled animator on game time.
class AnimatorModule : public EngineModule {
 public:
  explicit AnimatorModule(Engine&) {}
  void OnTimeAdvanced(float gameDt) override;
  void Register(Animator* a) { animators_.push_back(a); }
  void Unregister(Animator* a);

 private:
  std::vector<Animator*> animators_;
};

}  // namespace tov
