// The sound board (only the button click obeys the sound setting) and the level-complete
// celebration (bursts 0.5 s apart, closing sound, stopped by deactivation).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/audio_manager.h"
#include "game/effects/particles_handler.h"
#include "game/progress/game_data.h"
#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace {

using tov::GameObject;
using Names = std::vector<std::string>;

// Preferences are uninstalled before and after each test, so a sound setting stored by one test
// cannot decide what the next one hears.
class EffectsTest : public tov::testing::EngineTest {
 protected:
  EffectsTest() { tov::Prefs::Uninstall(); }
  ~EffectsTest() override { tov::Prefs::Uninstall(); }

  // A sound board whose sources sit on objects named like its fields, so the recording
  // names each sound by its source.
  void BuildBoard(tov::Scene& s) {
    GameObject* board = s.CreateObject("SoundBoard");
    board_ = board->AddComponent<AudioManager>();
    auto source = [&](const char* name) { return s.CreateObject(name, board)->AddComponent<tov::AudioSource>(); };
    board_->ErrorSound = source("ErrorSound");
    board_->matchSound = source("matchSound");
    board_->mLelComtParticleSound = source("mLelComtParticleSound");
    board_->levelCompleteSound = source("levelCompleteSound");
    board_->takSound = source("takSound");
    board_->bgMusic = source("bgMusic");
    board_->CoinSound = source("CoinSound");
    board_->buttonsound = source("buttonsound");
  }

  // Returns the sources played since the last call, in order, and clears the record. Calling it
  // and ignoring the result is how a test throws away earlier sounds.
  Names Played() {
    auto* rec = engine->Module<tov::AudioModule>().recording();
    Names got = rec->PlayedSources();
    rec->ClearRecord();
    return got;
  }

  // Not owned: the component belongs to the loaded scene, and each BuildBoard call points this at
  // the new scene's board.
  AudioManager* board_ = nullptr;
};

TEST_F(EffectsTest, BoardRegistersAtStartAndPlaysNothingByItself) {
  LoadScene("Board", [&](tov::Scene& s) { BuildBoard(s); });
  RunFrames(1);
  EXPECT_EQ(AudioManager::instance.get(), board_);
  RunSeconds(1.0f);
  EXPECT_TRUE(Played().empty());  // not even the background music
}

TEST_F(EffectsTest, OnlyTheButtonClickObeysTheSoundSetting) {
  struct Case {
    int music;
    bool clickHeard;
  };
  // Only 0 lets the click through; 1 and 2 both silence it, so the setting is not a plain on and
  // off flag with 1 for on.
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.music);
    LoadScene("Board", [&](tov::Scene& s) { BuildBoard(s); });
    RunFrames(1);
    GameData::SetSound(c.music);
    // Empties the record so that the list compared below starts with the button click.
    Played();
    board_->ButtonSound();
    board_->PlayErrorSound();
    board_->PlayMatchSound();
    board_->PlayCoinSound();
    board_->PlayLelComptParticleSound();
    board_->PlayLelComptSound();
    board_->PlayTakSound();
    Names want = {"ErrorSound", "matchSound", "CoinSound", "mLelComtParticleSound", "levelCompleteSound", "takSound"};
    // The click is the first call made above, so when heard it comes first in the expected order.
    if (c.clickHeard) want.insert(want.begin(), "buttonsound");
    EXPECT_EQ(Played(), want);
  }
}

TEST_F(EffectsTest, SourcesRestartFromTheBeginning) {
  LoadScene("Board", [&](tov::Scene& s) { BuildBoard(s); });
  RunFrames(1);
  board_->PlayErrorSound();
  board_->PlayErrorSound();
  // No frame runs between the two calls, so the second entry shows that a sound just started does
  // not block a new play of the same source.
  EXPECT_EQ(Played(), (Names{"ErrorSound", "ErrorSound"}));
}

TEST_F(EffectsTest, MissingSourceIsSkipped) {
  LoadScene("Board", [&](tov::Scene& s) {
    BuildBoard(s);
    // Only the board's reference is cleared, before the first frame; the source object itself is
    // still in the scene.
    board_->CoinSound = nullptr;
  });
  RunFrames(1);
  board_->PlayCoinSound();
  EXPECT_TRUE(Played().empty());
}

