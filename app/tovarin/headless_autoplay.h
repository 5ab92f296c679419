#pragma once
// tovarin --headless --autoplay: the bot plays level after level on the headless host and
// one JSON line per level goes to standard output:
//   {"level":3,"result":"win","seconds":21.4,"matches":10,"frames":1290,"mean_us":310.2,"p99_us":902.5,"time_left":68.6}
// seconds and frames count from the level's start to its end (win or time up); the frame
// times are the wall-clock cost of the host's frames in between; time_left is what the
// level's clock had left at the end; a relaxed level (no clock) has "relaxed":true instead.
// The run keeps the data folder's reminder schedule and takes the push messages of its
// inbox, as the window does.
#include <cstdint>
#include <filesystem>

struct HeadlessAutoplayOptions {
  int levels = 1;
  uint64_t seed = 1;
  std::filesystem::path dataDir;
  /// The bot uses the boosters (--boosters).
  bool boosters = false;
  /// The bot plays at a player's pace (--pace human), its pace drawn from `seed`.
  bool humanPace = false;
};

/// Exit status: 0 when every level was won, 1 when one was lost or the run failed, 2 for
/// malformed content (the message names the file and the place).
int RunHeadlessAutoplay(const HeadlessAutoplayOptions& options);
