#pragma once
// The lost level, a part of the level controller: the lose pop-up over a dimmed level (a
// continue for a video on the day's first loss, else for coins), the last warning its
// close slides in first, and the failed page once the player gives up. The loss is
// reported to analytics. A continue itself is the extra-time booster's (it closes the
// pop-up through CloseForContinue).
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class LevelLostPage {
 public:
  /// Dims the level behind the lose pop-up.
  tov::Ref<tov::GameObject> BG;
  tov::Ref<tov::GameObject> levelLoosePop;
  tov::Ref<tov::GameObject> lastWarningPop;
  tov::Ref<tov::GameObject> videoADBtn;
  tov::Ref<tov::GameObject> coinsBtn;
  tov::Ref<tov::GameObject> levelFailPage;
  tov::Ref<tov::Text> level_num_LevelFail;
  tov::Ref<tov::Text> levelFailNum_Text;
  tov::Ref<tov::Image> levelFailPercentage_img;
  /// The lose pop-up's answer: a continue (coins or a video) or giving up, once per opening.
  tov::ActionLockPtr continueLock = tov::MakeActionLock();
  /// Today as "MM/dd", taken when the lose pop-up opens.
  std::string day;
  /// The lose pop-up opens and closes in this time.
  static constexpr float kLosePopTweenSeconds = 0.5f;

  /// Opens the lose pop-up with the day's continue offer.
  void LevelLoosePop();
  /// The pop-up's close: the first slides the last warning in, the second gives up.
  void LevelLoosePopClose(GameManager& gm);
  void LevelFailed(GameManager& gm);
  /// A continue was granted: the pop-up, its dimmer and the failed page go.
  void CloseForContinue();

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// Lose pop-up step: 0 = the next close shows the last warning, 1 = it gives up.
  int fg = 0;
};
