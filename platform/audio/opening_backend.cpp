/*
 * Takes calls for a sound device while another thread opens it, then forwards them. Until then
 * voices are kept in voices_ and Advance counts them down. TakeOver is the one place where the
 * device passes to the main thread, at the start of Advance or from WaitOpened. The opening thread
 * shares only finished_ and opened_ with the main thread, both under the mutex.
 */
#include "platform/audio/opening_backend.h"

#include "platform/core/log.h"

namespace tov {

OpeningAudioBackend::OpeningAudioBackend(Opener open, std::function<void()> onThreadStart)
    : onThreadStart_(std::move(onThreadStart)) {
  opener_ = std::thread([this, open = std::move(open)] {
    if (onThreadStart_) onThreadStart_();
    // Runs outside the lock, so that opened() and TakeOver do not wait on a slow device.
    std::unique_ptr<AudioBackend> device = open();
    std::lock_guard lock(mutex_);
    opened_ = std::move(device);
    finished_ = true;
  });
}

OpeningAudioBackend::~OpeningAudioBackend() {
  if (opener_.joinable()) opener_.join();
  for (std::thread& t : preparers_) t.join();
}

bool OpeningAudioBackend::opened() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void OpeningAudioBackend::WaitOpened() {
  if (opener_.joinable()) opener_.join();
  TakeOver();
}

void OpeningAudioBackend::TakeOver() {
  // Either outcome is final, so the device is set up once and a failure is logged once.
  if (device_ || silent_) return;
  {
    std::lock_guard lock(mutex_);
    if (!finished_) return;
    device_ = std::move(opened_);
  }
  if (!device_) {
    silent_ = true;
    Log::Write("audio: no sound back end opened, sounds are silent");
    return;
  }
  // The device did not exist for earlier SetSuspended calls, so it gets the current state before
  // any loop starts.
  if (suspended_) device_->SetSuspended(true);
  // A short sound that began before the device was there is over or nearly so; a loop is
  // meant to go on, so it starts now.
  for (const auto& [voice, v] : voices_)
    if (v.loop) device_->Play(voice, v.source, v.clip, v.volume, true);
  voices_.clear();
}

void OpeningAudioBackend::Play(VoiceId voice, const std::string& sourceName, const AudioClip* clip, float volume, bool loop) {
  if (device_) return device_->Play(voice, sourceName, clip, volume, loop);
  if (!clip) {
    voices_.erase(voice);
    return;
  }
  // The clip is kept as a bare pointer that TakeOver may pass to the device, so a looping clip
  // must live at least until then.
  voices_[voice] = {sourceName, clip, volume, loop, clip->duration};
}

void OpeningAudioBackend::Stop(VoiceId voice) {
  if (device_) return device_->Stop(voice);
  voices_.erase(voice);
}

void OpeningAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (device_) return device_->SetVolume(voice, volume);
  // Kept so that a loop starts on the device at its latest volume.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool OpeningAudioBackend::IsPlaying(VoiceId voice) const {
  if (device_) return device_->IsPlaying(voice);
  return voices_.count(voice) > 0;
}

void OpeningAudioBackend::Advance(float realSeconds) {
  TakeOver();
  if (device_) return device_->Advance(realSeconds);
  if (suspended_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.remaining -= realSeconds;
    if (!it->second.loop && it->second.remaining <= 0.0f) it = voices_.erase(it);
    else ++it;
  }
}

void OpeningAudioBackend::SetSuspended(bool suspended) {
  suspended_ = suspended;
  if (device_) device_->SetSuspended(suspended);
}

void OpeningAudioBackend::Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) {
  // The thread uses copies and nothing of this object, and the shared pointers keep the clips
  // alive. If a clip is played meanwhile, call_once makes the second caller wait instead of
  // computing the samples twice.
  preparers_.emplace_back([clips = std::move(clips), start = onThreadStart_] {
    if (start) start();
    for (const auto& clip : clips)
      if (clip) clip->samples();
  });
}

}  // namespace tov
