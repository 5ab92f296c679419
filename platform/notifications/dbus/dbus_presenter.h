#pragma once
// Shows notifications through the desktop's notification service, the freedesktop
// org.freedesktop.Notifications interface on the session bus (sd-bus underneath). Each
// notification carries the application's icon, its title and text, sound unless silent,
// and a default action: a click on it comes back as ActionInvoked and is reported through
// onActivated with the notification's id and data.
//
// The bus is reached at the first Show; without a bus or a service on it, Show answers
// NoService and the next Show tries again.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/notifications/notification_presenter.h"

namespace tov {

struct DbusPresenterOptions {
  /// The bus to use ("unix:path=…"); empty: the session bus of the environment
  /// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
  std::string address{};
  std::string appName = "Tovarin";
  /// The application's icon, a PNG file; empty: none.
  std::filesystem::path iconFile{};
  /// The desktop file name without ".desktop", for desktops that group notifications by app.
  std::string desktopEntry = "tovarin";
  /// How long a call to the service may take before it counts as failed.
  std::chrono::milliseconds callTimeout{3000};
};

class DbusNotificationPresenter : public NotificationPresenter {
 public:
  explicit DbusNotificationPresenter(DbusPresenterOptions options);
  ~DbusNotificationPresenter() override;

  Result Show(const ScheduledNotification& n, std::string* why) override;
  void WaitFor(std::chrono::milliseconds timeout) override;
  void Wake() override;

  /// "file:///…" for a path, with every byte outside the unreserved set percent-encoded.
  static std::string FileUri(const std::filesystem::path& path);
  /// The text with &, < and > written as entities (for services that read markup).
  static std::string EscapeMarkup(const std::string& text);

 private:
  struct Bus;
  bool Connect(std::string* why);
  void Disconnect();
  void ReadCapabilities();
  void ProcessAll();

  DbusPresenterOptions options_;
  std::unique_ptr<Bus> bus_;
  int wakeFd_ = -1;
};

}  // namespace tov
