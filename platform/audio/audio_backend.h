#pragma once
// What plays the sounds. Each audio source owns one voice (its instance id); playing a voice
// that is already playing restarts it from the first sample.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tov {

using VoiceId = uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` (may be null: nothing is heard) on `voice` from its start. `sourceName` is
  /// the name of the source's object, for logs and recordings.
  virtual void Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip, float volume,
                    bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Called once per frame with the real time that passed.
  virtual void Advance(float /*realSeconds*/) {}
  /// Holds every voice where it is (the application went to the background) or lets them
  /// go on from there.
  virtual void SetSuspended(bool /*suspended*/) {}
  /// Clips likely to be played: a back end that plays samples may compute them now, away
  /// from the frames that will play them. The others ignore it.
  virtual void Prepare(std::vector<std::shared_ptr<const AudioClip>> /*clips*/) {}
};

/// The headless back end: plays nothing, keeps a record of what was played, and tracks each
/// voice's play time so `isPlaying` ends when a clip would have.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Played {
    std::string source;
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
  };

  void Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip, float volume,
            bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Advance(float realSeconds) override;
  void SetSuspended(bool suspended) override { suspended_ = suspended; }
  bool suspended() const { return suspended_; }

  /// Every play request in order.
  const std::vector<Played>& played() const { return played_; }
  /// The source names of every play request in order ("ErrorSound", "CoinSound", ...).
  std::vector<std::string> PlayedSources() const;
  void ClearRecord() { played_.clear(); }

 private:
  struct Voice {
    float remaining = 0.0f;
    bool loop = false;
  };
  std::vector<Played> played_;
  std::map<VoiceId, Voice> voices_;
  bool suspended_ = false;
};

}  // namespace tov
