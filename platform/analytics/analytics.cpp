/*
 * Records analytics calls in memory, passes them on to an inner back end when there is one, and
 * routes the static Analytics calls to the current engine's active back end. Events are stored
 * with the user properties of that moment and stay until drained. A dependency check goes to the
 * inner back end or, without one, to a worker that reports a preset status; while checks are held
 * they queue until WaitForDependencyCheck starts them. One mutex guards the recorded state and is
 * released before inner calls and continuations, which may call back in.
 */
#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_json.h"

#include <mutex>
#include <utility>

#include "platform/analytics/analytics_worker.h"
#include "platform/core/engine.h"

namespace tov {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration. The switch has no default label, so compilers
  // can warn when a new status lacks a name.
  return "UnavailableOther";
}

const char* AnalyticsTypeName(const AnalyticsValue& value) {
  // Indexed by the variant's alternative, so the order must match AnalyticsValue: an int64_t is
  // alternative 1 and gives int64.
  static constexpr const char* kNames[] = {"string", "int64", "double"};
  return kNames[value.index()];
}

// Writes the type beside each value so a reader need not infer it from how the number looks. A
// parameter hint_used holding int64_t 1 becomes an object with name hint_used, type int64 and
// value 1.
nlohmann::json AnalyticsEventJson(const AnalyticsEvent& event) {
  // Made an array explicitly, so an event without parameters yields an empty list and not null.
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParameter& p : event.parameters) {
    nlohmann::json value = std::visit([](const auto& v) { return nlohmann::json(v); }, p.value);
    params.push_back({{"name", p.name}, {"type", AnalyticsTypeName(p.value)}, {"value", std::move(value)}});
  }
  return {{"event", event.name}, {"params", std::move(params)}, {"user", event.userProperties}};
}

// --- recording back end ---

struct RecordingAnalyticsBackend::State {
  explicit State(Threads threads) : worker(threads) {}
  mutable std::mutex mutex;
  DependencyStatus status = DependencyStatus::Available;
  std::vector<AnalyticsEvent> events;
  std::map<std::string, std::string> userProperties;
  std::optional<bool> collectionEnabled;
  int checks = 0;
  bool held = false;
  // Checks asked for while held, in order; started by WaitForDependencyCheck.
  std::vector<DependencyContinuation> heldChecks;
  // Last, so that it is joined before the rest goes.
  AnalyticsWorker worker;
};

RecordingAnalyticsBackend::RecordingAnalyticsBackend(std::shared_ptr<AnalyticsBackend> inner, Threads threads)
    : inner_(std::move(inner)), state_(std::make_unique<State>(threads)) {}

// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
RecordingAnalyticsBackend::~RecordingAnalyticsBackend() = default;

// A held check is counted when it is asked for, not when it starts. StartCheck is called outside
// the lock because it may take the same mutex.
void RecordingAnalyticsBackend::CheckAndFixDependencies(DependencyContinuation done) {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->checks;
    if (state_->held) {
      state_->heldChecks.push_back(std::move(done));
      return;
    }
  }
  StartCheck(std::move(done));
}

// With an inner back end the check is entirely its own, and the status set here plays no part.
void RecordingAnalyticsBackend::StartCheck(DependencyContinuation done) {
  if (inner_) {
    inner_->CheckAndFixDependencies(std::move(done));
    return;
  }
  DependencyStatus status;
  {
    std::lock_guard lock(state_->mutex);
    // The status is fixed when the check starts: a later SetDependencyStatus still reaches a held
    // check, but not one already given to the worker.
    status = state_->status;
  }
  state_->worker.Run([status, done = std::move(done)] { done(status); });
}

void RecordingAnalyticsBackend::WaitForDependencyCheck() {
  std::vector<DependencyContinuation> held;
  {
    std::lock_guard lock(state_->mutex);
    // Taken out under the lock and run outside it, so a continuation can ask for another check
    // without deadlock. If checks are still held, that one lands in the emptied list and waits for
    // the next call.
    held.swap(state_->heldChecks);
  }
  // One at a time, each finished before the next starts: the order is the order asked.
  for (DependencyContinuation& done : held) {
    StartCheck(std::move(done));
    JoinCheck();
  }
  // Also covers checks that were started directly, without being held, when the loop had nothing
  // to do.
  JoinCheck();
}

