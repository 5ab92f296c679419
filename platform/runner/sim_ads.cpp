// The scenario runner's "ads" op, which sets how the stand-in ad networks behave, and the
// "ads" record of "events".
#include <array>
#include <string_view>

#include "platform/ads/ads_module.h"
#include "platform/inspect/inspector.h"
#include "platform/runner/sim_command.h"

namespace tov {
namespace {

using Command = SimSession::Command;

// The messages in Seconds spell this limit out as 600, so the two must change together.
constexpr double kMaxSeconds = 600.0;
// The order matters: ShowOf and Ads pick these by index, 0 for finish, 1 for close and 2 for fail.
constexpr std::array<std::string_view, 3> kShows = {"finish", "close", "fail"};

// Null means the command has no such section. An unknown name inside one is an error, so a
// misspelt setting is reported instead of being quietly ignored.
const nlohmann::json* Section(const Command& cmd, const char* key, std::initializer_list<std::string_view> allowed) {
  const nlohmann::json* section = cmd.Find(key);
  if (!section) return nullptr;
  if (!section->is_object()) cmd.BadArgument(key, "an object");
  for (const auto& [name, value] : section->items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || name == a;
    if (!known) cmd.Fail(Quote(key) + " has no setting " + Quote(name));
  }
  return section;
}

// An absent key yields `current`, so a command changes only the settings it names.
bool Flag(const Command& cmd, const nlohmann::json& section, const char* section_name, const char* key, bool current) {
  auto it = section.find(key);
  if (it == section.end()) return current;
  if (!it->is_boolean()) cmd.Fail(Quote(std::string(section_name) + "." + key) + " must be true or false, got " + Preview(*it));
  return it->get<bool>();
}

double Seconds(const Command& cmd, const nlohmann::json& where, const std::string& name, const char* key, double current,
               double min) {
  auto it = where.find(key);
  if (it == where.end()) return current;
  // Phrased as "not within the range" so that NaN, for which every comparison is false, is refused
  // too.
  if (!it->is_number() || !(it->get<double>() >= min && it->get<double>() <= kMaxSeconds))
    cmd.Fail(Quote(name) + " must be a number of seconds " + (min > 0 ? "above 0 and at most 600" : "from 0 to 600") +
             ", got " + Preview(*it));
  return it->get<double>();
}

// The reverse of the mapping in Ads. The fail rate is looked at first, so "fail" wins whatever
// viewerCloses says.
std::string_view ShowOf(const StandInPrimarySettings& p) {
  if (p.showFailRate >= 1.0) return kShows[2];
  return p.viewerCloses ? kShows[1] : kShows[0];
}

// Gives back the number that "result" takes, with failure again ahead of skipping.
int ResultOf(const StandInSecondarySettings& s) {
  if (s.showFailRate >= 1.0) return static_cast<int>(ShowResult::Failed);
  return static_cast<int>(s.viewerSkips ? ShowResult::Skipped : ShowResult::Finished);
}

}  // namespace

SimJson SimSession::Ads(const Command& cmd) {
  StandInAds* ads = host_->engine().Module<AdsModule>().standIns();
  if (!ads) cmd.Fail("the ad networks are not the stand-ins");
  // A copy to edit: settings the command leaves out keep their values, and a failure further down
  // drops the copy with the networks untouched.
  StandInSettings s = ads->settings();
  std::optional<bool> ready;
  // Everything is checked before anything changes.
  if (const nlohmann::json* p = Section(cmd, "primary", {"fill", "show", "loadSeconds"})) {
    // Only the rates 1 and 0 are ever written, which leaves nothing to chance. A current rate
    // below 1 counts as no fill.
    s.primary.fillRate = Flag(cmd, *p, "primary", "fill", s.primary.fillRate >= 1.0) ? 1.0 : 0.0;
    if (auto it = p->find("show"); it != p->end()) {
      // A value that is not a text becomes an empty view, which matches none of the names, so one
      // message covers a wrong type and an unknown name.
      std::string_view show = it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
      if (show != kShows[0] && show != kShows[1] && show != kShows[2])
        cmd.Fail("\"primary.show\" must be \"finish\", \"close\" or \"fail\", got " + Preview(*it));
      // Both fields are written each time, so a choice replaces the one before: "close" after
      // "fail" sets the rate back to 0 and viewerCloses to true.
      s.primary.showFailRate = show == kShows[2] ? 1.0 : 0.0;
      s.primary.viewerCloses = show == kShows[1];
    }
    s.primary.loadSeconds = Seconds(cmd, *p, "primary.loadSeconds", "loadSeconds", s.primary.loadSeconds, 0.0);
  }
  if (const nlohmann::json* sec = Section(cmd, "secondary", {"ready", "result"})) {
    // The presence test keeps `ready` empty when the command does not name it, and
    // SetSecondaryReady is then not called.
    if (sec->contains("ready")) ready = Flag(cmd, *sec, "secondary", "ready", true);
    if (ready) s.secondary.fillRate = *ready ? 1.0 : 0.0;
    if (auto it = sec->find("result"); it != sec->end()) {
      // The range is checked before the cast to the enum. An unsigned number too big for int64_t
      // turns negative when read and is refused as well.
      if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 2)
        cmd.Fail("\"secondary.result\" must be 0 (failed), 1 (skipped) or 2 (finished), got " + Preview(*it));
      const auto result = static_cast<ShowResult>(it->get<int>());
      s.secondary.showFailRate = result == ShowResult::Failed ? 1.0 : 0.0;
      s.secondary.viewerSkips = result == ShowResult::Skipped;
    }
  }
  // "seconds" stands at the top level of the command, so the whole command is the object searched.
  s.videoSeconds = Seconds(cmd, cmd.json(), "seconds", "seconds", s.videoSeconds, 1e-3);
  if (const nlohmann::json* silent = cmd.Find("silent")) {
    if (!silent->is_boolean()) cmd.BadArgument("silent", "true or false");
    // False sets the delay to 0; it does not bring back an earlier value.
    s.reportSeconds = silent->get<bool>() ? StandInSettings::kNever : 0.0;
  }

  ads->SetSettings(s);
  if (ready) ads->SetSecondaryReady(*ready);
  SimJson answer{{"ok", true}};
  answer["primary"] = SimJson{{"fill", s.primary.fillRate >= 1.0},
                              {"show", std::string(ShowOf(s.primary))},
                              {"loadSeconds", NumberJson(s.primary.loadSeconds)},
                              {"loaded", ads->primaryLoaded()}};
  answer["secondary"] = SimJson{{"ready", s.secondary.fillRate >= 1.0}, {"result", ResultOf(s.secondary)}};
  answer["seconds"] = NumberJson(s.videoSeconds);
  answer["silent"] = s.reportSeconds == StandInSettings::kNever;
  return answer;
}

SimJson SimSession::AdsEvents() {
  SimJson out = SimJson::array();
  StandInAds* ads = host_->engine().Module<AdsModule>().standIns();
  if (!ads) return out;
  for (const AdsEvent& e : ads->DrainEvents()) {
    SimJson j{{"network", e.network}, {"event", e.event}};
    if (!e.unit.empty()) j["unit"] = e.unit;
    if (!e.placement.empty()) j["placement"] = e.placement;
    // Tests presence, not value, so a result of 0 is still written; the same goes for a testMode
    // of false below.
    if (e.result) j["result"] = *e.result;
    if (e.testMode) j["testMode"] = *e.testMode;
    if (!e.error.empty()) j["error"] = e.error;
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace tov
