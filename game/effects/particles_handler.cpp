/*
 * Runs the bursts as one routine that lives from activation to deactivation. Sounds go through
 * AudioManager::instance and are skipped while there is none.
 */
#include "game/effects/particles_handler.h"

#include "game/effects/audio_manager.h"
#include "platform/render/particle_system.h"

void ParticlesHandler::OnEnable() {
  // Each activation starts over from the first child.
  StopAllRoutines();
  StartRoutine(Celebrate());
}

void ParticlesHandler::OnDisable() { StopAllRoutines(); }

void ParticlesHandler::SetOverInterface(bool over) {
  for (size_t i = 0; i < gameObject()->childCount(); ++i)
    if (auto* ps = gameObject()->GetChild(i)->GetComponent<tov::ParticleSystem>()) ps->overInterface = over;
}

tov::Routine ParticlesHandler::Celebrate() {
  // Three children burst at 0.5, 1.0 and 1.5 s, the closing sound coming with the third; with no
  // children it plays at once.
  for (size_t i = 0;; ++i) {
    if (i >= gameObject()->childCount()) break;
    co_await tov::Wait(kSpacing);
    // Children may have been taken away during the wait.
    if (i >= gameObject()->childCount()) break;
    // A child without a particle system still takes its wait and its burst sound.
    if (auto* ps = gameObject()->GetChild(i)->GetComponent<tov::ParticleSystem>()) ps->Play();
    if (AudioManager::instance) AudioManager::instance->PlayLelComptParticleSound();
  }
  if (AudioManager::instance) AudioManager::instance->PlayLelComptSound();
}
