#include "platform/device/sdl/sdl_device.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace tov {

SdlDeviceBackend::SdlDeviceBackend() {
  // SDL keeps the screen saver off from its start; the game asks for that only in a level.
  SDL_EnableScreenSaver();
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
}

SdlDeviceBackend::~SdlDeviceBackend() {
  if (haptic_) SDL_HapticClose(haptic_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDeviceBackend::Vibrate(int ms) {
  // Plays at half strength. Having no device and a failed play both fall through to the log line.
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.5f, static_cast<Uint32>(ms)) == 0) return;
  Log::Write("device: vibrate " + std::to_string(ms) + " ms");
}

void SdlDeviceBackend::KeepScreenOn(bool on) {
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void SdlDeviceBackend::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Write("device: cannot open " + url + ": " + SDL_GetError());
}

}  // namespace tov
