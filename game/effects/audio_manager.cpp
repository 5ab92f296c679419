/*
 * Plays the game's sound effects and keeps the background music in line with the saved sound
 * setting, where 0 means on. In this class only the music and the button click consult that
 * setting; the other effects play whenever they are called. An unassigned source makes its call do
 * nothing.
 */
#include "game/effects/audio_manager.h"

#include "game/progress/game_data.h"
#include "platform/core/reflect.h"

tov::Ref<AudioManager> AudioManager::instance;

// Only ever turns the automatic start off; with sound on, the source keeps the value it was given.
void AudioManager::Awake() {
  // The board is built before its sources, so this runs before the music's own wake.
  if (bgMusic && GameData::GetSound() != 0) bgMusic->playOnAwake = false;
}

// Set in Start, not Awake, so code that runs during the wake phase cannot count on finding this
// manager through `instance`.
void AudioManager::Start() { instance = this; }

// To be called after the setting changes, since nothing here watches it. Repeating the call is
// harmless: music already playing is left alone rather than started again.
void AudioManager::ApplyMusicSetting() {
  if (!bgMusic) return;
  if (GameData::GetSound() != 0) bgMusic->Stop();
  else if (!bgMusic->isPlaying()) bgMusic->Play();
}

void AudioManager::PlayFromStart(const tov::Ref<tov::AudioSource>& source) {
  if (source) source->Play();
}

void AudioManager::PlayErrorSound() { PlayFromStart(ErrorSound); }
void AudioManager::PlayMatchSound() { PlayFromStart(matchSound); }
void AudioManager::PlayLelComptParticleSound() { PlayFromStart(mLelComtParticleSound); }
void AudioManager::PlayLelComptSound() { PlayFromStart(levelCompleteSound); }
void AudioManager::PlayTakSound() { PlayFromStart(takSound); }
void AudioManager::PlayCoinSound() { PlayFromStart(CoinSound); }

void AudioManager::ButtonSound() {
  // 0 is "sound on"; the switch on the home page silences the clicks and the music.
  if (GameData::GetSound() == 0) PlayFromStart(buttonsound);
}

void AudioManager::Reflect(tov::Reflector& r) {
  r.Field("ErrorSound", ErrorSound);
  r.Field("matchSound", matchSound);
  r.Field("mLelComtParticleSound", mLelComtParticleSound);
  r.Field("levelCompleteSound", levelCompleteSound);
  r.Field("takSound", takSound);
  r.Field("bgMusic", bgMusic);
  r.Field("CoinSound", CoinSound);
  r.Field("buttonsound", buttonsound);
  // The quoted names are separate from the C++ ones: renaming a method leaves its binding's name
  // unchanged, and changing the text breaks whatever looks it up by that name.
  r.Bind("PlayErrorSound", this, &AudioManager::PlayErrorSound);
  r.Bind("PlayMatchSound", this, &AudioManager::PlayMatchSound);
  r.Bind("PlayLelComptParticleSound", this, &AudioManager::PlayLelComptParticleSound);
  r.Bind("PlayLelComptSound", this, &AudioManager::PlayLelComptSound);
  r.Bind("PlayTakSound", this, &AudioManager::PlayTakSound);
  r.Bind("ButtonSound", this, &AudioManager::ButtonSound);
  r.Bind("PlayCoinSound", this, &AudioManager::PlayCoinSound);
  r.Bind("ApplyMusicSetting", this, &AudioManager::ApplyMusicSetting);
}
