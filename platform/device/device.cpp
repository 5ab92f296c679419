/*
 * Routes the game's static device calls to the back end held by the current engine's DeviceModule.
 * Vibrate and OpenURL check their argument and then call the back end directly, while KeepScreenOn
 * goes through the module, which remembers the wish.
 */
#include "platform/device/device.h"

#include <algorithm>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tov {

DeviceModule::DeviceModule(Engine&) {
  auto recording = std::make_unique<RecordingDeviceBackend>();
  recording_ = recording.get();
  backend_ = std::move(recording);
}

void DeviceModule::UseBackend(std::unique_ptr<DeviceBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  // Gives null for any other kind of back end, so recording_ never points at the one just
  // replaced.
  recording_ = dynamic_cast<RecordingDeviceBackend*>(backend_.get());
  // Only a true wish is passed on, since the module starts from false.
  if (screenOn_) backend_->KeepScreenOn(true);
}

void DeviceModule::KeepScreenOn(bool on) {
  if (on == screenOn_) return;
  screenOn_ = on;
  backend_->KeepScreenOn(on);
}

void Device::KeepScreenOn(bool on) { Engine::Current().Module<DeviceModule>().KeepScreenOn(on); }

void Device::Vibrate(int ms) {
  if (ms <= 0) {
    Log::Write("device: vibration of " + std::to_string(ms) + " ms ignored");
    return;
  }
  Engine::Current().Module<DeviceModule>().backend().Vibrate(ms);
}

bool Device::IsOpenableURL(const std::string& url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};
  bool knownScheme = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view s) {
    return url.size() > s.size() && url.compare(0, s.size(), s) == 0;
  });
  bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the test against
    // 0x20.
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7f;
  });
  return knownScheme && printable;
}

void Device::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    Log::Write("device: refusing to open \"" + url + "\": not an http, https or market address");
    return;
  }
  Engine::Current().Module<DeviceModule>().backend().OpenURL(url);
}

}  // namespace tov
