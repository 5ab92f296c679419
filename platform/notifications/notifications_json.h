#pragma once
// Notifications as JSON, for the runner and the tests; apart from notifications.h so that
// the code that only schedules does not parse the JSON library.
#include <nlohmann/json.hpp>

#include "platform/notifications/notifications.h"

namespace tov {

/// {"call":"schedule","id":…,"due":"2028-01-01T18:00:00","title":…,"message":…,"smallIcon":…,
///  "color":[r,g,b,a],"silent":…,"delay":seconds}, {"call":"cancelAll"} or {"call":"show",…}.
nlohmann::ordered_json NotificationRecordJson(const NotificationRecord& record);
/// {"id":…,"due":…,"title":…,"message":…,"smallIcon":…,"color":[…],"silent":…}.
nlohmann::ordered_json ScheduledNotificationJson(const ScheduledNotification& n);

}  // namespace tov
