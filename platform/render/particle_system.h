#pragma once
// Particle bursts simulated on the CPU, on game time (they stand still at time scale 0),
// also headless, so tests and the inspector see the counts a renderer would draw.
// Particles live in world space: moving the emitter does not drag live particles along.
// Each system draws from its own generator, seeded from `seed` at its first play, so runs
// repeat exactly and never disturb the global random stream.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_module.h"
#include "platform/core/random.h"

namespace tov {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0;
  Color color;
};

class ParticleSystem : public Component {
  TOV_COMPONENT(ParticleSystem)

 public:
  /// Particles emitted by each burst.
  int burstCount = 20;
  /// A looping system bursts again every `duration` seconds; a single burst counts as
  /// playing for at least this long, and until its last particle dies.
  float duration = 1.0f;
  bool looping = false;
  /// Plays each time the component becomes enabled on an active object. A component added
  /// to an active object outside a scene build wakes at once: set fields first.
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  /// Fraction of the start speed that may randomly be taken off a particle (0: none).
  float speedSpread = 0.5f;
  /// Particles leave within this angle (degrees) of the emitter's local +y; 180: every way.
  float coneAngle = 180.0f;
  float startSize = 0.2f;
  /// Size at the end of a particle's life, as a multiple of its start size.
  float endSizeScale = 1.0f;
  Color startColor = Color::White();
  /// Alpha falls to 0 over each particle's life.
  bool fadeOut = true;
  /// Multiple of 9.81 m/s² pulling down (world -y).
  float gravityModifier = 1.0f;
  int maxParticles = 1000;
  /// Drawn over the user interface (a celebration over a result page) instead of among the
  /// world's objects; the particles still live in world space.
  bool overInterface = false;
  uint64_t seed = 1;

  /// Starts a burst (another one if already playing). Does nothing while the component is
  /// disabled or its object is inactive.
  void Play();
  /// Stops emitting; live particles play out.
  void Stop();
  /// Removes every live particle.
  void Clear();

  bool isPlaying() const { return run_.playing; }
  /// Plays that took effect since creation.
  int playCount() const { return run_.playCount; }
  size_t particleCount() const { return run_.particles.size(); }
  const std::vector<Particle>& particles() const { return run_.particles; }

  /// Advances the simulation by `dt` seconds of game time (the ParticleModule calls this).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void Emit(int count);
  Vec3 RandomDirection();

  // Live state; a cloned system starts fresh with the same settings.
  struct Run {
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) = delete;
    std::vector<Particle> particles;
    Pcg32 rng;
    bool seeded = false;
    bool playing = false;
    float elapsed = 0;
    int playCount = 0;
  };
  Run run_;
};

/// Advances every enabled particle system on game time (step 4 of the frame).
class ParticleModule : public EngineModule {
 public:
  explicit ParticleModule(Engine&) {}
  void OnTimeAdvanced(float gameDt) override;
  /// Enabled systems, in the order they were enabled.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  size_t ParticleCount() const;

  void Register(ParticleSystem* ps) { systems_.push_back(ps); }
  void Unregister(ParticleSystem* ps);

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace tov
