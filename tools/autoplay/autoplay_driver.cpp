/*
 * Runs the bot as a component: Update makes it on the first call and steps it on each one, and
 * Reflect shows defaults until it exists.
 */
#include "tools/autoplay/autoplay_driver.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

void AutoplayDriver::Update() {
  if (!bot_) bot_ = std::make_unique<AutoplayBot>(tov::Engine::Current(), options);
  bot_->BeforeFrame();
}

void AutoplayDriver::Reflect(tov::Reflector& r) {
  r.Field("result", std::string(AutoplayResultName(bot_ ? bot_->result() : AutoplayResult::NoLevel)));
  r.Field("matches", bot_ ? bot_->matches() : 0);
  r.Field("levelsStarted", bot_ ? bot_->levelsStarted() : 0);
}
