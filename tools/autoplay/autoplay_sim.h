#pragma once
// The scenario runner's {"op":"autoplay"}: plays the live level with the bot.
//
//   {"op":"autoplay"}                 until the level is won or lost
//   {"op":"autoplay","matches":N}     until N more pairs are removed, or the level ends
//   optional "frames": at most this many frames (default 36000, ten minutes of play)
//   optional "boosters": true lets the bot use the boosters (see autoplay_boosters.cpp)
//   optional "pace": "human" plays at a player's pace (autoplay_bot.h, HumanPace)
//
// answers {"ok":true,"result":"playing"|"win"|"lose","matches":n,"frames":f,"time":t}
// with the pairs removed and the frames run by this op, and the game time at its end.

namespace tov {
class SimSession;
}

/// Adds "autoplay" to the session's ops.
void AddAutoplayOp(tov::SimSession& session);
