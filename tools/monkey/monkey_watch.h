#pragma once
// What the monkey checks after every step, from outside the game: the stored coins and
// stocks move only as the ledger lines in the log say (and each occasion pays once), no
// stock is below 0, every video watched to the end is followed by its grant, no tween waits
// with the time scale at 0, and no error line is logged.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tov {
class HeadlessHost;
}

class MonkeyWatch {
 public:
  explicit MonkeyWatch(tov::HeadlessHost& host);

  /// Reads the store, the log and the ad networks' record since the last call (or since
  /// the watch was made); returns what broke, one line each. `frames` is how many frames
  /// ran since the last call.
  std::vector<std::string> Check(int frames);
  /// Takes the store as it is now as the new start: after a break, so one fault is told
  /// once. Videos still waiting for their grants keep waiting.
  void Rebase();

  /// The stored keys the ledger accounts for.
  static const std::vector<std::string>& Keys();
  /// A log line that says something went wrong ("" when it does not).
  static bool IsErrorLine(const std::string& line);

  /// What the watch saw since the last call (videos watched, grants, ledger lines), for
  /// the trail of actions a break is told with.
  std::vector<std::string> TakeNotes() { return std::move(notes_); }

  int videosWatched() const { return videosWatched_; }
  int ledgerLines() const { return ledgerLines_; }

 private:
  std::map<std::string, int> Read() const;
  void ReadLog(std::map<std::string, long long>& explained, std::vector<std::string>& breaks);
  void ReadAds();

  tov::HeadlessHost& host_;
  std::map<std::string, int> stored_;
  /// Ledger lines that named an occasion, to find one paid twice.
  std::set<std::string> occasions_;
  /// Frames left for each watched video's grant to land.
  std::vector<int> pendingGrants_;
  std::vector<std::string> notes_;
  int frozenTweenFrames_ = 0;
  int videosWatched_ = 0;
  int ledgerLines_ = 0;
};
