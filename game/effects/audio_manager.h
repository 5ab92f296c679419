#pragma once
// The sound board of a scene: one audio source per effect. The button click and the
// background music obey the stored sound setting; every other effect always plays.
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class AudioManager : public tov::Component {
  TOV_COMPONENT(AudioManager)

 public:
  // Sources assigned by the scene (public so the scene builder can wire them and the match
  // removal can play `matchSound` directly).
  tov::Ref<tov::AudioSource> ErrorSound;
  tov::Ref<tov::AudioSource> matchSound;
  tov::Ref<tov::AudioSource> mLelComtParticleSound;
  tov::Ref<tov::AudioSource> levelCompleteSound;
  tov::Ref<tov::AudioSource> takSound;
  tov::Ref<tov::AudioSource> bgMusic;
  tov::Ref<tov::AudioSource> CoinSound;
  tov::Ref<tov::AudioSource> buttonsound;
  /// The sound board of the scene loaded last.
  static tov::Ref<AudioManager> instance;

  /// Before the sources wake: the music starts with the scene only while the sound is on.
  void Awake() override;
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  // Each starts its source from the beginning (restarting it if it plays).
  void PlayErrorSound();
  void PlayMatchSound();
  void PlayLelComptParticleSound();
  void PlayLelComptSound();
  void PlayTakSound();
  /// Silent while the stored sound setting is not 0.
  void ButtonSound();
  void PlayCoinSound();
  /// Starts the looping music when the stored setting is "on" (0) and it is not playing,
  /// stops it otherwise.
  void ApplyMusicSetting();

  /// Plays a source from its start; a missing source is skipped.
  static void PlayFromStart(const tov::Ref<tov::AudioSource>& source);
};
