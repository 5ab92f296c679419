#pragma once
// The controller of the home scene: shows the level and the coins, starts a level,
// pre-selects the magnet and extra time for the next level, switches the sound, and runs
// the rating pop-up, which sends players who give 4 or 5 stars to the store page and the
// others to the feedback page. Its public methods are bound to the scene's buttons.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

class HomePage : public tov::Component {
  TOV_COMPONENT(HomePage)

 public:
  // Scene references, in the order the scene and the inspector know them.
  std::shared_ptr<tov::Sprite> rightImg;
  std::shared_ptr<tov::Sprite> plusImg;
  std::shared_ptr<tov::Sprite> planeImg;
  tov::Ref<tov::GameObject> levelNumber;
  std::shared_ptr<tov::Sprite> musicOn;
  std::shared_ptr<tov::Sprite> musicOff;
  tov::Ref<tov::GameObject> musicBtn;
  /// Its first child is the panel that grows and shrinks.
  tov::Ref<tov::GameObject> boosterPopUp;
  tov::Ref<tov::GameObject> loadingScreen;
  tov::Ref<tov::Text> coind_Text;
  static tov::Ref<HomePage> instance;
  /// Elements 1 to 5 are stars 1 to 5; element 0 is the scene's own.
  std::vector<tov::Ref<tov::GameObject>> Stars;
  tov::Ref<tov::GameObject> feedBackPopUp;
  tov::Ref<tov::GameObject> RatePopUp;
  /// Texture names of a chosen star and of one not chosen.
  std::string filledStar;
  std::string emptyStar;
  /// Stars last chosen in the rating pop-up (0 to 5).
  int ratedGame = 0;
  /// Magnet selection on this page: 0 not selected, 1 selected.
  int fg = 0;
  /// Extra time selection on this page: 0 not selected, 1 selected.
  int fg1 = 0;
  /// The store's app-details address and the id the game is published under (content).
  std::string storePage;
  std::string applicationId;

  void Start() override;
  void Reflect(tov::Reflector& r) override;

  void Play();
  void UpdateCoins();
  void UpdateMagnetAndExtranTime();
  void BoosterPopUp();
  void CloseBoosterPopUp();
  void boosterPopupFalse();
  void OnSelectMagnet();
  void OnSelectExtraTime();
  void MusicSwitch();
  void OpenRatePopup();
  void OnClickStars(int getRateNum);
  void OnClickRate();
  void CloseRatePopUp();
  void RateGame();
  void FeedBack_PopUp();
  void OpenShop();
  void ButtonClickSound();

 private:
  /// The booster pop-up's count labels, held by the six-segment wheel.
  struct Booster {
    tov::Ref<tov::Text> label;
    int stock;
  };
  Booster Magnet() const;
  Booster ExtraTime() const;
  /// The badge and count of a booster with selection `state` (fg or fg1).
  void RefreshBadge(const Booster& booster, int state);
  void SetBadge(const tov::Ref<tov::Text>& label, const std::shared_ptr<tov::Sprite>& sprite);
  void Select(int& state, const Booster& booster, void (*storeFlag)(int), int shopIcon);
  void OpenShopFor(int icon);
  /// Stars 1 to `count` filled, the others empty.
  void FillStars(int count);
  /// The play scene loads a moment after the cover shows, so the cover is seen.
  tov::Routine LoadPlayScene();
};
