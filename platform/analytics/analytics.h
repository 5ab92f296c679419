#pragma once
// The analytics SDK the game reports to: a dependency check that completes on a worker
// thread, a collection switch, user properties, and events with typed parameters (text,
// 64-bit integer, double). Every back end is safe to call from any thread, because the
// dependency check's continuation runs where the check finished.
//
// The back end lives in an engine module, so each engine (and each test) starts with the
// recording fake; the desktop host installs the event file (desktop_analytics.h).
//
//   Analytics::LogEvent("level_fail", {{"hint_used", int64_t{1}}});
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/threads.h"

namespace tov {

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
  bool operator==(const AnalyticsParameter&) const = default;
};

/// One logged event as the back end received it.
struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  /// The user properties set when the event was logged.
  std::map<std::string, std::string> userProperties;
};

/// What the dependency check found. Only `Available` means the SDK can run fully.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
/// "Available", "UnavailablePermission", ...
const char* DependencyStatusName(DependencyStatus status);

/// The SDK's own predefined event, parameter and user property names.
namespace analytics_names {
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelUp = "level_up";
inline constexpr const char* kEventPostScore = "post_score";
inline constexpr const char* kEventJoinGroup = "join_group";
inline constexpr const char* kEventSearch = "search";
inline constexpr const char* kParameterLevelName = "level_name";
inline constexpr const char* kParameterLevel = "level";
inline constexpr const char* kParameterCharacter = "character";
inline constexpr const char* kParameterScore = "score";
inline constexpr const char* kParameterGroupId = "group_id";
inline constexpr const char* kParameterSearchTerm = "search_term";
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
}  // namespace analytics_names

/// "string", "int64" or "double".
const char* AnalyticsTypeName(const AnalyticsValue& value);

using DependencyContinuation = std::function<void(DependencyStatus)>;

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  /// Starts checking (and where possible fixing) what the SDK needs and returns at once;
  /// `done` runs later on a worker thread, never on the caller's.
  virtual void CheckAndFixDependencies(DependencyContinuation done) = 0;
  /// Blocks until a running dependency check has run its continuation.
  virtual void WaitForDependencyCheck() = 0;
  /// Collection is on until switched off; events logged while it is off are dropped.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

/// The test fake and decorator: records every call, in order, and forwards it to `inner`
/// when one is given (so the desktop file and the scenario runner both see events). Without
/// an inner back end, the dependency check completes on a worker thread with the status set
/// by SetDependencyStatus (default Available).
class RecordingAnalyticsBackend : public AnalyticsBackend {
 public:
  /// Reports checks from a thread of its own, or with Threads::None from the main-thread queue.
  explicit RecordingAnalyticsBackend(std::shared_ptr<AnalyticsBackend> inner = nullptr, Threads threads = Threads::Own);
  ~RecordingAnalyticsBackend() override;

  void CheckAndFixDependencies(DependencyContinuation done) override;
  void WaitForDependencyCheck() override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  void SetDependencyStatus(DependencyStatus status);
  /// Held: a dependency check asked for is started only by the next WaitForDependencyCheck,
  /// which then waits for it, so the check and its continuation land where the caller
  /// waits (the headless host: at the end of the frame that asked) however fast the worker
  /// thread is. The continuation still runs on a worker thread.
  void HoldChecksUntilWait(bool held);
  /// Events logged since the last Drain (also those dropped while collection was off),
  /// oldest first; forgets them.
  std::vector<AnalyticsEvent> Drain();
  std::map<std::string, std::string> userProperties() const;
  /// Unset until SetCollectionEnabled was called.
  std::optional<bool> collectionEnabled() const;
  int dependencyChecks() const;

 private:
  struct State;
  void StartCheck(DependencyContinuation done);
  void JoinCheck();

  std::shared_ptr<AnalyticsBackend> inner_;
  std::unique_ptr<State> state_;
};

class AnalyticsModule : public EngineModule {
 public:
  explicit AnalyticsModule(Engine&);
  ~AnalyticsModule() override;
  const std::shared_ptr<AnalyticsBackend>& backend() const { return backend_; }
  /// Replaces the back end (null is ignored).
  void UseBackend(std::shared_ptr<AnalyticsBackend> backend);
  /// The active back end when it is a recording one, else null.
  RecordingAnalyticsBackend* recording() const { return recording_; }

 private:
  std::shared_ptr<AnalyticsBackend> backend_;
  RecordingAnalyticsBackend* recording_ = nullptr;
};

/// The game's calls, on the current engine's back end (main thread). Code that runs on a
/// worker thread (a dependency check's continuation) keeps the shared back end from Sdk().
struct Analytics {
  static std::shared_ptr<AnalyticsBackend> Sdk();
  static void CheckAndFixDependenciesAsync(DependencyContinuation done);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
  static void LogEvent(const std::string& name, const std::string& parameter, int value) {
    LogEvent(name, parameter, static_cast<int64_t>(value));
  }
  static void LogEvent(const std::string& name, const std::string& parameter, double value);
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
};

}  // namespace tov
