/*
 * Routes the game's notification calls to the engine's current back end, and records them when
 * that is the recording one. The facade functions look the back end up on each call, so a swap
 * through UseBackend takes effect at once. The recording back end either wraps an inner back end,
 * which then owns the schedule, or keeps its own pending list; in both cases it logs cancels,
 * schedules and shown notifications until Drain takes them. Delivery is driven by OnFrameBegin,
 * which calls DeliverDue every frame.
 */
#include "platform/core/engine.h"
#include "platform/notifications/notifications.h"
#include "platform/notifications/notifications_json.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/notifications/message_popup.h"

namespace tov {
namespace {

using Json = nlohmann::ordered_json;

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

void SortByDue(std::vector<ScheduledNotification>& list) {
  // Equal due times fall back to the id, so the order is the same on every run: dues 20, 10, 10
  // with ids 1, 3, 2 come out as ids 2, 3, 1.
  std::stable_sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
}

}  // namespace

ScheduledNotification ScheduledNotification::For(const NotificationRequest& request, WallTime now) {
  // The id stays 0 until a back end assigns one. A negative delay counts as zero, so -5 is due at
  // `now`, not before it.
  return {0,
          now + std::chrono::seconds(std::max<int64_t>(0, request.delaySeconds)),
          request.title,
          request.message,
          request.smallIcon,
          request.smallIconColor,
          request.silent,
          request.data};
}

namespace {

void Describe(const ScheduledNotification& n, Json& j) {
  j["id"] = n.id;
  j["due"] = Clock::FormatLocal(n.due);
  j["title"] = n.title;
  j["message"] = n.message;
  j["smallIcon"] = n.smallIcon;
  j["color"] = ColorJson(n.smallIconColor);
  j["silent"] = n.silent;
}

}  // namespace

Json ScheduledNotificationJson(const ScheduledNotification& n) {
  Json j = Json::object();
  Describe(n, j);
  return j;
}

Json NotificationRecordJson(const NotificationRecord& record) {
  using Kind = NotificationRecord::Kind;
  if (record.kind == Kind::CancelAll) return Json{{"call", "cancelAll"}};
  // The ordered JSON type keeps keys as inserted, so "call" comes first and "delay" last.
  Json j;
  j["call"] = record.kind == Kind::Schedule ? "schedule" : "show";
  Describe(record.notification, j);
  if (record.kind == Kind::Schedule) j["delay"] = record.delaySeconds;
  return j;
}

std::vector<int> NotificationBackend::ReplaceAll(const std::vector<NotificationRequest>& requests) {
  // Cancelling must come first, or it would remove the new series too. Both calls are virtual, so
  // a derived back end's own versions run.
  CancelAll();
  std::vector<int> ids;
  for (const NotificationRequest& r : requests) ids.push_back(Schedule(r));
  return ids;
}

// --- recording back end ---

RecordingNotificationBackend::RecordingNotificationBackend(std::shared_ptr<NotificationBackend> inner)
    : inner_(std::move(inner)) {}

void RecordingNotificationBackend::CancelAll() {
  records_.push_back({NotificationRecord::Kind::CancelAll, {}, 0});
  if (inner_) {
    inner_->CancelAll();
  } else {
    pending_.clear();
  }
}

int RecordingNotificationBackend::Schedule(const NotificationRequest& request) {
  ScheduledNotification n = ScheduledNotification::For(request, Clock::Now());
  if (inner_) {
    n.id = inner_->Schedule(request);
    // The inner back end decides the due time; show the one it keeps.
    for (const ScheduledNotification& p : inner_->Pending())
      if (p.id == n.id) n.due = p.due;
  } else {
    n.id = nextId_++;
    pending_.push_back(n);
  }
  records_.push_back({NotificationRecord::Kind::Schedule, n, request.delaySeconds});
  return n.id;
}

std::vector<int> RecordingNotificationBackend::ReplaceAll(const std::vector<NotificationRequest>& requests) {
  // The base version calls this class's CancelAll and Schedule, which write the records
  // themselves. With an inner back end its own ReplaceAll must run, to keep any single-step
  // replacement it offers, so the same records are written by hand below: two requests give one
  // cancel and two schedules.
  if (!inner_) return NotificationBackend::ReplaceAll(requests);
  records_.push_back({NotificationRecord::Kind::CancelAll, {}, 0});
  std::vector<int> ids = inner_->ReplaceAll(requests);
  const std::vector<ScheduledNotification> pending = inner_->Pending();
  for (size_t i = 0; i < requests.size(); ++i) {
    ScheduledNotification n = ScheduledNotification::For(requests[i], Clock::Now());
    // A request that got no id back is recorded with 0, and keeps the due time computed here
    // unless a pending entry has that id.
    n.id = i < ids.size() ? ids[i] : 0;
    for (const ScheduledNotification& p : pending)
      if (p.id == n.id) n.due = p.due;
    records_.push_back({NotificationRecord::Kind::Schedule, n, requests[i].delaySeconds});
  }
  return ids;
}

std::vector<ScheduledNotification> RecordingNotificationBackend::Pending() {
  if (inner_) return inner_->Pending();
  std::vector<ScheduledNotification> list = pending_;
  SortByDue(list);
  return list;
}

std::optional<NotificationLaunch> RecordingNotificationBackend::TakeLaunch() {
  ++launchChecks_;
  // The inner back end is asked even when a launch is held here. The one held here wins, and the
  // inner one is then not returned.
  std::optional<NotificationLaunch> innerLaunch = inner_ ? inner_->TakeLaunch() : std::nullopt;
  if (launch_) return std::exchange(launch_, std::nullopt);
  return innerLaunch;
}

void RecordingNotificationBackend::OfferReminders() {
  ++offers_;
  if (inner_) inner_->OfferReminders();
}

std::vector<ScheduledNotification> RecordingNotificationBackend::DeliverDue() {
  std::vector<ScheduledNotification> shown;
  if (inner_) {
    shown = inner_->DeliverDue();
  } else {
    const WallTime now = Clock::Now();
    // Due entries move to the front and the rest keep their order: with now at 10, dues 5, 20, 10
    // become 5, 10 | 20, and the first two are delivered. A due time equal to now counts as due.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const ScheduledNotification& n) { return n.due <= now; });
    shown.assign(pending_.begin(), due);
    pending_.erase(pending_.begin(), due);
    SortByDue(shown);
  }
  for (const ScheduledNotification& n : shown) records_.push_back({NotificationRecord::Kind::Show, n, 0});
  return shown;
}

// The log is left empty, so each record is handed out once.
std::vector<NotificationRecord> RecordingNotificationBackend::Drain() { return std::exchange(records_, {}); }

// --- module and facade ---

NotificationsModule::NotificationsModule(Engine&) {
  auto recording = std::make_shared<RecordingNotificationBackend>();
  recording_ = recording.get();
  backend_ = std::move(recording);
}

NotificationsModule::~NotificationsModule() = default;

void NotificationsModule::UseBackend(std::shared_ptr<NotificationBackend> backend) {
  // A null is ignored and the old back end stays, because OnFrameBegin and the facade use the
  // pointer unchecked.
  if (!backend) return;
  backend_ = std::move(backend);
  // Null when the new back end is not a recording one. It does not own the object; backend_ keeps
  // it alive.
  recording_ = dynamic_cast<RecordingNotificationBackend*>(backend_.get());
}

void NotificationsModule::OnFrameBegin() { backend_->DeliverDue(); }

namespace {
NotificationBackend& Sdk() { return *Engine::Current().Module<NotificationsModule>().backend(); }
}  // namespace

void LocalNotifications::CancelAll() { Sdk().CancelAll(); }

int LocalNotifications::Schedule(const NotificationRequest& request) { return Sdk().Schedule(request); }

std::vector<int> LocalNotifications::ReplaceAll(const std::vector<NotificationRequest>& requests) {
  return Sdk().ReplaceAll(requests);
}

std::vector<ScheduledNotification> LocalNotifications::Pending() { return Sdk().Pending(); }

std::optional<NotificationLaunch> LocalNotifications::GetLastNotification() { return Sdk().TakeLaunch(); }

void LocalNotifications::OfferReminders() { Engine::Current().Module<NotificationsModule>().backend()->OfferReminders(); }

bool LocalNotifications::ShowMessage(const std::string& text) {
  MessagePopup* popup = MessagePopup::InScene(Engine::Current());
  // False tells the caller that nobody saw the text, so it can keep the reminder.
  if (!popup) return false;
  popup->Show(text);
  return true;
}

}  // namespace tov
