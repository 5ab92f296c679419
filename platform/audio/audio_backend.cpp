/*
 * Builds clips whose samples can be computed late, and keeps time for voices without making a
 * sound. FromSamples goes through Later, so both kinds get their samples from the same guarded
 * call in samples(). The recording back end appends each play request to a list, and Advance
 * counts its voices down so that IsPlaying turns false once a clip's length has passed.
 */
#include "platform/audio/audio_backend.h"

#include <algorithm>

namespace tov {

std::shared_ptr<AudioClip> AudioClip::Named(std::string name, float duration) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->duration = std::max(0.0f, duration);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
  // Read before the move below, which takes the samples out of the vector.
  const size_t count = samples.size();
  return Later(std::move(name), count, sampleRate, [s = std::move(samples)]() mutable { return std::move(s); });
}

std::shared_ptr<AudioClip> AudioClip::Later(std::string name, size_t sampleCount, int sampleRate,
                                            std::function<std::vector<float>()> make) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = std::max(0, sampleRate);
  // 22050 samples at 44100 Hz give 0.5 s. A rate of zero or less was clamped to 0 and gives length
  // 0, not a division by zero.
  clip->duration = clip->sampleRate > 0 ? static_cast<float>(sampleCount) / static_cast<float>(clip->sampleRate) : 0.0f;
  clip->sampleCount_ = sampleCount;
  clip->make_ = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    samples_.resize(sampleCount_, 0.0f);  // the count was promised: keep it whatever `make` gave
  });
  return samples_;
}

void RecordingAudioBackend::Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip,
                                 float volume, bool loop) {
  // Recorded even without a clip, under an empty clip name; a null clip then also ends what the
  // voice was playing.
  played_.push_back({sourceName, clip ? clip->name : std::string(), volume, loop});
  if (!clip) {
    voices_.erase(voice);
    return;
  }
  voices_[voice] = {clip->duration, loop};
}

void RecordingAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void RecordingAudioBackend::SetVolume(VoiceId, float) {}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && (it->second.loop || it->second.remaining > 0.0f);
}

void RecordingAudioBackend::Advance(float realSeconds) {
  if (suspended_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.remaining -= realSeconds;
    // A 0.5 s voice is at -0.1 after two frames of 0.3 s and goes. erase returns the next voice,
    // so only the other branch steps on.
    if (!it->second.loop && it->second.remaining <= 0.0f) it = voices_.erase(it);
    else ++it;
  }
}

std::vector<std::string> RecordingAudioBackend::PlayedSources() const {
  std::vector<std::string> names;
  names.reserve(played_.size());
  for (auto& p : played_) names.push_back(p.source);
  return names;
}

}  // namespace tov
