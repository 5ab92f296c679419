/*
 * Plays clips through SDL_mixer, with one mixer channel for each voice. Open starts the device and
 * reads back its format; ChunkFor converts a clip's mono float samples to that format and keeps
 * the result under the clip's address for later plays. A voice keeps the channel it was first
 * given, so later calls for it reach the same sound. Converted chunks stay in memory until the
 * back end is destroyed.
 */
#include "platform/audio/sdl/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace tov {
namespace {

// With SDL_mixer's maximum of 128, a volume of 0.5 gives 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // No object exists yet whose destructor would give the audio subsystem back.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
  Mix_AllocateChannels(16);
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Order matters: the channels stop before their chunks are freed, and the chunks go before the
  // mixer and the subsystem close.
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
  for (auto& c : retired_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) {
    const Converted& c = it->second;
    // An address alone does not prove that it is the same clip, so count, rate and name must match
    // too.
    if (c.sampleCount == clip.sampleCount() && c.sampleRate == clip.sampleRate && c.name == clip.name) return c.chunk;
    // Another clip now lives at this address: keep the old chunk until the end, it may
    // still be playing.
    retired_.push_back(std::move(it->second));
    chunks_.erase(it);
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
    Log::Write("audio: cannot convert clip \"" + clip.name + "\": " + SDL_GetError());
    return nullptr;
  }
  Converted c{clip.sampleCount(), clip.sampleRate, clip.name, {}, nullptr};
  const size_t inBytes = clip.sampleCount() * sizeof(float);
  // SDL converts in place and needs room for the largest intermediate step: 1000 samples are 4000
  // bytes, and a len_mult of 2 makes the buffer 8000.
  c.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy_n(reinterpret_cast<const uint8_t*>(clip.samples().data()), inBytes, c.bytes.begin());
  cvt.buf = c.bytes.data();
  cvt.len = static_cast<int>(inBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Write("audio: cannot convert clip \"" + clip.name + "\": " + SDL_GetError());
    return nullptr;
  }
  // Cut to the length the conversion really gave, or the chunk would end in leftover bytes.
  c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk points into c.bytes without copying, so the bytes must live as long as it does.
  // Moving the vector into the map keeps its buffer, and with it the pointer, valid.
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  if (!c.chunk) return nullptr;
  return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
}

int MixerAudioBackend::ChannelFor(VoiceId voice) {
  if (auto it = channelOf_.find(voice); it != channelOf_.end()) return it->second;
  // Entries are never removed, so the map's size is the next unused channel. The 17th voice gets
  // channel 16, which is past the first 16, and the mixer grows to 32.
  int channel = static_cast<int>(channelOf_.size());
  if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel * 2);
  channelOf_[voice] = channel;
  return channel;
}

void MixerAudioBackend::Play(VoiceId voice, const std::string&, const AudioClip* clip, float volume, bool loop) {
  int channel = ChannelFor(voice);
  if (!clip || !clip->hasSamples()) {
    Mix_HaltChannel(channel);
    return;
  }
  Mix_Chunk* chunk = ChunkFor(*clip);
  if (!chunk) return;
  Mix_Volume(channel, MixVolume(volume));
  // On a playing channel this restarts the chunk from its first sample.
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(VoiceId voice) {
  // Looks the voice up without ChannelFor, so stopping a voice that never played takes no channel.
  if (auto it = channelOf_.find(voice); it != channelOf_.end()) Mix_HaltChannel(it->second);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = channelOf_.find(voice); it != channelOf_.end()) Mix_Volume(it->second, MixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = channelOf_.find(voice);
  return it != channelOf_.end() && Mix_Playing(it->second) != 0;
}

void MixerAudioBackend::SetSuspended(bool suspended) {
  if (suspended) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudioBackend::Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) {
  // Computes the samples on the calling thread; conversion to the device format still waits for
  // the first Play.
  for (const auto& clip : clips)
    if (clip) clip->samples();
}

}  // namespace tov
