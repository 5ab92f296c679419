#pragma once
// The desktop's device services: addresses open in the system's browser (SDL_OpenURL);
// vibration rumbles a game controller's haptic device when one is present, and is only
// logged otherwise, since a desktop has nothing to shake.
#include <memory>

#include "platform/device/device.h"

typedef struct _SDL_Haptic SDL_Haptic;

namespace tov {

class SdlDeviceBackend : public DeviceBackend {
 public:
  SdlDeviceBackend();
  ~SdlDeviceBackend() override;
  void Vibrate(int ms) override;
  /// The desktop's screen saver stays off while on.
  void KeepScreenOn(bool on) override;
  void OpenURL(const std::string& url) override;

 private:
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace tov
