#pragma once
// Device services the game asks for: a short vibration, keeping the screen on, and opening a
// web or store address.
// The back end lives in an engine module, so each engine (and each test) starts with the
// recording fake; the desktop host installs its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"

namespace tov {

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  /// One-shot vibration; `ms` is positive.
  virtual void Vibrate(int ms) = 0;
  /// Hands a checked address to the browser or store application.
  virtual void OpenURL(const std::string& url) = 0;
  /// Keeps the screen from dimming and locking (true) or lets it again (false); called only
  /// when the wish changes. A back end lets go by itself while the game is in the background.
  virtual void KeepScreenOn(bool on) = 0;
};

/// Does nothing on the device; remembers every request in order.
class RecordingDeviceBackend : public DeviceBackend {
 public:
  void Vibrate(int ms) override { vibrations_.push_back(ms); }
  void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
  void KeepScreenOn(bool on) override { screenOn_.push_back(on); }
  const std::vector<int>& vibrations() const { return vibrations_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// Every change of the screen-on wish, in order.
  const std::vector<bool>& screenOn() const { return screenOn_; }

 private:
  std::vector<int> vibrations_;
  std::vector<std::string> openedUrls_;
  std::vector<bool> screenOn_;
};

class DeviceModule : public EngineModule {
 public:
  explicit DeviceModule(Engine&);
  DeviceBackend& backend() { return *backend_; }
  /// Replaces the back end (null is ignored).
  void UseBackend(std::unique_ptr<DeviceBackend> backend);
  /// The recording back end when it is the active one, else null.
  RecordingDeviceBackend* recording() { return recording_; }
  /// The screen-on wish, passed to the back end only when it changes.
  void KeepScreenOn(bool on);

 private:
  bool screenOn_ = false;
  std::unique_ptr<DeviceBackend> backend_;
  RecordingDeviceBackend* recording_ = nullptr;
};

/// The game's calls, on the current engine's back end.
struct Device {
  /// Vibrates for `ms` milliseconds; a length of 0 or less is ignored with a log line.
  static void Vibrate(int ms);
  /// Opens an http, https or market address; anything else (empty, another scheme, control
  /// characters) is refused with a log line, since the desktop passes it to a shell helper.
  static void OpenURL(const std::string& url);
  /// Keeps the screen awake while `on` (a level in play); false lets it sleep again.
  static void KeepScreenOn(bool on);
  /// True for the addresses OpenURL accepts.
  static bool IsOpenableURL(const std::string& url);
};

}  // namespace tov
