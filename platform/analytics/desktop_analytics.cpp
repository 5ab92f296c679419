/*
 * Turns each logged event into one JSON line at the end of a file that is opened once and then
 * kept open. The dependency check on the worker and LogEvent both go through OpenFile, so
 * whichever comes first opens the file and the other finds it open. One mutex in State guards the
 * file, the failure flag, the collection switch and the user properties. A failed open or write is
 * final for the object: later events are dropped without another try.
 */
#include "platform/analytics/desktop_analytics.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/analytics/analytics_json.h"
#include "platform/analytics/analytics_worker.h"
#include "platform/core/log.h"
#include "platform/storage/folder.h"

namespace tov {

struct DesktopAnalyticsBackend::State {
  explicit State(Threads threads) : worker(threads) {}
  std::mutex mutex;
  // Empty before the first open and again after a failed write; `failed` tells the two apart.
  std::optional<PlainFile> out;
  bool failed = false;
  bool collectionEnabled = true;
  std::map<std::string, std::string> userProperties;
  // Last, so that it is joined before the file closes.
  AnalyticsWorker worker;
};

DesktopAnalyticsBackend::DesktopAnalyticsBackend(std::filesystem::path eventFile, Threads threads)
    : eventFile_(std::move(eventFile)), state_(std::make_unique<State>(threads)) {}

DesktopAnalyticsBackend::~DesktopAnalyticsBackend() = default;

std::shared_ptr<DesktopAnalyticsBackend> DesktopAnalyticsBackend::InDataFolder(const std::filesystem::path& dataFolder,
                                                                              Threads threads) {
  return std::make_shared<DesktopAnalyticsBackend>(dataFolder / kFileName, threads);
}

namespace {

// The event file, appended to and owner-only. Anything but a plain file in its place (a
// link, a pipe that would block every event) is set aside as a damaged file would be, and a
// new file started.
std::optional<PlainFile> OpenEventFile(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A bare file name has no parent path, so the current directory is opened in its place.
  std::optional<Folder> folder = Folder::Open(file.has_parent_path() ? file.parent_path() : ".", error);
  if (!folder) return std::nullopt;
  const std::string name = file.filename().string();
  Entry entry = folder->Look(name);
  if (entry.kind == EntryKind::Link || entry.kind == EntryKind::Special) {
    std::optional<std::string> aside = folder->SetAside(name, error);
    if (!aside) return std::nullopt;
    Log::Write("analytics: " + file.string() + " was " + entry.what + ", not a plain file; set aside as " +
               (folder->path() / *aside).string() + " and a new event file started");
  }
  std::optional<PlainFile> out = folder->OpenFile(name, {.write = true, .append = true, .create = true}, error);
  // A file that cannot be made private counts as not opened; it is dropped on return and the
  // caller gets the reason in `error`.
  if (out && !out->MakePrivate(error)) return std::nullopt;
  return out;
}

}  // namespace

// Called with the state's mutex held.
DependencyStatus DesktopAnalyticsBackend::OpenFile() {
  // An open file or an earlier failure settles the answer, so only the first call reaches the
  // disk.
  if (state_->out) return DependencyStatus::Available;
  if (state_->failed) return DependencyStatus::UnavailablePermission;
  std::string reason;
  state_->out = OpenEventFile(eventFile_, &reason);
  if (state_->out) return DependencyStatus::Available;
  state_->failed = true;
  Log::Write("analytics: cannot open the event file " + eventFile_.string() + ": " + reason + "; events are dropped");
  return DependencyStatus::UnavailablePermission;
}

void DesktopAnalyticsBackend::CheckAndFixDependencies(DependencyContinuation done) {
  state_->worker.Run([this, done = std::move(done)] {
    DependencyStatus status;
    {
      // The lock ends before `done` runs. The continuation may log events or set properties, which
      // take this same non-recursive mutex and would deadlock if it were still held.
      std::lock_guard lock(state_->mutex);
      status = OpenFile();
    }
    // Nothing of the object may be touched after this call, as the continuation may hold the last
    // reference to it.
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
  // Setting a name again replaces its value for later events; lines already written keep the old
  // one.
  state_->userProperties[name] = value;
}

void DesktopAnalyticsBackend::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(state_->mutex);
  // The switch is tested first, so an event logged while collection is off does not open or create
  // the file.
  if (!state_->collectionEnabled || OpenFile() != DependencyStatus::Available) return;
  AnalyticsEvent event{name, parameters, state_->userProperties};
  // Text that is not valid UTF-8 is written with replacement characters rather than refused.
  const std::string line = AnalyticsEventJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!state_->out->WriteAll(line, &error)) {
    Log::Write("analytics: writing the event file failed (" + error + "); events are dropped");
    // With the file gone and the flag set, OpenFile answers UnavailablePermission from here on, so
    // a lasting write error is logged once and not for each event.
    state_->out.reset();
    state_->failed = true;
  }
}

}  // namespace tov
