#pragma once
// Subscribes to the push messaging SDK when it starts and writes a log line when the
// device's registration token comes and when a message arrives. The handlers run on the
// SDK's thread: they only write the log, and never the token's value.
#include "platform/core/component.h"
#include "platform/messaging/messaging.h"

class PushNotification : public tov::Component {
  TOV_COMPONENT(PushNotification)

 public:
  PushNotification() = default;
  /// A copy subscribes for itself when it starts.
  PushNotification(const PushNotification& other) : tov::Component(other) {}

  /// Subscribes OnTokenReceived, then OnMessageReceived.
  void Start() override;
  /// Ends both subscriptions (waits for a handler that is running).
  void OnDestroy() override;

  void OnTokenReceived(const tov::TokenReceivedEventArgs& token);
  void OnMessageReceived(const tov::MessageReceivedEventArgs& e);

 private:
  std::shared_ptr<tov::MessagingBackend> sdk_;
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};
