#include "tools/monkey/monkey_watch.h"

#include <algorithm>
#include <sstream>

#include "game/progress/booster_table.h"
#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/ads/stand_in_ads.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr const char* kLedger = "ledger: ";
constexpr const char* kGranted = "reward granted: ";
// A watched video's grant lands 0.8 s after the video; well before this many frames.
constexpr int kGrantFrames = 240;
// Two seconds of frames with a tween waiting at time scale 0: a pop-up stuck half open.
constexpr int kFrozenTweenFrames = 120;
// The secondary network's "finished" show result.
constexpr int kFinished = 2;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

MonkeyWatch::MonkeyWatch(tov::HeadlessHost& host) : host_(host) {
  // What happened before the watch began is not its to account for.
  tov::Log::Drain();
  if (tov::StandInAds* ads = host_.engine().Module<tov::AdsModule>().standIns()) ads->DrainEvents();
  stored_ = Read();
}

const std::vector<std::string>& MonkeyWatch::Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out = {GameData::kCoinsKey};
    for (const BoosterRow& row : kBoosters) out.emplace_back(row.stockKey);
    return out;
  }();
  return keys;
}

bool MonkeyWatch::IsErrorLine(const std::string& line) {
  // The stand-in networks' own failures are part of the play (--ads fail, no fill); what
  // they report is how the game learns of them, not a fault of the game.
  for (const char* expected : {"HandleRewardedAdFailedToLoad", "The ad failed to be shown.", "FailedToShow"})
    if (line.find(expected) != std::string::npos) return false;
  for (const char* marker : {"error", "Error", "cannot", "failed", "damaged", "outside the", "no level to build"})
    if (line.find(marker) != std::string::npos) return true;
  return false;
}

std::map<std::string, int> MonkeyWatch::Read() const {
  std::map<std::string, int> now;
  for (const std::string& key : Keys()) now[key] = tov::Prefs::GetInt(key);
  return now;
}

void MonkeyWatch::Rebase() {
  stored_ = Read();
  frozenTweenFrames_ = 0;
}

void MonkeyWatch::ReadLog(std::map<std::string, long long>& explained, std::vector<std::string>& breaks) {
  for (const std::string& line : tov::Log::Drain()) {
    if (StartsWith(line, kLedger)) {
      ++ledgerLines_;
      notes_.push_back(line);
      std::istringstream in(line.substr(std::string(kLedger).size()));
      std::string key;
      long long change = 0;
      if (!(in >> key >> change)) {
        breaks.push_back("a ledger line the monkey cannot read: \"" + line + "\"");
        continue;
      }
      explained[key] += change;
      // "(run 3)", "(video 7)": such an occasion pays or costs once.
      if (line.find(" (") != std::string::npos && line.back() == ')' && !occasions_.insert(line).second)
        breaks.push_back("paid twice for one occasion: \"" + line + "\"");
    } else if (StartsWith(line, kGranted)) {
      notes_.push_back(line);
      if (pendingGrants_.empty()) breaks.push_back("granted with no video watched to the end: \"" + line + "\"");
      else pendingGrants_.erase(pendingGrants_.begin());
    } else if (IsErrorLine(line)) {
      breaks.push_back("error line: \"" + line + "\"");
    }
  }
}

void MonkeyWatch::ReadAds() {
  tov::StandInAds* ads = host_.engine().Module<tov::AdsModule>().standIns();
  if (!ads) return;
  for (const tov::AdsEvent& e : ads->DrainEvents()) {
    const bool watched = (e.network == "primary" && e.event == "earnedReward") ||
                         (e.network == "secondary" && e.event == "result" && e.result == kFinished);
    if (!watched) continue;
    ++videosWatched_;
    notes_.push_back(e.network + " video watched to the end");
    pendingGrants_.push_back(kGrantFrames);
  }
}

std::vector<std::string> MonkeyWatch::Check(int frames) {
  std::vector<std::string> breaks;
  // The grants due from earlier videos count down before this step's videos join them.
  for (int& left : pendingGrants_) left -= frames;
  ReadAds();
  std::map<std::string, long long> explained;
  ReadLog(explained, breaks);

  const std::map<std::string, int> now = Read();
  for (const std::string& key : Keys()) {
    const long long change = static_cast<long long>(now.at(key)) - stored_.at(key);
    if (change != explained[key])
      breaks.push_back(key + " changed by " + std::to_string(change) + ", the ledger says " + std::to_string(explained[key]) +
                       " (from " + std::to_string(stored_.at(key)) + " to " + std::to_string(now.at(key)) + ")");
    if (key != "Coins" && now.at(key) < 0) breaks.push_back("stock " + key + " is " + std::to_string(now.at(key)));
  }
  if (now.at("Coins") < 0) breaks.push_back("Coins is " + std::to_string(now.at("Coins")));
  explained.erase(explained.begin(), explained.end());
  stored_ = now;

  if (std::any_of(pendingGrants_.begin(), pendingGrants_.end(), [](int left) { return left <= 0; })) {
    breaks.push_back("a video watched to the end granted nothing");
    pendingGrants_.erase(std::remove_if(pendingGrants_.begin(), pendingGrants_.end(), [](int left) { return left <= 0; }),
                         pendingGrants_.end());
  }

  // A pop-up grows and shrinks by its scale and offers buttons; what else waits for the
  // clock while the game is paused (a booster's flight, a label) is paused with it.
  std::string popup;
  if (host_.engine().timeScale() == 0.0f && !host_.engine().held())
    for (tov::GameObject* obj : host_.engine().Module<tov::TweenRunner>().Targets(tov::TweenKind::LocalScale))
      if (obj->activeInHierarchy() && obj->GetComponent<tov::RectTransform>() && obj->GetComponentInChildren<tov::Button>())
        popup = obj->HierarchyPath();
  frozenTweenFrames_ = popup.empty() ? 0 : frozenTweenFrames_ + frames;
  if (frozenTweenFrames_ >= kFrozenTweenFrames) {
    breaks.push_back("a pop-up stays mid-tween with the time scale at 0: " + popup);
    frozenTweenFrames_ = 0;
  }
  return breaks;
}
