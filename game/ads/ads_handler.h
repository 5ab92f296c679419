#pragma once
// The rewarded-video facade. No ad network is wired in yet, so no scene carries it and its
// instance is never live; callers test `ADs_Handler::instance` first.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class ADs_Handler : public tov::Component {
  TOV_COMPONENT(ADs_Handler)

 public:
  static tov::Ref<ADs_Handler> instance;

  void Awake() override;
  void Reflect(tov::Reflector& r) override;
  /// Shows a rewarded video for the kind in GameData::RewardType. Without a network it
  /// shows nothing and grants nothing.
  void ShowRewardVideoAd();
};
