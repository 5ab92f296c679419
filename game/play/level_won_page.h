#pragma once
// The won level, a part of the level controller: its flat bonus, stored with the next
// level at once, and the complete page; on every third win since the program started the
// coin multiplier (CoinMultiplier) offers more first. The win is reported to analytics.
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class LevelWonPage {
 public:
  tov::Ref<tov::GameObject> inGameUi;
  tov::Ref<tov::GameObject> levelCompletePage;
  tov::Ref<tov::GameObject> levelCompleteEffect;
  tov::Ref<tov::Text> earnedCoins;
  tov::Ref<tov::Text> levelNum_Text;
  tov::Ref<tov::Image> levelPercentage_img;
  /// Wins since the program started, modulo 3; never stored.
  static int countLevelComplete;

  /// The win: counted and stored at once, its page shown after a moment, or on every third
  /// win since the program started the coin multiplier's offer first.
  void LevelComplete(GameManager& gm);
  /// Shows the complete page.
  void DelayLevelComplete();
  /// "Earned Coins : <coins>" on the complete page.
  void ShowEarnedCoins(int coins);
  /// The win's confetti over the interface (the complete page) or under it (the bonus pop-up).
  void ConfettiOverInterface(bool over);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);
};
