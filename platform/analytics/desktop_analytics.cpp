/*
 * Appends each analytics event to a file as one line of JSON. The dependency check opens the file
 * on the worker thread, and LogEvent opens it itself if no check has done so; both go through
 * OpenFile under the state's mutex, so the file is opened once. A failed open or write is
 * remembered, and from then on events are dropped without further log lines.
 */
#include "platform/analytics/desktop_analytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/analytics/analytics_worker.h"
#include "platform/core/log.h"

namespace tov {

struct DesktopAnalyticsBackend::State {
  std::mutex mutex;
  std::ofstream out;
  // Never cleared once set, so neither a later check nor a later event tries the file again.
  bool failed = false;
  bool collectionEnabled = true;
  std::map<std::string, std::string> userProperties;
  // Last, so that it is joined before the file closes.
  AnalyticsWorker worker;
};

DesktopAnalyticsBackend::DesktopAnalyticsBackend(std::filesystem::path eventFile)
    : eventFile_(std::move(eventFile)), state_(std::make_unique<State>()) {}

DesktopAnalyticsBackend::~DesktopAnalyticsBackend() = default;

std::shared_ptr<DesktopAnalyticsBackend> DesktopAnalyticsBackend::InDataFolder(const std::filesystem::path& dataFolder) {
  return std::make_shared<DesktopAnalyticsBackend>(dataFolder / kFileName);
}

// Called with the state's mutex held.
DependencyStatus DesktopAnalyticsBackend::OpenFile() {
  // The open test comes first; after a failed write the stream is closed and the flag set, so the
  // next line answers.
  if (state_->out.is_open()) return DependencyStatus::Available;
  if (state_->failed) return DependencyStatus::UnavailablePermission;
  std::error_code ec;
  // The error_code overload does not throw, and a failure here is not final: the open below
  // decides. A bare file name has no parent folder to create.
  if (eventFile_.has_parent_path()) std::filesystem::create_directories(eventFile_.parent_path(), ec);
  // Cleared so that a value left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
  // Windows.
  state_->out.open(eventFile_, std::ios::out | std::ios::app | std::ios::binary);
  if (state_->out.is_open()) return DependencyStatus::Available;
  state_->failed = true;
  std::string reason = errno ? std::strerror(errno) : (ec ? ec.message() : std::string("unknown error"));
  Log::Write("analytics: cannot open the event file " + eventFile_.string() + ": " + reason + "; events are dropped");
  return DependencyStatus::UnavailablePermission;
}

void DesktopAnalyticsBackend::CheckAndFixDependencies(DependencyContinuation done) {
  state_->worker.Run([this, done = std::move(done)] {
    DependencyStatus status;
    {
      // Released before done runs, since the continuation may log events or set properties here,
      // which lock the same mutex.
      std::lock_guard lock(state_->mutex);
      status = OpenFile();
    }
    done(status);
  });
}

void DesktopAnalyticsBackend::WaitForDependencyCheck() { state_->worker.Wait(); }

void DesktopAnalyticsBackend::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(state_->mutex);
  state_->collectionEnabled = enabled;
}

void DesktopAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(state_->mutex);
  state_->userProperties[name] = value;
}

void DesktopAnalyticsBackend::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(state_->mutex);
  // The switch is tested first, so logging while collection is off does not create the file.
  if (!state_->collectionEnabled || OpenFile() != DependencyStatus::Available) return;
  AnalyticsEvent event{name, parameters, state_->userProperties};
  // Text that is not valid UTF-8 is written with replacement characters rather than refused.
  state_->out << AnalyticsEventJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Pushes the line out now, so that the test below sees a write error at this event and not at
  // some later one.
  state_->out.flush();
  if (!state_->out) {
    Log::Write("analytics: writing the event file " + eventFile_.string() + " failed; events are dropped");
    state_->out.close();
    state_->failed = true;
  }
}

}  // namespace tov
