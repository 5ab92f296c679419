#pragma once
// The bot as a component, for hosts that drive frames themselves (the window): put it on
// an object kept across scene loads, and it plays every level that loads, clicking on to
// the next level after a win and retrying after a loss. Its input reaches the game one
// frame later than the headless loop's, which the bot does not mind.
#include <memory>

#include "platform/core/component.h"
#include "tools/autoplay/autoplay_bot.h"

class AutoplayDriver : public tov::Component {
  TOV_COMPONENT(AutoplayDriver)

 public:
  AutoplayDriver() = default;
  AutoplayDriver(const AutoplayDriver& other) : tov::Component(), options(other.options) {}

  /// Read when the bot is made, in the first Update.
  AutoplayOptions options{.clickNextAfterWin = true, .retryAfterLoss = true};

  void Update() override;
  void Reflect(tov::Reflector& r) override;

  const AutoplayBot* bot() const { return bot_.get(); }

 private:
  std::unique_ptr<AutoplayBot> bot_;
};
