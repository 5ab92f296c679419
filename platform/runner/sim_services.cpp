// The scenario runner's ops for the engagement services: the armed notifications, a click
// on one, the application going to the background and back, and push messages.
#include <climits>
#include <thread>

#include "platform/inspect/inspector.h"
#include "platform/messaging/push_inbox.h"
#include "platform/notifications/notifications_json.h"
#include "platform/runner/sim_command.h"

namespace tov {
namespace {

using Command = SimSession::Command;

// Colours at float precision (0.6, not 0.6000000238418579), as every number the runner shows.
SimJson Tidy(SimJson j) {
  if (auto it = j.find("color"); it != j.end() && it->is_array())
    for (auto& c : *it) c = NumberJson(c.get<double>());
  return j;
}

}  // namespace

SimJson NotificationRecordsJson(std::vector<NotificationRecord> records) {
  SimJson out = SimJson::array();
  for (const NotificationRecord& r : records) out.push_back(Tidy(NotificationRecordJson(r)));
  return out;
}

SimJson SimSession::Notifications(const Command&) {
  SimJson list = SimJson::array();
  for (const ScheduledNotification& n : host_->notifications().Pending()) list.push_back(Tidy(ScheduledNotificationJson(n)));
  SimJson answer{{"ok", true}};
  answer["notifications"] = std::move(list);
  return answer;
}

SimJson SimSession::Opened(const Command& cmd) {
  int64_t id = cmd.Integer("id", 1, INT_MAX);
  std::string data = cmd.OptText("data").value_or("");
  host_->notifications().SetLaunch({static_cast<int>(id), std::move(data)});
  return SimJson{{"ok", true}};
}

SimJson SimSession::Application(const Command& cmd) {
  const nlohmann::json* paused = cmd.Find("paused");
  if (!paused || !paused->is_boolean()) cmd.BadArgument("paused", "true (to the background) or false (back in front)");
  // The same hold as a window in the background: no game time passes until it is back.
  host_->engine().SetHeld(Engine::kBackgroundHold, paused->get<bool>());
  return SimJson{{"ok", true}};
}

SimJson SimSession::Push(const Command& cmd) {
  // The same checks as a file in the desktop inbox.
  nlohmann::json message{{"from", cmd.json().contains("from") ? cmd.json()["from"] : nlohmann::json()}};
  if (cmd.Has("data")) message["data"] = cmd.json()["data"];
  std::string error;
  std::optional<PushMessage> parsed = push_inbox::Parse(message.dump(), &error);
  if (!parsed) cmd.Fail("not a push message: " + error);
  parsed->messageId = "sim";
  // Sent from a thread of its own, as the network would; the SDK's thread hands it on.
  FakeMessagingBackend& sdk = host_->messaging();
  std::thread sender([&sdk, m = std::move(*parsed)]() mutable { sdk.Push(std::move(m)); });
  sender.join();
  sdk.WaitIdle();
  return SimJson{{"ok", true}};
}

}  // namespace tov