// Adds the celebration object to the sound board, so a test can follow bursts through Plays and
// sounds through Played on the same timeline.
class CelebrationTest : public EffectsTest {
 protected:
  // The effect object, inactive, with `bursts` children carrying a particle system each.
  void Build(int bursts) {
    LoadScene("Win", [&](tov::Scene& s) {
      BuildBoard(s);
      effect_ = s.CreateObject("levelCompleteEffect");
      effect_->AddComponent<ParticlesHandler>();
      for (int i = 0; i < bursts; ++i) {
        auto* ps = s.CreateObject("Burst" + std::to_string(i), effect_)->AddComponent<tov::ParticleSystem>();
        // Keeps the systems from playing by themselves, so playCount counts only the plays the
        // handler asks for.
        ps->playOnAwake = false;
        systems_.push_back(ps);
      }
      // Switched off while the scene is still being built, so the sequence starts when a test
      // activates the object and its times count from there.
      effect_->SetActive(false);
    });
    RunFrames(1);
    Played();
  }

  // Play counts by child, in creation order. They add up over the whole test and do not return to
  // 0 when the effect is activated again.
  std::vector<int> Plays() const {
    std::vector<int> n;
    for (auto* ps : systems_) n.push_back(ps->playCount());
    return n;
  }

  GameObject* effect_ = nullptr;
  // Build appends here without clearing, so call it once per test; a second call would leave
  // pointers into the earlier scene at the front.
  std::vector<tov::ParticleSystem*> systems_;
};

TEST_F(CelebrationTest, BurstsComeHalfASecondApartThenTheClosingSound) {
  Build(3);
  effect_->SetActive(true);
  // The first burst waits its half second too, so nothing has happened at 0.45 s.
  RunSeconds(0.45f);
  EXPECT_EQ(Plays(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(Played().empty());
  RunSeconds(0.1f);  // 0.55 s
  EXPECT_EQ(Plays(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Played(), (Names{"mLelComtParticleSound"}));
  // Bursts fall at 0.5, 1.0 and 1.5 s. This step goes from 0.55 to 1.55 s and so takes in the last
  // two.
  RunSeconds(1.0f);  // 1.55 s: the last burst and, at once, the closing sound
  EXPECT_EQ(Plays(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Played(), (Names{"mLelComtParticleSound", "mLelComtParticleSound", "levelCompleteSound"}));
  RunSeconds(2.0f);
  EXPECT_TRUE(Played().empty());
}

TEST_F(CelebrationTest, WithoutChildrenTheClosingSoundPlaysOnActivation) {
  Build(0);
  effect_->SetActive(true);
  // No frame runs after the activation, so with no bursts to wait for the closing sound has to
  // start inside SetActive itself.
  EXPECT_EQ(Played(), (Names{"levelCompleteSound"}));
}

TEST_F(CelebrationTest, DeactivationStopsTheRestAndActivatingAgainStartsOver) {
  Build(3);
  effect_->SetActive(true);
  RunSeconds(0.55f);
  effect_->SetActive(true);  // already active: nothing new starts
  effect_->SetActive(false);
  // Long enough for the bursts due at 1.0 and 1.5 s and the closing sound, had the sequence gone
  // on.
  RunSeconds(3.0f);
  EXPECT_EQ(Plays(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Played(), (Names{"mLelComtParticleSound"}));

  effect_->SetActive(true);
  RunSeconds(0.55f);
  // The first child goes from 1 to 2 while the others stay at 0: the sequence begins again at the
  // first burst and does not resume at the second.
  EXPECT_EQ(Plays(), (std::vector<int>{2, 0, 0}));
  RunSeconds(1.0f);
  EXPECT_EQ(Plays(), (std::vector<int>{2, 1, 1}));
}

TEST_F(CelebrationTest, PausedGameHoldsTheCelebration) {
  Build(1);
  effect_->SetActive(true);
  tov::Time::SetTimeScale(0);
  // Four times the burst's delay, yet nothing plays, because the wait counts scaled game time and
  // that stands still at scale 0.
  RunSeconds(2.0f);
  EXPECT_EQ(Plays(), (std::vector<int>{0}));
  tov::Time::SetTimeScale(1);
  RunSeconds(0.55f);
  EXPECT_EQ(Plays(), (std::vector<int>{1}));
}

}  // namespace
