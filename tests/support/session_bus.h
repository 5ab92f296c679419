#pragma once
// A private D-Bus session for a test: a dbus-daemon of its own on a socket in a temporary
// folder, and a small notification server of our own on it that records every Notify and
// can report a click (ActionInvoked) on what it showed.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tov::testing {

class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  /// "unix:path=…", or empty when the daemon did not start (`error` says why).
  const std::string& address() const { return address_; }
  const std::string& error() const { return error_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
  std::string error_;
};

/// One Notify call as the server received it.
struct NotifyCall {
  std::string appName;
  uint32_t replacesId = 0;
  std::string appIcon;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  /// Each hint's value written as text (strings as they are, numbers and flags in decimal).
  std::map<std::string, std::string> hints;
  int32_t expireTimeout = 0;
  /// The id the server answered with.
  uint32_t id = 0;
};

class FakeNotificationServer {
 public:
  /// Connects to `address`, owns org.freedesktop.Notifications and serves it on a thread.
  explicit FakeNotificationServer(const std::string& address);
  ~FakeNotificationServer();
  bool ready() const { return ready_; }

  std::vector<NotifyCall> calls();
  /// Waits (a minute at most) until `count` Notify calls have come.
  bool WaitForCalls(size_t count);
  /// Emits ActionInvoked(id, action) as a click on the notification would.
  void Click(uint32_t id, const std::string& action = "default");

  /// The server's state and its bus handlers (public for the handler table).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  bool ready_ = false;
};

}  // namespace tov::testing
