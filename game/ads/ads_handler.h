#pragma once
// The rewarded-video facade: one object kept across scene loads that shows a video on the
// primary network when it has one loaded, else on the secondary network. A button handler
// writes the wanted reward kind into GameData::RewardType first; the network that shows the
// video grants it (reward_dispatch.h). Nothing tells the player when no video is there.
//
// Every scene that needs it builds it only when none is live (scenes/shared/ads_manager.h),
// so there is never more than one; callers still test `ADs_Handler::instance` first.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class ADs_Handler : public tov::Component {
  TOV_COMPONENT(ADs_Handler)

 public:
  /// A small notice panel, shown for a while by Toast.
  tov::Ref<tov::GameObject> toast;
  /// A second panel; nothing shows it.
  tov::Ref<tov::GameObject> CongratsToast;
  static tov::Ref<ADs_Handler> instance;

  static constexpr float kToastSeconds = 2.5f;

  void Awake() override;
  /// Keeps the facade (and its networks) for the rest of the run.
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// Shows a rewarded video: the primary network's loaded one (and at once asks it for the
  /// next), else the secondary network's placement.
  void ShowRewardVideoAd();
  /// Shows `toast` for 2.5 s of game time.
  void Toast();
  void CloseToast();
};
