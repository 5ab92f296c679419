/*
 * Keeps a rewarded video ready and turns the SDK's notifications into calls on the facade and the
 * reward dispatch. Once on the main thread, notices about a show are matched against shown_, and
 * load failures against rewardedAd, so a replacement can load while the shown video is still
 * reporting. Delayed work cannot be matched that way: it remembers a counter, shows_ or loads_,
 * and does nothing if that has moved on by the time it runs.
 */
#include "game/ads/primary_ad_network.h"

#include <algorithm>

#include "game/ads/ads_handler.h"
#include "game/ads/main_thread_handoff.h"
#include "game/ads/reward_dispatch.h"
#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect_json.h"

tov::Ref<PrimaryAdNetwork> PrimaryAdNetwork::instance;

void PrimaryAdNetwork::Start() {
  instance = this;
  tov::PrimaryAdsSdk& sdk = tov::Ads::Primary();
  sdk.SetiOSAppPauseOnBackground(true);
  // Before initialisation, so that every request carries it.
  sdk.SetRequestConfiguration({.tagForChildDirectedTreatment = tov::ChildDirectedTreatment::Unspecified,
                               .testDeviceIds = {tov::kSimulatorDeviceId, testDeviceId}});
  // Loads do not wait for initialisation.
  sdk.Initialize({});
  RequestAndLoadRewardedAd();
}

void PrimaryAdNetwork::RequestAndLoadRewardedAd() {
  ++loads_;
  const std::string& unit = testing ? testRewardedAdUnitId : rewardedAdUnitId;
  rewardedAd = tov::Ads::Primary().CreateRewardedAd(unit);
  rewardedAd->OnAdLoaded(OnMainThread(this, &PrimaryAdNetwork::HandleRewardedAdLoaded));
  // Weak, because the video's own handlers capture it: a strong pointer there would make the video
  // keep itself alive.
  std::weak_ptr<tov::RewardedAd> video = rewardedAd;
  // What a video says of its show counts only while it is the one shown.
  auto notice = OnMainThread(this, &PrimaryAdNetwork::FromShownVideo);
  // Packs a handler together with its video into a callback without arguments; the failed-to-show
  // and reward callbacks wrap it once more to drop the argument the SDK passes.
  auto from = [notice, video](void (PrimaryAdNetwork::*handler)()) { return [notice, video, handler] { notice({video, handler}); }; };
  rewardedAd->OnAdOpening(from(&PrimaryAdNetwork::HandleRewardedAdOpening));
  rewardedAd->OnAdFailedToShow([f = from(&PrimaryAdNetwork::HandleRewardedAdFailedToShow)](const tov::AdError&) { f(); });
  rewardedAd->OnUserEarnedReward([f = from(&PrimaryAdNetwork::HandleUserEarnedReward)](const tov::Reward&) { f(); });
  rewardedAd->OnAdClosed(from(&PrimaryAdNetwork::HandleRewardedAdClosed));
  // A replaced video that fails to load starts no retry of its own.
  auto failedToLoad = OnMainThread(this, &PrimaryAdNetwork::OnFailedToLoad);
  rewardedAd->OnAdFailedToLoad([failedToLoad, video](const tov::AdError&) { failedToLoad(video); });
  rewardedAd->LoadAd(tov::AdRequest{});
}

void PrimaryAdNetwork::ShowRewardedAd() {
  earned_ = false;
  ++shows_;
  // Set before Show so that the show's notices find their match. This second reference also keeps
  // the video alive when the facade replaces rewardedAd right after this call.
  shown_ = rewardedAd;
  if (rewardedAd) rewardedAd->Show();
}

// Two steps for two stages: clearing shown_ blocks notices not yet handled, and raising shows_
// cancels a reward already waiting out its delay.
void PrimaryAdNetwork::ForgetShownVideo() {
  shown_.reset();
  ++shows_;
}

void PrimaryAdNetwork::FromShownVideo(Notice notice) {
  // An expired video locks to null, which would equal an empty shown_; the first test keeps such a
  // notice out.
  if (shown_ && notice.video.lock() == shown_) (this->*notice.handler)();
}

