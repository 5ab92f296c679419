#pragma once
// A sound back end that opens its device on a thread of its own, so that the first picture
// does not wait for it (finding out that there is no sound card alone takes a good tenth of
// a second). Until the device is open every voice is kept as the recording back end keeps
// it, silently, with its time; once it is open, looping voices still meant to play (the
// music) start on it and the rest go on there. A device that would not open leaves the
// sounds silent, said once in the log as when one is opened in place.
//
// Prepare hands clips whose samples are computed on a thread, well before their first play.
// Only where there are threads (Threads::Own): a browser page opens its device in place.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace tov {

class OpeningAudioBackend : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;
  /// Starts `open` on a thread at once. Each thread of its own (the opening, the
  /// preparations) first calls `onThreadStart` when given (to lower its priority: they are
  /// what the first frames need least).
  explicit OpeningAudioBackend(Opener open, std::function<void()> onThreadStart = {});
  /// Waits for the opening and for every preparation.
  ~OpeningAudioBackend() override;

  void Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Advance(float realSeconds) override;
  void SetSuspended(bool suspended) override;
  void Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) override;

  /// True once the opening has finished (opened or not); the next Advance takes it over.
  bool opened() const;
  /// Waits for the opening and takes it over now (tests).
  void WaitOpened();

 private:
  struct Voice {
    std::string source;
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    float remaining = 0.0f;
  };
  void TakeOver();

  // Filled by the opening thread, under mutex_.
  mutable std::mutex mutex_;
  bool finished_ = false;
  std::unique_ptr<AudioBackend> opened_;

  std::function<void()> onThreadStart_;

  // Main thread only.
  std::unique_ptr<AudioBackend> device_;
  bool silent_ = false;  // the opening failed: voices stay kept here
  bool suspended_ = false;
  std::map<VoiceId, Voice> voices_;
  std::thread opener_;
  std::vector<std::thread> preparers_;
};

}  // namespace tov
