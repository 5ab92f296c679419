/*
 * Shows the fallback rewarded placement and reports to the facade how it ended. Each show gets a
 * number that travels with the SDK's result to the main thread, where FromShow passes the result
 * to HandleShowResult only if that number is still the latest. Failed, skipped and finished shows
 * each end the facade's wait.
 */
#include "game/ads/secondary_ad_network.h"

#include "game/ads/ads_handler.h"
#include "game/ads/main_thread_handoff.h"
#include "game/ads/reward_dispatch.h"
#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

tov::Ref<SecondaryAdNetwork> SecondaryAdNetwork::instance;

void SecondaryAdNetwork::Start() {
  instance = this;
  tov::Ads::Secondary().Initialize(gameId, testMode);
}

void SecondaryAdNetwork::ShowRewardedAd() {
  tov::SecondaryAdsSdk& sdk = tov::Ads::Secondary();
  if (!sdk.IsReady(kPlacement)) {
    tov::Log::Write(std::string("Ads not ready for placement '") + kPlacement + "'");
    // The facade has already marked the request as under way, so it must hear of the refusal or it
    // would turn down further requests until its silence limit.
    if (ADs_Handler::instance) ADs_Handler::instance->VideoCalledOff(true);
    return;
  }
  // Each show carries a callback of its own.
  const uint64_t show = ++shows_;
  auto result = OnMainThread(this, &SecondaryAdNetwork::FromShow);
  // The number is captured by value: a late result of show 1 still says 1 after shows_ has become
  // 2, and is dropped.
  sdk.Show(kPlacement, {.resultCallback = [result, show](tov::ShowResult r) { result({show, static_cast<int>(r)}); }});
}

void SecondaryAdNetwork::HandleShowResult(int result) {
  switch (static_cast<tov::ShowResult>(result)) {
    case tov::ShowResult::Failed:
      tov::Log::Write("The ad failed to be shown.");
      if (ADs_Handler::instance) ADs_Handler::instance->VideoCalledOff(true);
      break;
    case tov::ShowResult::Skipped:
      // Cleared so that no later dispatch can grant the skipped video's reward.
      GameData::RewardType = "none";
      tov::Log::Write("The ad was skipped before reaching the end.");
      if (ADs_Handler::instance) ADs_Handler::instance->VideoCalledOff(false);
      break;
    case tov::ShowResult::Finished: {
      const bool granted = GrantPendingReward();
      if (ADs_Handler::instance) ADs_Handler::instance->VideoGranted(granted);
      break;
    }
    // An unknown value reports nothing; the facade's silence limit then ends the request.
    default:
      break;
  }
}

void SecondaryAdNetwork::Reflect(tov::Reflector& r) {
  r.Field("testMode", testMode);
  r.Bind("ShowRewardedAd", this, &SecondaryAdNetwork::ShowRewardedAd);
  r.Bind("HandleShowResult", this, &SecondaryAdNetwork::HandleShowResult);
}
