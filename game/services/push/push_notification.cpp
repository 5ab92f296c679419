#include "game/services/push/push_notification.h"

#include "platform/core/log.h"

void PushNotification::Start() {
  // The SDK is kept so the subscriptions end on the same one, whatever the engine holds then.
  sdk_ = tov::Messaging::Sdk();
  tokenSubscription_ = sdk_->SubscribeTokenReceived([this](const tov::TokenReceivedEventArgs& t) { OnTokenReceived(t); });
  messageSubscription_ =
      sdk_->SubscribeMessageReceived([this](const tov::MessageReceivedEventArgs& e) { OnMessageReceived(e); });
}

void PushNotification::OnDestroy() {
  if (!sdk_) return;
  sdk_->Unsubscribe(tokenSubscription_);
  sdk_->Unsubscribe(messageSubscription_);
  sdk_.reset();
}

void PushNotification::OnTokenReceived(const tov::TokenReceivedEventArgs&) {
  tov::Log::Write("Received Registration Token");
}

void PushNotification::OnMessageReceived(const tov::MessageReceivedEventArgs& e) {
  tov::Log::Write("Received a new message from: " + e.message.from);
}
