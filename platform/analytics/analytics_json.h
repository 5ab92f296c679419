#pragma once
// Events as JSON, for the event file and the runner; apart from analytics.h so that the
// code that only logs events does not parse the JSON library.
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"

namespace tov {

/// {"event": name, "params": [{"name", "type", "value"}...], "user": {...}}: one event as a
/// JSON object, parameters in their order.
nlohmann::json AnalyticsEventJson(const AnalyticsEvent& event);

}  // namespace tov
