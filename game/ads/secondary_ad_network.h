#pragma once
// The adapter to the secondary ad network, the fallback when the primary network has no
// video loaded: it initialises the SDK with the game's id and test mode, shows the placement
// "rewardedVideo" when the SDK says it is ready, and dispatches the show's result
// (HandleShowResult) on the main thread.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class SecondaryAdNetwork : public tov::Component {
  TOV_COMPONENT(SecondaryAdNetwork)

 public:
  static tov::Ref<SecondaryAdNetwork> instance;
  /// The game's id on the network (content/config.json, handed over by the scene); never logged.
  std::string gameId;
  bool testMode = true;

  static constexpr const char* kPlacement = "rewardedVideo";

  /// Set-up: registers, then initialises the SDK.
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// Shows the placement, or only logs that it is not ready.
  void ShowRewardedAd();
  /// The facade called the shown video off: its result, if it ever comes, is dropped.
  void ForgetShownVideo() { ++shows_; }
  /// The secondary dispatcher: 0 failed, 1 skipped, 2 finished (the only one that grants).
  void HandleShowResult(int result);

 private:
  /// A show's result, with the count of the show it ends.
  struct Notice {
    uint64_t show;
    int result;
  };
  void FromShow(Notice notice) {
    if (notice.show == shows_) HandleShowResult(notice.result);
  }
  /// Counts shows and forgettings: only the latest show's result counts.
  uint64_t shows_ = 0;
};
