/*
 * Steps particle systems through fixed frames and checks bursts, lifetimes, motion and the rules
 * for starting and stopping. Every test builds its systems through one helper that configures them
 * while their object is inactive, then drives them with Play or activation and runs whole steps of
 * an eighth of a second. The expected counts and positions follow from the number of steps taken.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tov {
namespace {

// An eighth is exact in binary, so four steps add up to exactly 0.5 and the checks at the edge of
// a lifetime or duration do not depend on rounding.
constexpr float kStep = 0.125f;

class ParticleTest : public testing::EngineTest {
 protected:
  void SetUp() override { LoadScene("Fx", [](Scene&) {}); }
  ParticleSystem* MakeSystem(Vec3 at, bool playOnAwake = false) {
    GameObject* obj = engine->activeScene()->CreateObject("Effect");
    obj->SetPosition(at);
    // Activation is what triggers play-on-awake, so the object sleeps until the settings are in.
    // Otherwise the first burst could start with default values.
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->burstCount = 12;
    ps->startLifetime = 0.5f;
    obj->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleTest, PlayBurstsThenEndsWhenTheLastParticleDies) {
  ParticleSystem* ps = MakeSystem({0, 0, 0});
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
  EXPECT_EQ(ps->particleCount(), 12u);

  RunFrames(3, kStep);  // 0.375 s: alive, fading
  EXPECT_EQ(ps->particleCount(), 12u);
  // Alpha falls linearly with age: 0.375 of 0.5 seconds is three quarters of the life, leaving
  // 0.25.
  EXPECT_NEAR(ps->particles()[0].color.a, 0.25f, 1e-5f);
  RunFrames(1, kStep);  // 0.5 s: lifetime over, but the 1 s duration is not
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isPlaying());
  RunFrames(4, kStep);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
}

TEST_F(ParticleTest, ParticlesFlyAlongTheEmittersUpAndFall) {
  ParticleSystem* ps = MakeSystem({1, 2, 3});
  ps->gameObject()->SetEulerAngles({0, 0, -90});  // local +y now points along world +x
  // With no cone and no spread all particles share one path: 4 units per second for 0.25 s is 1
  // unit, from x = 1 to x = 2.
  ps->coneAngle = 0;
  ps->speedSpread = 0;
  ps->startSpeed = 4;
  ps->gravityModifier = 0;
  ps->Play();
  RunFrames(2, kStep);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
  }
  ps->Clear();
  ps->gravityModifier = 1;
  ps->Play();
  RunFrames(1, kStep);
  // The launch direction is +x, so the whole y velocity comes from one step of gravity, about
  // -1.226.
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * kStep, 1e-4f);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
  ParticleSystem* a = MakeSystem({0, 0, 0});
  ParticleSystem* b = MakeSystem({0, 0, 0});
  ParticleSystem* c = MakeSystem({0, 0, 0});
  // The first two systems keep the default seed, so they must match exactly; the third has to
  // differ in at least one position.
  c->seed = 7;
  a->Play();
  b->Play();
  c->Play();
  RunFrames(2, kStep);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  bool anyDiffers = false;
  for (size_t i = 0; i < a->particleCount(); ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    anyDiffers |= !(a->particles()[i].position == c->particles()[i].position);
  }
  EXPECT_TRUE(anyDiffers);
}

TEST_F(ParticleTest, StandsStillAtTimeScaleZero) {
  ParticleSystem* ps = MakeSystem({0, 0, 0});
  ps->Play();
  RunFrames(1, kStep);
  Vec3 before = ps->particles()[3].position;
  Time::SetTimeScale(0);
  // Ten steps would be 1.25 s of normal time, well past the 0.5 s lifetime, so surviving particles
  // show that ageing stops along with movement.
  RunFrames(10, kStep);
  EXPECT_EQ(ps->particles()[3].position, before);
  EXPECT_EQ(ps->particleCount(), 12u);
}

TEST_F(ParticleTest, LoopingBurstsEveryDurationUntilStopped) {
  ParticleSystem* ps = MakeSystem({0, 0, 0});
  ps->looping = true;
  ps->duration = 0.25f;
  // Longer than the test runs, so no death lowers the counts: 12 at the start and 12 after 0.25 s
  // make 24.
  ps->startLifetime = 10;
  ps->maxParticles = 40;
  ps->Play();
  RunFrames(2, kStep);
  EXPECT_EQ(ps->particleCount(), 24u);
  RunFrames(4, kStep);  // two more bursts would pass the cap
  EXPECT_EQ(ps->particleCount(), 40u);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // Empties the system after Stop, so that any later particle could only come from a new burst.
  ps->Clear();
  RunFrames(4, kStep);
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleTest, PlayOnAwakePlaysOnEachActivationAndInactiveSystemsIgnorePlay) {
  ParticleSystem* ps = MakeSystem({0, 0, 0}, /*playOnAwake=*/true);
  EXPECT_EQ(ps->playCount(), 1);
  ps->gameObject()->SetActive(false);
  // Deactivating drops the live particles, and the Play call below is ignored, not remembered: the
  // count reaches 2 through the activation alone.
  EXPECT_EQ(ps->particleCount(), 0u);
  ps->Play();
  EXPECT_EQ(ps->playCount(), 1);
  ps->gameObject()->SetActive(true);
  EXPECT_EQ(ps->playCount(), 2);
  EXPECT_EQ(ps->particleCount(), 12u);
}

}  // namespace
}  // namespace tov
