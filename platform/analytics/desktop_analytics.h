#pragma once
// The desktop stand-in for the analytics SDK: every event, with its typed parameters and
// the user properties set at that moment, becomes one JSON line appended to an event file
// (by default "analytics.jsonl" in the data folder), flushed line by line.
//
//   {"event":"level_fail","params":[{"name":"level_name","type":"string","value":"Tovarin 7"},...],
//    "user":{"sign_up_method":"Google"}}
//
// The dependency check runs on a worker thread: it creates the folder if needed and opens
// the file for appending. A file that cannot be opened is logged once; its events are lost.
#include <filesystem>
#include <memory>

#include "platform/analytics/analytics.h"

namespace tov {

class DesktopAnalyticsBackend : public AnalyticsBackend {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// The dependency check runs on a thread of its own, or with Threads::None queued.
  explicit DesktopAnalyticsBackend(std::filesystem::path eventFile, Threads threads = Threads::Own);
  ~DesktopAnalyticsBackend() override;
  /// The back end writing `kFileName` in `dataFolder`.
  static std::shared_ptr<DesktopAnalyticsBackend> InDataFolder(const std::filesystem::path& dataFolder,
                                                               Threads threads = Threads::Own);

  void CheckAndFixDependencies(DependencyContinuation done) override;
  void WaitForDependencyCheck() override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  const std::filesystem::path& eventFile() const { return eventFile_; }

 private:
  struct State;
  DependencyStatus OpenFile();
  std::filesystem::path eventFile_;
  std::unique_ptr<State> state_;
};

}  // namespace tov
