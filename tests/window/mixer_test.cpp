// Sound through SDL2_mixer on SDL's dummy audio driver, which plays in real time into
// nothing; and the silent run when no sound device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "assets/sounds/game_sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/opening_backend.h"
#include "platform/audio/sdl/mixer_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tov {
namespace {

// Runs with SDL_AUDIODRIVER set to `driver` and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    if (old_.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

// The dummy driver plays on SDL's audio thread, which a busy machine may hold back: wait for
// the voice to end rather than for its length (the deadline only ends a failing test).
bool EndsWithin(MixerAudioBackend& mixer, VoiceId voice, std::chrono::seconds deadline) {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  while (mixer.IsPlaying(voice)) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(MixerTest, VoicesPlayRestartStopAndEnd) {
  AudioDriver dummy("dummy");
  auto mixer = MixerAudioBackend::Open();
  ASSERT_TRUE(mixer);
  auto click = sounds::Click(), music = sounds::MusicLoop();
  // As the game does: the samples are computed before the first play, which then only starts.
  mixer->Prepare({click, music});
  mixer->Play(1, "buttonsound", click.get(), 1.0f, false);
  mixer->Play(2, "bgMusic", music.get(), 0.5f, true);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_FALSE(mixer->IsPlaying(3));
  mixer->Play(1, "buttonsound", click.get(), 1.0f, false);  // restarts from the start
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(EndsWithin(*mixer, 1, std::chrono::seconds(60))) << "a clip ends";
  EXPECT_TRUE(mixer->IsPlaying(2)) << "a loop goes on";
  mixer->SetVolume(2, 0.1f);
  mixer->Stop(2);
  EXPECT_FALSE(mixer->IsPlaying(2));
  mixer->Play(2, "bgMusic", nullptr, 1.0f, false);
  EXPECT_FALSE(mixer->IsPlaying(2)) << "no clip, nothing heard";
}

TEST(MixerTest, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnce) {
  AudioDriver none("no-such-driver");
  Log::Clear();
  Engine engine;
  AudioModule& audio = engine.Module<AudioModule>();
  audio.UseBackend(MixerAudioBackend::Open());
  audio.UseBackend(MixerAudioBackend::Open());
  EXPECT_TRUE(audio.recording()) << "the silent back end stays";
  int lines = 0;
  for (const std::string& line : Log::Lines()) lines += line.find("audio:") == 0;
  EXPECT_EQ(lines, 1);
}

TEST(MixerTest, ADeviceOpenedOnItsThreadTakesOverTheLoopsStartedMeanwhile) {
  AudioDriver dummy("dummy");
  auto music = sounds::MusicLoop(), click = sounds::Click();
  OpeningAudioBackend opening([]() -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(); });
  opening.Prepare({music, click});
  // Whether or not the device is there yet, the voices are heard to play.
  opening.Play(1, "bgMusic", music.get(), 0.5f, true);
  opening.Play(2, "buttonsound", click.get(), 1.0f, false);
  EXPECT_TRUE(opening.IsPlaying(1));
  opening.WaitOpened();
  EXPECT_TRUE(opening.IsPlaying(1)) << "the music goes on on the device";
  opening.Stop(1);
  EXPECT_FALSE(opening.IsPlaying(1));
  opening.Play(3, "buttonsound", click.get(), 1.0f, false);
  EXPECT_TRUE(opening.IsPlaying(3));
}

TEST(MixerTest, TheOpeningAndEveryPreparationRunTheThreadStartOnThreadsOfTheirOwn) {
  AudioDriver dummy("dummy");
  std::mutex mutex;
  std::set<std::thread::id> started;
  {
    OpeningAudioBackend opening([]() -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(); },
                                [&] {
                                  std::lock_guard lock(mutex);
                                  started.insert(std::this_thread::get_id());
                                });
    opening.Prepare({sounds::Click()});
    opening.Prepare({sounds::MusicLoop()});
    opening.WaitOpened();
  }  // the preparations are waited for here
  EXPECT_EQ(started.size(), 3u) << "the opening and both preparations";
  EXPECT_EQ(started.count(std::this_thread::get_id()), 0u) << "none on the caller's thread";
}

TEST(MixerTest, ADeviceThatWillNotOpenOnItsThreadLeavesTheSoundsSilentAndSaysSoOnce) {
  AudioDriver none("no-such-driver");
  Log::Clear();
  auto click = sounds::Click();
  OpeningAudioBackend opening([]() -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(); });
  opening.WaitOpened();
  opening.Play(1, "buttonsound", click.get(), 1.0f, false);
  EXPECT_TRUE(opening.IsPlaying(1)) << "kept with its time, as the silent back end keeps it";
  opening.Advance(1.0f);
  EXPECT_FALSE(opening.IsPlaying(1)) << "and over once that time has passed";
  opening.Advance(1.0f);
  int lines = 0;
  for (const std::string& line : Log::Lines()) lines += line == "audio: no sound back end opened, sounds are silent";
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace tov
