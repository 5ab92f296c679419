#pragma once
// The monkey: a seeded random player for the whole game. Step by step it taps visible
// buttons (now and then twice, 1 to 30 frames apart), taps anywhere, drags toys toward the
// tray or anywhere, presses Escape, sends the game to the background and back, lets the
// bot play for a while (so levels are won, lost and their pop-ups come), or just waits,
// across the loading scene, the home page, the levels, their pop-ups and the videos. After
// every step MonkeyWatch checks the ledger and the other invariants; every so often a
// rescue checks that Escape and the visible buttons lead, within a few seconds, to a
// running level or a page with a way on. Nothing is reached into: every action goes
// through the pointer, the keyboard or the application's background hold.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tov {
class Button;
class Engine;
class HeadlessHost;
}  // namespace tov

struct MonkeyOptions {
  uint64_t seed = 1;
  /// Seconds of play (frames times their length) to run for.
  double seconds = 120.0;
  /// The run stops after this many breaks.
  int maxBreaks = 20;
};

struct MonkeyBreak {
  /// Seconds of play into the run.
  double at = 0;
  int step = 0;
  std::string what;
  /// The scene and the last few actions before it, to find it again.
  std::string where;
};

struct MonkeyReport {
  int steps = 0;
  double seconds = 0;
  int rescues = 0;
  int videos = 0;
  int ledgerLines = 0;
  int levelsStarted = 0;
  std::vector<MonkeyBreak> breaks;
};

/// Plays the host's game from its current scene (the loading scene if none is loaded).
MonkeyReport RunMonkey(tov::HeadlessHost& host, const MonkeyOptions& options);

/// A button a finger could tap now, and where.
struct MonkeyButton {
  tov::Button* button;
  tov::Vec2 at;
  std::string name;
};

/// The interactable buttons whose middle is on the screen and takes the press there.
std::vector<MonkeyButton> TappableButtons(tov::Engine& engine);
