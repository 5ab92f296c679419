/*
 * Moves short-lived particles under gravity and emits them in bursts. An enabled system is
 * registered with the module, whose time callback steps each registered system. A step first ages,
 * moves and removes particles, then advances the burst timer if the system is playing. Particles
 * take the object's position and rotation at emission and no longer follow it afterwards.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace tov {
namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Play() {
  if (!isActiveAndEnabled()) return;
  // Seeded on the first play only, so a replay continues the random sequence instead of repeating
  // the same burst.
  if (!run_.seeded) {
    run_.rng.Seed(seed);
    run_.seeded = true;
  }
  run_.playing = true;
  run_.elapsed = 0;
  ++run_.playCount;
  Emit(burstCount);
}

// Living particles stay and finish their lifetime, because Simulate moves them before it checks
// the playing flag.
void ParticleSystem::Stop() { run_.playing = false; }

void ParticleSystem::Clear() { run_.particles.clear(); }

Vec3 ParticleSystem::RandomDirection() {
  // Uniform over the spherical cap around +y: cos of the polar angle is uniform.
  float minCos = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
  // A coneAngle of 90 gives minCos 0, so cosTheta spans 0 to 1, the upper hemisphere; 180 gives
  // the whole sphere.
  float cosTheta = 1.0f - run_.rng.Unit() * (1.0f - minCos);
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = run_.rng.Unit() * 2.0f * kPi;
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

void ParticleSystem::Emit(int count) {
  // With maxParticles 100 and 90 alive, a burst of 30 is cut to 10.
  int room = std::max(0, maxParticles - static_cast<int>(run_.particles.size()));
  count = std::min(count, room);
  Vec3 origin = gameObject()->position();
  Quat rotation = gameObject()->rotation();
  for (int i = 0; i < count; ++i) {
    Vec3 dir = rotation.Rotate(RandomDirection());
    float speed = startSpeed * (1.0f - speedSpread * run_.rng.Unit());
    run_.particles.push_back({origin, dir * speed, 0.0f, startLifetime, startSize, startColor});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec3 pull{0, -kGravity * gravityModifier * dt, 0};
  for (Particle& p : run_.particles) {
    p.age += dt;
    p.velocity += pull;
    p.position += p.velocity * dt;
    float f = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    p.size = startSize * (1.0f + (endSizeScale - 1.0f) * f);
    p.color = startColor;
    if (fadeOut) p.color.a = startColor.a * (1.0f - f);
  }
  // Expired particles go before the timer runs, so a looping burst can use the room they free.
  std::erase_if(run_.particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!run_.playing) return;
  run_.elapsed += dt;
  if (looping) {
    // A zero duration would burst forever within one step.
    if (duration <= 0) return;
    // The remainder carries over: duration 1 and elapsed 2.5 give two bursts and leave 0.5.
    while (run_.elapsed >= duration) {
      run_.elapsed -= duration;
      Emit(burstCount);
    }
  } else if (run_.elapsed >= duration && run_.particles.empty()) {
    run_.playing = false;
  }
}

void ParticleSystem::OnEnable() {
  Engine::Current().Module<ParticleModule>().Register(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* m = Engine::Current().FindModule<ParticleModule>()) m->Unregister(this);
  run_.playing = false;
  run_.particles.clear();
}

void ParticleSystem::Reflect(Reflector& r) {
  r.Field("isPlaying", run_.playing);
  r.Field("playCount", run_.playCount);
  r.Field("particleCount", static_cast<int>(run_.particles.size()));
  r.Field("burstCount", burstCount);
  r.Field("looping", looping);
  r.Field("duration", duration);
  r.Field("overInterface", overInterface);
  r.Bind("Play", this, &ParticleSystem::Play);
  r.Bind("Stop", this, &ParticleSystem::Stop);
}

void ParticleModule::OnTimeAdvanced(float gameDt) {
  for (ParticleSystem* ps : systems_) ps->Simulate(gameDt);
}

size_t ParticleModule::ParticleCount() const {
  size_t n = 0;
  for (const ParticleSystem* ps : systems_) n += ps->particleCount();
  return n;
}

void ParticleModule::Unregister(ParticleSystem* ps) { std::erase(systems_, ps); }

}  // namespace tov
