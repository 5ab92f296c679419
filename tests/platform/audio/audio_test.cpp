/*
 * Checks sound playback through the engine's recording back end, which notes what was played
 * without needing a sound device. The fixture loads an empty scene, Source adds an object with a
 * clip to it, and the tests read the plays back through record(). Frames are run by hand, so the
 * ends of clips and delayed destruction fall at known times. The last two tests need no engine and
 * look at clips alone: their length, and samples that are made on demand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

class AudioTest : public testing::EngineTest {
 protected:
  AudioTest() { scene = &LoadScene("Sounds", [](Scene&) {}); }

  // The name serves twice: "CoinSound" gives an object of that name, which plays are recorded by,
  // and a clip called "CoinSound.wav".
  AudioSource* Source(const char* name, float clipSeconds = 0.5f) {
    auto* s = scene->CreateObject(name)->AddComponent<AudioSource>();
    s->clip = AudioClip::Named(std::string(name) + ".wav", clipSeconds);
    return s;
  }
  // Dereferences without a check, so it needs the recording back end to be in place.
  RecordingAudioBackend& record() { return *engine->Module<AudioModule>().recording(); }

  Scene* scene = nullptr;
};

TEST_F(AudioTest, PlaysAreRecordedByTheSourcesObjectNameInOrder) {
  AudioSource* error = Source("ErrorSound");
  AudioSource* coin = Source("CoinSound");
  error->Play();
  coin->Play();
  error->Play();  // restarts from the start: a second play, not a skipped one
  EXPECT_EQ(record().PlayedSources(), (std::vector<std::string>{"ErrorSound", "CoinSound", "ErrorSound"}));
  EXPECT_EQ(record().played().front().clip, "ErrorSound.wav");
}

TEST_F(AudioTest, PlayingEndsWithTheClipOnRealTimeUnlessLooping) {
  AudioSource* match = Source("matchSound", 0.5f);
  AudioSource* music = Source("bgMusic", 0.5f);
  music->loop = true;
  match->Play();
  music->Play();
  engine->SetTimeScale(0.0f);  // a paused game still hears its sounds end
  // 20 frames of 0.02 s make 0.40 s, short of the 0.5 s clip; the 6 below bring it to 0.52 s, just
  // past the end.
  RunFrames(20, 0.02f);
  EXPECT_TRUE(match->isPlaying());
  RunFrames(6, 0.02f);
  EXPECT_FALSE(match->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, InactiveSourceDoesNotPlayAndSaysSo) {
  AudioSource* s = Source("takSound");
  s->gameObject()->SetActive(false);
  s->Play();
  EXPECT_TRUE(record().played().empty());
  EXPECT_EQ(Log::Lines().back(), "audio: cannot play 'takSound', its source is inactive or disabled");
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEachActivationAndDeactivationStops) {
  GameObject* obj = scene->CreateObject("levelCompleteSound");
  // Switched off before the component is added, so that the clip and playOnAwake are set by the
  // first activation.
  obj->SetActive(false);
  auto* s = obj->AddComponent<AudioSource>();
  s->clip = AudioClip::Named("fanfare", 2.0f);
  s->playOnAwake = true;
  obj->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  obj->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  obj->SetActive(true);
  EXPECT_EQ(record().PlayedSources().size(), 2u);
}

TEST_F(AudioTest, DestroyingASourceStopsItsVoice) {
  AudioSource* s = Source("bgMusic", 10.0f);
  s->Play();
  // Taken before the Destroy, because the source is gone once the frame has run. The source's
  // instance id is also its voice id.
  VoiceId voice = s->InstanceId();
  Destroy(s->gameObject());
  // Destruction takes effect at the end of a frame, so one has to run.
  RunFrames(1);
  EXPECT_FALSE(record().IsPlaying(voice));
}

TEST_F(AudioTest, MissingBackEndIsLoggedOnceAndSoundsStayRecorded) {
  AudioModule& audio = engine->Module<AudioModule>();
  audio.UseBackend(nullptr);
  audio.UseBackend(nullptr);
  int lines = 0;
  // Each comparison adds 0 or 1, which counts the matching lines among any others.
  for (auto& l : Log::Lines()) lines += l == "audio: no sound back end opened, sounds are silent";
  EXPECT_EQ(lines, 1);
  Source("CoinSound")->Play();
  EXPECT_EQ(record().PlayedSources(), (std::vector<std::string>{"CoinSound"}));
}

TEST(AudioClipTest, DurationFollowsTheSamples) {
  // 11025 samples at 22050 per second last 0.5 s.
  auto clip = AudioClip::FromSamples("tick", std::vector<float>(11025, 0.0f), 22050);
  EXPECT_FLOAT_EQ(clip->duration, 0.5f);
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_FALSE(AudioClip::Named("tick", 0.5f)->hasSamples());
}

TEST(AudioClipTest, ALaterClipKnowsItsLengthAndMakesItsSamplesOnceWhenAskedFirst) {
  std::atomic<int> made{0};
  auto clip = AudioClip::Later("hum", 4410, 44100, [&] {
    ++made;
    return std::vector<float>(4410, 0.25f);
  });
  EXPECT_FLOAT_EQ(clip->duration, 0.1f);
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_EQ(clip->sampleCount(), 4410u);
  EXPECT_EQ(made, 0) << "nothing is computed until a back end asks";
  // Two threads asking at once (a warming thread and the mixer) get the one result.
  const std::vector<float>* seen[2] = {};
  // Each thread writes its own slot, and the join comes before either is compared. Equal pointers
  // mean one shared buffer, not two equal copies.
  std::thread other([&] { seen[0] = &clip->samples(); });
  seen[1] = &clip->samples();
  other.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(clip->samples().size(), 4410u);
  EXPECT_EQ(clip->samples()[100], 0.25f);

  // A maker that gives a different count is held to the promised one.
  auto shortClip = AudioClip::Later("short", 10, 44100, [] { return std::vector<float>(3, 1.0f); });
  // The maker gives 3 samples where 10 were promised; the rest is filled with silence, so the last
  // one reads 0.
  EXPECT_EQ(shortClip->samples().size(), 10u);
  EXPECT_EQ(shortClip->samples()[9], 0.0f);
}

}  // namespace
}  // namespace tov
