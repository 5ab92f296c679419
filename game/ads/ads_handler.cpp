#include "game/ads/ads_handler.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

tov::Ref<ADs_Handler> ADs_Handler::instance;

void ADs_Handler::Awake() { instance = this; }

void ADs_Handler::Reflect(tov::Reflector& r) { r.Bind("ShowRewardVideoAd", this, &ADs_Handler::ShowRewardVideoAd); }

void ADs_Handler::ShowRewardVideoAd() { tov::Log::Write("ADs: no ad network available"); }
