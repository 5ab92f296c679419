#pragma once
// Sound through SDL2_mixer: each voice gets a mixer channel of its own, each clip's samples
// are converted once to the device's format and kept while the back end lives.
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace tov {

class MixerAudioBackend : public AudioBackend {
 public:
  /// Opens the sound device; null when there is none (the caller says so once in the log).
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;

  void Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetSuspended(bool suspended) override;
  /// Computes the clips' samples now (the opening back end does it on a thread instead).
  void Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) override;

 private:
  struct Converted {
    // What the clip looked like when converted, to notice a new clip at a reused address.
    size_t sampleCount = 0;
    int sampleRate = 0;
    std::string name;
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int ChannelFor(VoiceId voice);

  int frequency_ = 0, channels_ = 0;
  uint16_t format_ = 0;
  std::map<const AudioClip*, Converted> chunks_;
  std::vector<Converted> retired_;
  std::map<VoiceId, int> channelOf_;
};

}  // namespace tov
