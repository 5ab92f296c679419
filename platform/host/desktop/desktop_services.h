#pragma once
// The desktop back ends of the engagement services, for a game that runs on a desktop with
// a data folder: the reminder schedule in the data folder, shown through the desktop's
// notification service (when the build has the session bus back end), and the push
// messaging stand-in with its inbox.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/notifications/notification_presenter.h"
#include "platform/render/image.h"

namespace tov {

struct DesktopServicesOptions {
  std::filesystem::path dataDir;
  /// The application's icon, shown on each notification.
  RgbaImage icon{};
  /// A click on a notification was recorded (called on the scheduler's thread).
  std::function<void()> onActivated{};
};

/// The desktop's notification presenter, with the icon written to the data folder; in a
/// build without the session bus back end, one that answers that there is no service.
std::unique_ptr<NotificationPresenter> MakeDesktopPresenter(const std::filesystem::path& dataDir, const RgbaImage& icon);

/// Installs both back ends on `engine`, on threads of their own as the engine has them.
void InstallDesktopServices(Engine& engine, const DesktopServicesOptions& options);

}  // namespace tov
