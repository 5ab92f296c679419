#pragma once
// A sound board's audio sources: one child object per effect under the board.
#include <memory>

#include "platform/audio/audio.h"
#include "platform/core/scene.h"

namespace scenes {

/// A source named `name` under `board`, playing `clip` at `volume`.
tov::Ref<tov::AudioSource> AddAudioSource(tov::Scene& scene, tov::GameObject* board, const char* name,
                                          const std::shared_ptr<tov::AudioClip>& clip, float volume = 1.0f);

}  // namespace scenes
