#pragma once
// Shows the reminders in a browser: as notifications through the page's service worker
// once the player has allowed them (the page asks only after the game offers, on the
// player's tap, see Offer); a tap on one brings the game's tab to the front, or opens the
// game, and comes back through onActivated. The worker also keeps a copy of the schedule
// (Armed), which it shows from when the browser wakes it with the game closed (an
// installed app in Chromium); it shows each reminder once, whoever asks first. Where the
// browser shows no notifications, or the player did not allow them, a reminder that falls
// due while the game is open shows in the scene's message pop-up instead; with neither it
// stays scheduled.
#include "platform/notifications/notification_presenter.h"

namespace tov {

class BrowserNotificationPresenter : public NotificationPresenter {
 public:
  BrowserNotificationPresenter();
  ~BrowserNotificationPresenter() override;

  Result Show(const ScheduledNotification& n, std::string* why) override;
  /// The page has one thread: nothing to wait for, and nobody to wake.
  void WaitFor(std::chrono::milliseconds) override {}
  void Wake() override {}
  void Offer() override;
  void Armed(const std::vector<ScheduledNotification>& pending) override;

  /// A tap on reminder `id` (with its data) reached the page.
  static void Tapped(int id, const std::string& data);
};

}  // namespace tov