void RecordingAnalyticsBackend::JoinCheck() {
  if (inner_) inner_->WaitForDependencyCheck();
  state_->worker.Wait();
}

void RecordingAnalyticsBackend::HoldChecksUntilWait(bool held) {
  {
    std::lock_guard lock(state_->mutex);
    state_->held = held;
  }
  // Letting go starts whatever was queued and blocks until it is done, so no held check is left
  // behind.
  if (!held) WaitForDependencyCheck();
}

void RecordingAnalyticsBackend::SetCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(state_->mutex);
    // Noted and forwarded only; LogEvent here does not consult it and goes on recording.
    state_->collectionEnabled = enabled;
  }
  if (inner_) inner_->SetCollectionEnabled(enabled);
}

void RecordingAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
  {
    std::lock_guard lock(state_->mutex);
    state_->userProperties[name] = value;
  }
  if (inner_) inner_->SetUserProperty(name, value);
}

void RecordingAnalyticsBackend::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  {
    std::lock_guard lock(state_->mutex);
    // Copies the properties, so changing one later leaves events already recorded as they were.
    state_->events.push_back({name, parameters, state_->userProperties});
  }
  if (inner_) inner_->LogEvent(name, parameters);
}

void RecordingAnalyticsBackend::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(state_->mutex);
  state_->status = status;
}

// Empties the events alone; user properties, the collection switch and the check count carry on.
std::vector<AnalyticsEvent> RecordingAnalyticsBackend::Drain() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->events, {});
}

std::map<std::string, std::string> RecordingAnalyticsBackend::userProperties() const {
  std::lock_guard lock(state_->mutex);
  return state_->userProperties;
}

std::optional<bool> RecordingAnalyticsBackend::collectionEnabled() const {
  std::lock_guard lock(state_->mutex);
  return state_->collectionEnabled;
}

int RecordingAnalyticsBackend::dependencyChecks() const {
  std::lock_guard lock(state_->mutex);
  return state_->checks;
}

// --- module and facade ---

AnalyticsModule::AnalyticsModule(Engine& engine) {
  auto recording = std::make_shared<RecordingAnalyticsBackend>(nullptr, engine.threads());
  // Taken before the move below empties the local pointer. It owns nothing and stays valid only as
  // long as backend_ holds the same object.
  recording_ = recording.get();
  backend_ = std::move(recording);
}

AnalyticsModule::~AnalyticsModule() = default;

void AnalyticsModule::UseBackend(std::shared_ptr<AnalyticsBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  // Refreshed together with backend_, or it would point at the replaced back end. Only the
  // outermost object is tested, so a recorder wrapped inside another kind of back end gives null.
  recording_ = dynamic_cast<RecordingAnalyticsBackend*>(backend_.get());
}

// Returns a shared pointer by value, so a caller that keeps it can go on using that back end after
// UseBackend has replaced it in the module.
std::shared_ptr<AnalyticsBackend> Analytics::Sdk() { return Engine::Current().Module<AnalyticsModule>().backend(); }

void Analytics::CheckAndFixDependenciesAsync(DependencyContinuation done) { Sdk()->CheckAndFixDependencies(std::move(done)); }

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { Sdk()->SetCollectionEnabled(enabled); }

void Analytics::SetUserProperty(const std::string& name, const std::string& value) { Sdk()->SetUserProperty(name, value); }

void Analytics::LogEvent(const std::string& name) { Sdk()->LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  Sdk()->LogEvent(name, {{parameter, value}});
}

// The argument's type picks the stored alternative: 3 arrives here through the int overload and is
// kept as int64, while 3.0 takes the double overload.
void Analytics::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
  Sdk()->LogEvent(name, {{parameter, value}});
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
  Sdk()->LogEvent(name, {{parameter, value}});
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  Sdk()->LogEvent(name, parameters);
}

}  // namespace tov
