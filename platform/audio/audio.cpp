/*
 * Connects the audio sources of the scene to the one active back end, which the module owns. A
 * source keeps its clip, volume and loop flag, while whether it is playing is known only to the
 * back end, under the source's instance id. The engine passes time, holds and destroyed components
 * to the module, and the sources reach the back end through the current engine.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect_json.h"

namespace tov {

AudioModule::AudioModule(Engine& engine) : engine_(engine) {
  auto recording = std::make_unique<RecordingAudioBackend>();
  // A view of the object that backend_ owns, so it has to be set anew whenever backend_ is
  // replaced, as UseBackend does.
  recording_ = recording.get();
  backend_ = std::move(recording);
  if (engine.held()) backend_->SetSuspended(true);
}

void AudioModule::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    if (!loggedNoBackend_) Log::Write("audio: no sound back end opened, sounds are silent");
    loggedNoBackend_ = true;
    return;
  }
  backend_ = std::move(backend);
  recording_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
  // A back end installed during a hold has missed OnApplicationHold, so it is told here. Voices of
  // the replaced back end are not carried over.
  if (engine_.held()) backend_->SetSuspended(true);
}

void AudioModule::OnTimeAdvanced(float) {
  // Sounds keep playing while the game is paused, so they run on real time.
  backend_->Advance(engine_.unscaledDeltaTime());
}

void AudioModule::OnApplicationHold(bool held) { backend_->SetSuspended(held); }

void AudioModule::OnComponentDestroyed(Component& c) {
  if (auto* source = dynamic_cast<AudioSource*>(&c)) backend_->Stop(source->InstanceId());
}

namespace {
AudioBackend& Backend() { return Engine::Current().Module<AudioModule>().backend(); }
}  // namespace

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // The clamped value is kept even without an engine and goes out with the next Play: 1.5 is
  // stored as 1.0.
  if (Engine::HasCurrent()) Backend().SetVolume(voice(), volume_);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Write("audio: cannot play '" + (gameObject() ? gameObject()->name : std::string()) +
               "', its source is inactive or disabled");
    return;
  }
  Backend().Play(voice(), gameObject()->name, clip.get(), volume_, loop);
}

void AudioSource::Stop() {
  if (Engine::HasCurrent()) Backend().Stop(voice());
}

bool AudioSource::isPlaying() const { return Engine::HasCurrent() && Backend().IsPlaying(voice()); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip ? clip->name : std::string());
  r.Field("volume", volume_);
  r.Field("loop", loop);
  r.Field("playOnAwake", playOnAwake);
  r.Field("isPlaying", isPlaying());
  r.Method("Play", [this](const Reflector::Json&) { Play(); });
  r.Method("Stop", [this](const Reflector::Json&) { Stop(); });
}

void AudioSource::ReflectAsValue(Reflector& r, std::string_view fieldName) {
  r.Value(fieldName, Reflector::Json{{"clip", clip ? clip->name : std::string()}, {"isPlaying", isPlaying()}});
}

}  // namespace tov
