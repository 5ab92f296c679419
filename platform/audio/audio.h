#pragma once
// Audio sources on scene objects and the engine module that holds the sound back end.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/engine_module.h"

namespace tov {

/// Holds the active back end. Headless runs keep the recording back end it starts with.
class AudioModule : public EngineModule {
 public:
  explicit AudioModule(Engine& engine);

  AudioBackend& backend() { return *backend_; }
  /// Installs an opened back end. A null one (the device would not open) keeps the current
  /// back end and logs "audio: no sound back end opened, sounds are silent" once.
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  /// The recording back end when it is the active one, else null.
  RecordingAudioBackend* recording() { return recording_; }

  /// Tells the back end which clips are likely to play (see AudioBackend::Prepare).
  void Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) { backend_->Prepare(std::move(clips)); }

  void OnTimeAdvanced(float gameDt) override;
  void OnComponentDestroyed(Component& c) override;
  /// A held application's sound waits where it is.
  void OnApplicationHold(bool held) override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recording_ = nullptr;
  bool loggedNoBackend_ = false;
};

/// Plays one clip. Its voice is heard under the name of its object.
class AudioSource : public Component {
  TOV_COMPONENT(AudioSource)

 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  /// Starts playing every time the source becomes active and enabled.
  bool playOnAwake = false;

  float volume() const { return volume_; }
  /// Clamped to 0..1; applies to a sound that is playing.
  void SetVolume(float volume);

  /// Plays the clip from its start, restarting it if it is playing. A source that is not
  /// active and enabled does not play (one log line).
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  void ReflectAsValue(Reflector& r, std::string_view fieldName) override;

 private:
  VoiceId voice() const { return InstanceId(); }
  float volume_ = 1.0f;
};

}  // namespace tov
