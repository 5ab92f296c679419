#pragma once
// What this game sounds like: short effects and a background music loop, synthesized from
// the engine's building blocks. Each call makes its clip afresh, which computes its samples
// when they are first asked for (a headless run never does) and always the same ones; peaks
// stay inside -1..1.
//
// Clip names: "click", "tick", "error", "match", "coin", "burst", "levelComplete", "music".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sounds {

/// A short tick for buttons.
std::shared_ptr<tov::AudioClip> Click();
/// A clock's tick for each of the countdown's last seconds.
std::shared_ptr<tov::AudioClip> ClockTick();
/// A low buzz for a wrong object; it restarts every physics step while the object stays,
/// so it is short and starts without a click.
std::shared_ptr<tov::AudioClip> ErrorBuzz();
/// Two bell notes rising, for a removed pair.
std::shared_ptr<tov::AudioClip> MatchChime();
/// A bright two-step blip for a flying coin.
std::shared_ptr<tov::AudioClip> Coin();
/// A popping burst with sparkles, for each burst of the celebration.
std::shared_ptr<tov::AudioClip> CelebrationBurst();
/// A rising fanfare ending on a held chord.
std::shared_ptr<tov::AudioClip> LevelComplete();
/// Eight seconds of light music that loops without a seam (its tails wrap to the start).
std::shared_ptr<tov::AudioClip> MusicLoop();

/// Every clip name, in the order above.
const std::vector<std::string>& ClipNames();
/// The clip of that name; null for any other name.
std::shared_ptr<tov::AudioClip> ByName(std::string_view name);

}  // namespace sounds
