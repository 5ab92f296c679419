#include "game/ads/ads_handler.h"

#include "game/ads/primary_ad_network.h"
#include "game/ads/secondary_ad_network.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

tov::Ref<ADs_Handler> ADs_Handler::instance;

void ADs_Handler::Awake() { instance = this; }

void ADs_Handler::Start() { tov::DontDestroyOnLoad(gameObject()); }

void ADs_Handler::ShowRewardVideoAd() {
  PrimaryAdNetwork* primary = PrimaryAdNetwork::instance.get();
  if (primary && primary->IsRewardedAdLoaded()) {
    primary->ShowRewardedAd();
    // The shown video keeps its own handlers; the next one loads while it plays.
    primary->RequestAndLoadRewardedAd();
    return;
  }
  if (SecondaryAdNetwork::instance) SecondaryAdNetwork::instance->ShowRewardedAd();
}

void ADs_Handler::Toast() {
  if (toast) toast->SetActive(true);
  tov::Invoke(this, &ADs_Handler::CloseToast, kToastSeconds);
}

void ADs_Handler::CloseToast() {
  if (toast) toast->SetActive(false);
}

void ADs_Handler::Reflect(tov::Reflector& r) {
  r.Field("toast", toast);
  r.Field("CongratsToast", CongratsToast);
  // The pending reward kind (GameData keeps it), shown here where the rewards are asked for.
  r.Field("RewardType", GameData::RewardType);
  r.Bind("ShowRewardVideoAd", this, &ADs_Handler::ShowRewardVideoAd);
  r.Bind("Toast", this, &ADs_Handler::Toast);
  r.Bind("CloseToast", this, &ADs_Handler::CloseToast);
}
