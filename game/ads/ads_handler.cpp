#include "game/ads/ads_handler.h"

#include "game/ads/primary_ad_network.h"
#include "game/ads/secondary_ad_network.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

tov::Ref<ADs_Handler> ADs_Handler::instance;

void ADs_Handler::Awake() { instance = this; }

void ADs_Handler::Start() { tov::DontDestroyOnLoad(gameObject()); }

void ADs_Handler::Update() {
  if (!underWay_) return;
  silentSeconds_ += tov::Time::unscaledDeltaTime();
  if (silentSeconds_ >= kNoAnswerSeconds) CallOffSilentVideo();
}

void ADs_Handler::CallOffSilentVideo() {
  tov::Log::Write("ads: the video said nothing of its end for " + std::to_string(static_cast<int>(kNoAnswerSeconds)) +
                  " s; called off");
  if (PrimaryAdNetwork::instance) PrimaryAdNetwork::instance->ForgetShownVideo();
  if (SecondaryAdNetwork::instance) SecondaryAdNetwork::instance->ForgetShownVideo();
  GameData::RewardType = "none";
  VideoCalledOff(true);
}

void ADs_Handler::ShowRewardVideoAd() { ShowRewardVideoAd(nullptr); }

void ADs_Handler::ShowRewardVideoAd(const tov::ActionLockPtr& asking) {
  if (underWay_) {
    // The earlier video's grant is still to come and reads the reward kind then.
    tov::Log::Write("ads: a video is already under way; this request is dropped");
    if (asking && asking != asking_) asking->End();
    return;
  }
  underWay_ = true;
  silentSeconds_ = 0.0f;
  asking_ = asking;
  PrimaryAdNetwork* primary = PrimaryAdNetwork::instance.get();
  if (primary && primary->IsRewardedAdLoaded()) {
    primary->ShowRewardedAd();
    // The shown video keeps its own handlers; the next one loads while it plays.
    primary->RequestAndLoadRewardedAd();
    return;
  }
  if (SecondaryAdNetwork::instance) SecondaryAdNetwork::instance->ShowRewardedAd();
  else VideoCalledOff(true);
}

void ADs_Handler::VideoGranted(bool granted) {
  underWay_ = false;
  // Nothing granted: nothing will land that would end the asker's action.
  if (!granted && asking_) asking_->End();
  asking_.reset();
}

void ADs_Handler::VideoCalledOff(bool noVideo) {
  if (!underWay_) return;
  underWay_ = false;
  if (asking_) asking_->End();
  asking_.reset();
  if (noVideo) Toast();
}

void ADs_Handler::Toast() {
  if (!toast) return;
  toast->SetActive(true);
  // A toast shown again stays its full time: only the latest showing closes it.
  const uint64_t shown = ++toasts_;
  tov::Engine::Current().Invoke(this, [this, shown] {
    if (shown == toasts_) CloseToast();
  }, kToastSeconds);
}

void ADs_Handler::CloseToast() {
  if (toast) toast->SetActive(false);
}

void ADs_Handler::Reflect(tov::Reflector& r) {
  r.Field("toast", toast);
  r.Field("CongratsToast", CongratsToast);
  // The pending reward kind (GameData keeps it), shown here where the rewards are asked for.
  r.Field("RewardType", GameData::RewardType);
  r.Field("videoUnderWay", underWay_);
  r.Field("silentSeconds", silentSeconds_);
  r.Bind("ShowRewardVideoAd", this, static_cast<void (ADs_Handler::*)()>(&ADs_Handler::ShowRewardVideoAd));
  r.Bind("Toast", this, &ADs_Handler::Toast);
  r.Bind("CloseToast", this, &ADs_Handler::CloseToast);
}

bool RequestRewardVideo(const std::string& kind, const tov::ActionLockPtr& asking) {
  ADs_Handler* ads = ADs_Handler::instance.get();
  // The video under way grants the kind it was asked for: a refused request leaves it.
  if (ads && ads->videoUnderWay()) {
    ads->ShowRewardVideoAd(asking);
    return false;
  }
  GameData::RewardType = kind;
  if (ads) {
    ads->ShowRewardVideoAd(asking);
    return true;
  }
  tov::Log::Write("ads: no ad facade live; no video for \"" + kind + "\"");
  if (asking) asking->End();
  return false;
}