bool PrimaryAdNetwork::IsRewardedAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void PrimaryAdNetwork::HandleRewardedAdLoaded() {
  // A success ends the back-off, so the next failure waits 1 s again.
  retryDelay_ = kFirstRetrySeconds;
  tov::Log::Write("HandleRewardedAdLoaded event received");
}

void PrimaryAdNetwork::HandleRewardedAdOpening() { tov::Log::Write("HandleRewardedAdOpening event received"); }

void PrimaryAdNetwork::HandleRewardedAdFailedToShow() {
  RequestAndLoadRewardedAd();
  // Clears the kind, so a later dispatch cannot grant what this failed show was asked for.
  GameData::RewardType = "none";
  if (ADs_Handler::instance) ADs_Handler::instance->VideoCalledOff(true);
}

void PrimaryAdNetwork::HandleUserEarnedReward() {
  // Set at once, not after the delay: a close handled within those 0.8 s would otherwise count as
  // a forfeit and call the video off.
  earned_ = true;
  // The reward the SDK names is ignored: the pending kind decides, when the call runs.
  const uint64_t show = shows_;
  tov::Engine::Current().Invoke(this, [this, show] {
    if (show == shows_) RewardAfterWatchAd();
  }, kRewardDelay);
}

void PrimaryAdNetwork::HandleRewardedAdClosed() {
  tov::Log::Write("HandleRewardedAdClosed event received");
  // Closed before its end: the reward is forfeit.
  if (!earned_ && ADs_Handler::instance) ADs_Handler::instance->VideoCalledOff(false);
}

void PrimaryAdNetwork::OnFailedToLoad(const std::weak_ptr<tov::RewardedAd>& video) {
  // The null test matters here too: a vanished video and an empty rewardedAd would compare equal
  // and start a retry.
  if (video.lock() == rewardedAd && rewardedAd) HandleRewardedAdFailedToLoad();
}

void PrimaryAdNetwork::HandleRewardedAdFailedToLoad() {
  const float delay = retryDelay_;
  // The wait used now was read before the doubling. After 32 s the next is 60, not 64, and it
  // stays there until a load succeeds.
  retryDelay_ = std::min(kMaxRetrySeconds, retryDelay_ * 2);
  tov::Log::Write("HandleRewardedAdFailedToLoad event received; loading again in " + std::to_string(static_cast<int>(delay)) +
                  " s");
  // A load requested during the wait raises loads_, so this retry lapses instead of replacing the
  // newer video.
  const uint64_t loadsThen = loads_;
  tov::Engine::Current().Invoke(
      this, [this, loadsThen] {
        if (loads_ == loadsThen) RequestAndLoadRewardedAd();
      },
      delay);
}

void PrimaryAdNetwork::RewardAfterWatchAd() {
  tov::Time::SetTimeScale(1.0f);
  const bool granted = GrantPendingReward();
  // Reported even when nothing was granted: this call frees the facade for the next request, and
  // `granted` tells it whether to end the asker's action itself.
  if (ADs_Handler::instance) ADs_Handler::instance->VideoGranted(granted);
}

void PrimaryAdNetwork::Reflect(tov::Reflector& r) {
  r.Field("testing", testing);
  r.Value("rewardedAd", rewardedAd ? tov::Reflector::Json{{"loaded", rewardedAd->IsLoaded()}} : tov::Reflector::Json(nullptr));
  r.Field("retryDelay", retryDelay_);
  r.Bind("RequestAndLoadRewardedAd", this, &PrimaryAdNetwork::RequestAndLoadRewardedAd);
  r.Bind("ShowRewardedAd", this, &PrimaryAdNetwork::ShowRewardedAd);
  r.Bind("HandleRewardedAdFailedToLoad", this, &PrimaryAdNetwork::HandleRewardedAdFailedToLoad);
  r.Bind("RewardAfterWatchAd", this, &PrimaryAdNetwork::RewardAfterWatchAd);
}
