#include "platform/notifications/desktop_notifications.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/log.h"

namespace tov {
namespace {

using std::chrono::milliseconds;
using Steady = std::chrono::steady_clock;

// The thread looks at the schedule at least this often: another process (a second copy of
// the game, or --deliver-due) may have changed it.
constexpr milliseconds kLongestSleep{60'000};
// After a notification could not be shown, the next try.
constexpr milliseconds kRetryAfter{60'000};

}  // namespace

struct DesktopNotificationBackend::State {
  DesktopNotificationOptions options;
  std::unique_ptr<ReminderStore> store;

  // Guards everything below and the store: the game's calls come from the main thread,
  // deliveries from the back end's own.
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<NotificationLaunch> launch;
  bool stop = false;
  bool changed = false;
  // The game has changed the schedule in this run: the start's grace is over.
  bool armedThisRun = false;
  bool saidNoService = false;
  bool saidFailure = false;
  Steady::time_point retryAt{};
  Steady::time_point started = Steady::now();

  // Last: joined before the rest goes.
  std::thread thread;
};

DesktopNotificationBackend::DesktopNotificationBackend(DesktopNotificationOptions options)
    : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  const std::filesystem::path& folder = state_->options.dataFolder;
  state_->store = folder.empty() ? ReminderStore::OpenInMemory() : ReminderStore::Open(folder / ReminderStore::kFileName);
  if (NotificationPresenter* presenter = state_->options.presenter.get())
    presenter->onActivated = [this](const NotificationLaunch& launch) { Activated(launch); };
  Publish();
  if (state_->options.threads == Threads::Own) state_->thread = std::thread([this] { RunThread(); });
}

DesktopNotificationBackend::~DesktopNotificationBackend() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  Wake();
  if (state_->thread.joinable()) state_->thread.join();
}

void DesktopNotificationBackend::CancelAll() {
  {
    std::lock_guard lock(state_->mutex);
    state_->store->CancelAll();
    state_->changed = state_->armedThisRun = true;
  }
  Wake();
  Publish();
}

int DesktopNotificationBackend::Schedule(const NotificationRequest& request) {
  ScheduledNotification n = ScheduledNotification::For(request, Clock::Now());
  int id;
  {
    std::lock_guard lock(state_->mutex);
    id = state_->store->Add(n);
    state_->changed = state_->armedThisRun = true;
  }
  Wake();
  Publish();
  return id;
}

std::vector<int> DesktopNotificationBackend::ReplaceAll(const std::vector<NotificationRequest>& requests) {
  std::vector<ScheduledNotification> list;
  for (const NotificationRequest& r : requests) list.push_back(ScheduledNotification::For(r, Clock::Now()));
  std::vector<int> ids;
  {
    std::lock_guard lock(state_->mutex);
    ids = state_->store->ReplaceAll(list);
    state_->changed = state_->armedThisRun = true;
  }
  Wake();
  Publish();
  if (ids.empty()) ids.assign(requests.size(), 0);
  return ids;
}

std::vector<ScheduledNotification> DesktopNotificationBackend::Pending() {
  std::lock_guard lock(state_->mutex);
  return state_->store->Pending();
}

std::optional<NotificationLaunch> DesktopNotificationBackend::TakeLaunch() {
  std::lock_guard lock(state_->mutex);
  return std::exchange(state_->launch, std::nullopt);
}

std::vector<ScheduledNotification> DesktopNotificationBackend::DeliverDue() {
  if (state_->options.threads == Threads::Own) return {};
  if (state_->options.graceOnFrames && InGrace()) return {};
  return Deliver(Clock::Now()).shown;
}

void DesktopNotificationBackend::OfferReminders() {
  if (state_->options.presenter) state_->options.presenter->Offer();
}

DeliveryReport DesktopNotificationBackend::DeliverNow() { return Deliver(Clock::Now()); }

bool DesktopNotificationBackend::EraseAll() {
  bool erased;
  {
    std::lock_guard lock(state_->mutex);
    erased = state_->store->EraseAll();
  }
  Publish();
  return erased;
}

void DesktopNotificationBackend::Publish() {
  NotificationPresenter* presenter = state_->options.presenter.get();
  if (presenter) presenter->Armed(Pending());
}

bool DesktopNotificationBackend::InGrace() const {
  std::lock_guard lock(state_->mutex);
  return !state_->armedThisRun && Steady::now() < state_->started + state_->options.startGrace;
}

bool DesktopNotificationBackend::persistent() const { return state_->store->Persistent(); }

DeliveryReport DesktopNotificationBackend::Deliver(WallTime now) {
  DeliveryReport report;
  std::vector<ScheduledNotification> due;
  {
    std::lock_guard lock(state_->mutex);
    if (Steady::now() < state_->retryAt) return report;
    // A read first: the claim is a write, and this runs every frame without a thread.
    std::optional<WallTime> next = state_->store->NextDue();
    if (!next || *next > now) return report;
    due = state_->store->ClaimDue(now);
  }
  if (due.empty()) return report;
  report = ShowClaimed(std::move(due), now);
  Publish();
  return report;
}

DeliveryReport DesktopNotificationBackend::ShowClaimed(std::vector<ScheduledNotification> due, WallTime now) {
  DeliveryReport report;

  // Soonest first: everything missed but the newest one is dropped.
  const WallTime missedBefore = now - state_->options.missedAfter;
  auto missedEnd = std::partition_point(due.begin(), due.end(),
                                        [&](const ScheduledNotification& n) { return n.due < missedBefore; });
  if (missedEnd == due.end()) --missedEnd;
  report.dropped = static_cast<int>(missedEnd - due.begin());
  if (report.dropped > 0)
    Log::Write("notifications: " + std::to_string(report.dropped) +
               " reminders fell due while nothing could show them; showing only the latest");
  due.erase(due.begin(), missedEnd);

  // Shown without the lock: the game's calls must not wait for the notification service.
  NotificationPresenter* presenter = state_->options.presenter.get();
  NotificationPresenter::Result result = NotificationPresenter::Result::Shown;
  size_t i = 0;
  for (; i < due.size(); ++i) {
    result = presenter ? presenter->Show(due[i], &report.problem) : NotificationPresenter::Result::Shown;
    if (result != NotificationPresenter::Result::Shown) break;
    report.shown.push_back(due[i]);
  }
  if (i == due.size()) return report;

  // Keep the schedule: put back this one and the rest, and try again later.
  std::lock_guard lock(state_->mutex);
  for (size_t k = i; k < due.size(); ++k) state_->store->Restore(due[k]);
  report.kept = static_cast<int>(due.size() - i);
  state_->retryAt = Steady::now() + kRetryAfter;
  bool& said = result == NotificationPresenter::Result::NoService ? state_->saidNoService : state_->saidFailure;
  if (!said) {
    said = true;
    Log::Write("notifications: " + report.problem + "; the reminders stay scheduled");
  }
  return report;
}

void DesktopNotificationBackend::Activated(const NotificationLaunch& launch) {
  {
    std::lock_guard lock(state_->mutex);
    state_->launch = launch;
  }
  Log::Write("notifications: the player opened the game from reminder " + std::to_string(launch.id));
  if (state_->options.onActivated) state_->options.onActivated();
}

void DesktopNotificationBackend::Wake() {
  state_->wake.notify_all();
  if (state_->options.presenter) state_->options.presenter->Wake();
}

void DesktopNotificationBackend::RunThread() {
  NotificationPresenter* presenter = state_->options.presenter.get();
  for (;;) {
    milliseconds sleep = kLongestSleep;
    {
      std::unique_lock lock(state_->mutex);
      if (state_->stop) return;
      state_->changed = false;
      const Steady::time_point steadyNow = Steady::now();
      const Steady::time_point graceEnd =
          state_->armedThisRun ? Steady::time_point{} : state_->started + state_->options.startGrace;
      const Steady::time_point notBefore = std::max(graceEnd, state_->retryAt);
      if (steadyNow < notBefore) {
        sleep = std::min(sleep, std::chrono::duration_cast<milliseconds>(notBefore - steadyNow) + milliseconds(1));
      } else if (std::optional<WallTime> next = state_->store->NextDue()) {
        auto untilDue = std::chrono::duration_cast<milliseconds>(*next - Clock::Now());
        if (untilDue <= milliseconds(0)) {
          lock.unlock();
          Deliver(Clock::Now());
          continue;
        }
        // A millisecond more, so the wake lands after the due time rather than just before it.
        sleep = std::min(sleep, untilDue + milliseconds(1));
      }
      if (!presenter) {
        state_->wake.wait_for(lock, sleep, [this] { return state_->stop || state_->changed; });
        continue;
      }
    }
    // Clicks arrive while we wait; the presenter calls Activated from inside WaitFor.
    presenter->WaitFor(sleep);
  }
}

}  // namespace tov
