/*
 * Creates a named child under the board, gives it an audio source with clip and volume, and
 * returns it without starting it.
 */
#include "scenes/shared/sound_board.h"

namespace scenes {

tov::Ref<tov::AudioSource> AddAudioSource(tov::Scene& s, tov::GameObject* board, const char* name,
                                          const std::shared_ptr<tov::AudioClip>& clip, float volume) {
  auto* source = s.CreateObject(name, board)->AddComponent<tov::AudioSource>();
  source->clip = clip;
  source->SetVolume(volume);
  return source;
}

}  // namespace scenes
