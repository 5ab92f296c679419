#include "platform/notifications/browser/browser_presenter.h"

#include <emscripten.h>

#include <string>

#include "platform/core/log.h"

namespace {

tov::BrowserNotificationPresenter* current = nullptr;

// 2: handed to the service worker; 1: not allowed (yet); 0: the browser has no notifications.
EM_JS(int, tovarin_show_reminder, (int id, const char* title, const char* body, const char* data, int silent), {
  if (typeof Notification === 'undefined' || !('serviceWorker' in navigator)) return 0;
  if (Notification.permission !== 'granted') return 1;
  var shown = { id: id, data: UTF8ToString(data) };
  var options = { body: UTF8ToString(body), icon: 'icon-192.png', badge: 'icon-192.png', tag: 'tovarin-reminder',
                  renotify: true, silent: !!silent, data: shown };
  var text = UTF8ToString(title);
  navigator.serviceWorker.ready.then(function(r) { return r.showNotification(text, options); })
    .catch(function(e) { console.info('notifications: the browser did not show reminder ' + id + ': ' + e.message); });
  return 2;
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
  if (current == this) current = nullptr;
}

NotificationPresenter::Result BrowserNotificationPresenter::Show(const ScheduledNotification& n, std::string* why) {
  const int shown = tovarin_show_reminder(n.id, n.title.c_str(), n.message.c_str(), n.data.c_str(), n.silent ? 1 : 0);
  if (shown == 2) return Result::Shown;
  if (LocalNotifications::ShowMessage(n.title + "\n" + n.message)) return Result::Shown;
  *why = shown == 0 ? "this browser shows no notifications" : "the player has not allowed notifications";
  return Result::NoService;
}

void BrowserNotificationPresenter::Offer() { tovarin_offer_reminders(); }

void BrowserNotificationPresenter::Tapped(int id, const std::string& data) {
  if (current && current->onActivated) current->onActivated({.id = id, .data = data});
}

}  // namespace tov
