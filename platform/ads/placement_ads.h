#pragma once
// The secondary ad network's SDK, shaped like a mobile ad SDK with named placements: it is
// initialised with the game's id and a test-mode flag, loads its placements by itself, says
// whether a placement is ready, and shows one with options that carry a result callback.
// A phone build implements this over the real SDK; the desktop and headless hosts use the
// stand-in (stand_in_ads.h).
//
// The result callback runs on the SDK's own thread: a callback that touches game state
// hands its work to the main loop (MainThreadQueue) first.
#include <functional>
#include <string>

namespace tov {

/// How a shown placement ended; the values are the SDK's own.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  /// Called once per show, on the SDK's thread.
  std::function<void(ShowResult)> resultCallback;
};

class SecondaryAdsSdk {
 public:
  virtual ~SecondaryAdsSdk() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  /// Whether `placementId` has a video ready to show now.
  virtual bool IsReady(const std::string& placementId) = 0;
  /// Shows `placementId` full screen (main thread); the result arrives through `options`.
  virtual void Show(const std::string& placementId, const ShowOptions& options) = 0;
};

}  // namespace tov
