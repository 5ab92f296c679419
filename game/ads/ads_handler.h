#pragma once
// The rewarded-video facade: one object kept across scene loads that shows a video on the
// primary network when it has one loaded, else on the secondary network. A button handler
// writes the wanted reward kind into GameData::RewardType first (RequestRewardVideo does
// both); the network that shows the video grants it (reward_dispatch.h).
//
// One video at a time: from the request until its grant has run or it is called off (no
// video there, a failed show, closed early), another request is refused. The action lock of
// the button that asked is ended here when the video is called off or grants nothing; a
// granted video's own flow ends it once its effect lands. When no video can be shown the
// player is told so (Toast), once per request. A network that never tells how a video ended
// would leave the asker's button inert for good: a video that reports nothing for
// kNoAnswerSeconds while the game is in front (not held by the video or the background) is
// called off as one that could not be shown, and whatever its network reports later is
// dropped.
//
// Every scene that needs it builds it only when none is live (scenes/shared/ads_manager.h),
// so there is never more than one; callers still test `ADs_Handler::instance` first.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"

class ADs_Handler : public tov::Component {
  TOV_COMPONENT(ADs_Handler)

 public:
  /// A small notice panel, shown for a while by Toast.
  tov::Ref<tov::GameObject> toast;
  /// A second panel; nothing shows it.
  tov::Ref<tov::GameObject> CongratsToast;
  static tov::Ref<ADs_Handler> instance;

  static constexpr float kToastSeconds = 2.5f;
  /// How long a video may stay silent, in seconds of real time with the game in front.
  static constexpr float kNoAnswerSeconds = 10.0f;
  /// What the toast says when no video can be shown.
  static constexpr const char* kNoVideoText = "No video right now — try again soon";

  void Awake() override;
  /// Keeps the facade (and its networks) for the rest of the run.
  void Start() override;
  /// Counts a video's silence (only frames in front run Update).
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  /// Shows a rewarded video: the primary network's loaded one (and at once asks it for the
  /// next), else the secondary network's placement.
  void ShowRewardVideoAd();
  /// The same on behalf of the button whose action is `asking` (see above).
  void ShowRewardVideoAd(const tov::ActionLockPtr& asking);
  /// Shows `toast` for 2.5 s of game time.
  void Toast();
  void CloseToast();

  // What the networks report about the video on screen.
  /// Its grant has run: true when it granted something.
  void VideoGranted(bool granted);
  /// It ended without a reward; `noVideo` when none could be shown (the player is told).
  void VideoCalledOff(bool noVideo);
  /// A video is between its request and its grant or call-off.
  bool videoUnderWay() const { return underWay_; }
  /// How many times the toast has been shown in this run.
  uint64_t toastsShown() const { return toasts_; }

 private:
  /// The video under way said nothing for too long: called off, its networks forget it.
  void CallOffSilentVideo();

  bool underWay_ = false;
  float silentSeconds_ = 0.0f;
  uint64_t toasts_ = 0;
  tov::ActionLockPtr asking_;
};

/// Sets the reward kind and asks the live facade for a video on behalf of the action
/// `asking`; with no facade live nothing is shown and the action is called off. While
/// another video is under way the request is refused and the kind is left as it is (that
/// video grants what it was asked for). True when the facade took the request.
bool RequestRewardVideo(const std::string& kind, const tov::ActionLockPtr& asking);
