/*
 * Passes reminders from the game to the page as JSON and brings taps back. Show hands over one due
 * reminder and falls back to the scene's pop-up, while Armed sends the whole pending schedule.
 * Taps enter through an exported C function that has no object to call, so the live presenter
 * registers itself in a file-wide pointer, and Tapped reports through that one's onActivated.
 */
#include "platform/notifications/browser/browser_presenter.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace {

tov::BrowserNotificationPresenter* current = nullptr;

// A text that is not UTF-8 is passed on with its bad bytes replaced, never thrown on.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// What the page and its service worker know of a reminder (index.html, sw.js).
nlohmann::json ReminderJson(const tov::ScheduledNotification& n) {
  return {{"id", n.id},
          {"due", tov::Clock::ToUnixMs(n.due)},
          {"title", n.title},
          {"body", n.message},
          {"data", n.data},
          {"silent", n.silent}};
}

// 2: handed to the service worker; 1: not allowed (yet); 0: the browser has no notifications.
EM_JS(int, tovarin_show_reminder, (const char* json), {
  if (typeof Notification === 'undefined' || !('serviceWorker' in navigator) || !Module.showReminder) return 0;
  if (Notification.permission !== 'granted') return 1;
  Module.showReminder(JSON.parse(UTF8ToString(json)));
  return 2;
});

EM_JS(void, tovarin_hand_reminders, (const char* json), {
  if (Module.handReminders) Module.handReminders(JSON.parse(UTF8ToString(json)));
});

EM_JS(void, tovarin_offer_reminders, (), {
  if (Module.offerReminders) Module.offerReminders();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tovarin_reminder_tapped(int id, const char* data) {
  tov::BrowserNotificationPresenter::Tapped(id, data ? data : "");
}

namespace tov {

BrowserNotificationPresenter::BrowserNotificationPresenter() { current = this; }

BrowserNotificationPresenter::~BrowserNotificationPresenter() {
  // A newer presenter may already have registered itself; only the pointer to this one is cleared,
  // so the newer one keeps getting taps.
  if (current == this) current = nullptr;
}

NotificationPresenter::Result BrowserNotificationPresenter::Show(const ScheduledNotification& n, std::string* why) {
  const int shown = tovarin_show_reminder(Dump(ReminderJson(n)).c_str());
  if (shown == 2) return Result::Shown;
  // Reached for both 0 and 1. The pop-up counts as shown, so the reminder leaves the schedule;
  // without one, NoService makes the desktop back end restore it and retry later.
  if (LocalNotifications::ShowMessage(n.title + "\n" + n.message)) return Result::Shown;
  *why = shown == 0 ? "this browser shows no notifications" : "the player has not allowed notifications";
  return Result::NoService;
}

void BrowserNotificationPresenter::Armed(const std::vector<ScheduledNotification>& pending) {
  nlohmann::json list = nlohmann::json::array();
  for (const ScheduledNotification& n : pending) list.push_back(ReminderJson(n));
  tovarin_hand_reminders(Dump(list).c_str());
}

void BrowserNotificationPresenter::Offer() { tovarin_offer_reminders(); }

void BrowserNotificationPresenter::Tapped(int id, const std::string& data) {
  // A tap that comes with no presenter alive, or before onActivated is set, is dropped.
  if (current && current->onActivated) current->onActivated({.id = id, .data = data});
}

}  // namespace tov
