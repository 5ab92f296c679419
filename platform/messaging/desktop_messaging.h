#pragma once
// The desktop stand-in for the push messaging SDK. The registration token is made at the
// first start and kept in the data folder ("push-token", owner-only); it is never logged.
// Messages come through the inbox folder (push_inbox.h): a thread of the stand-in's own
// watches it, delivers each message file once a listener is there and removes it after;
// a malformed file is moved to the inbox's "rejected" folder with one log line. Files that
// waited (before anyone listened) are delivered first, oldest name first. The inbox and
// what is inside it are never followed when they are links.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/messaging/messaging.h"

namespace tov {

class DesktopMessagingBackend : public MessagingBackend {
 public:
  static constexpr const char* kTokenFileName = "push-token";

  /// Reads or makes the token and starts watching the inbox of `dataFolder`. A folder that
  /// cannot be used is logged once; no message arrives then. With Threads::None (a browser
  /// page) nothing watches: the inbox is read by queued calls, at the start and once a
  /// listener comes, and by WaitIdle; the hub's work runs from the main-thread queue too.
  explicit DesktopMessagingBackend(std::filesystem::path dataFolder, Threads threads = Threads::Own);
  ~DesktopMessagingBackend() override;

  int SubscribeTokenReceived(TokenHandler handler) override { return hub_.SubscribeTokenReceived(std::move(handler)); }
  int SubscribeMessageReceived(MessageHandler handler) override;
  void Unsubscribe(int subscription) override { hub_.Unsubscribe(subscription); }

  /// Returns once the inbox files seen so far are delivered (tests).
  void WaitIdle();
  const std::filesystem::path& inbox() const { return inbox_; }

  /// What reads the inbox (internal to desktop_messaging.cpp).
  class Watcher;

 private:
  std::filesystem::path dataFolder_;
  std::filesystem::path inbox_;
  // Before the hub: its thread is stopped first, and it outlives the hub's last handler.
  std::unique_ptr<Watcher> watcher_;
  MessagingHub hub_;
};

/// Reads the token in `file`, or makes a new one there (64 hex digits, mode 0600) when the
/// file is missing or does not hold one. Empty with `error` when neither works.
std::string ReadOrMakePushToken(const std::filesystem::path& file, std::string* error);

}  // namespace tov
