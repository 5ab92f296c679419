#pragma once
// The reward table: what a rewarded video watched to the end grants, by the reward kind in
// GameData::RewardType. Both networks' dispatchers grant through here.
//
//   "Spin"            the watch-video spin of the lucky wheel that asked
//   "ExtraTime"       the lose pop-up's continue (GameManager.ExtraTimeReward)
//   "EarnedCoins_X2"  the coin multiplier (GameManager.DoubleCoinsReward)
//   a booster's kind  one more of it (its row's rewardKind, booster_table.h: "Magnet",
//                     "Time", "Hind", "Freeze"); the live pages show the new count
//
// Kinds are compared exactly, in this order. A match sets the kind to "none" before the
// grant, so one video never grants twice; any other kind (also "" and "none") grants nothing
// and stays as it is.

/// Grants the pending reward kind; false when it names none.
bool GrantPendingReward();
