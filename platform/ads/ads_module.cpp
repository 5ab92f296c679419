#include "platform/ads/ads_module.h"
#include "platform/core/engine.h"

namespace tov {

AdsModule::AdsModule(Engine& engine) : engine_(engine) {
  screen_.SetHold([this](bool held) { engine_.SetHeld(kHoldReason, held); });
  UseStandIns({});
}

AdsModule::~AdsModule() {
  // Nothing is delivered once the threads are stopped, so nothing reaches a dead engine.
  if (standIns_) standIns_->Shutdown();
  screen_.SetHold(nullptr);
}

void AdsModule::UseStandIns(const StandInAds::Options& options) {
  // The old set is shut down before its successor is created, since both work on screen_.
  std::shared_ptr<StandInAds> old = std::move(standIns_);
  if (old) old->Shutdown();
  StandInAds::Options own = options;
  own.threads = engine_.threads();
  standIns_ = StandInAds::Create(own, screen_);
  primary_ = standIns_->primary();
  secondary_ = standIns_->secondary();
}

void AdsModule::UseBackends(std::shared_ptr<PrimaryAdsSdk> primary, std::shared_ptr<SecondaryAdsSdk> secondary) {
  if (primary) primary_ = std::move(primary);
  if (secondary) secondary_ = std::move(secondary);
  if (standIns_ && primary_ != standIns_->primary() && secondary_ != standIns_->secondary()) {
    standIns_->Shutdown();
    standIns_.reset();
  }
}

void AdsModule::OnHeldFrame(float realSeconds) { screen_.Advance(realSeconds); }

void AdsModule::OnFrameEnd() {
  if (standIns_) standIns_->AdvanceTo(engine_.realTime());
}

PrimaryAdsSdk& Ads::Primary() { return Engine::Current().Module<AdsModule>().primary(); }
SecondaryAdsSdk& Ads::Secondary() { return Engine::Current().Module<AdsModule>().secondary(); }
AdScreen& Ads::Screen() { return Engine::Current().Module<AdsModule>().screen(); }

}  // namespace tov
