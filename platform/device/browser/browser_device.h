#pragma once
// The browser's device services: vibration through navigator.vibrate, the screen kept on
// through a screen wake lock (the browser drops it when the page is hidden; it is taken
// again when the page comes back while still wanted), and addresses opened in a new tab.
#include "platform/device/device.h"

namespace tov {

class BrowserDeviceBackend : public DeviceBackend {
 public:
  void Vibrate(int ms) override;
  void OpenURL(const std::string& url) override;
  void KeepScreenOn(bool on) override;
};

}  // namespace tov
