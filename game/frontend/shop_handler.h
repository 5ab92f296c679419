#pragma once
// The shop panel: a pop-up, placed in the home and the play scene, that offers one unit of a
// booster for a rewarded video. Whoever opens it for booster k (the booster's number,
// booster_table.h: 0 magnet, 1 extra time, 2 hint, 3 freeze) also shows that booster's icon
// and sets the reward kind the video will ask for, which is the icon's name (OpenShopFor
// does all three). OpenShop alone keeps the
// icon and reward kind of the last opening in this scene.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/booster_table.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

class ShopHandler : public tov::Component {
  TOV_COMPONENT(ShopHandler)

 public:
  /// Booster icons by the boosters' numbers, each named after the reward kind that grants
  /// one of it ("Magnet", "Time", "Hind", "Freeze").
  std::vector<std::shared_ptr<tov::Sprite>> mIcons;
  /// The reward kind the watch-video button asks for; no value until an opening sets it.
  std::optional<std::string> buttonClickName;
  tov::Ref<tov::Image> iconObj;
  /// The panel's cover, active while the panel is open.
  tov::Ref<tov::GameObject> shopBG;
  /// The panel itself; it grows from and shrinks to scale 0.
  tov::Ref<tov::GameObject> shopPage;
  /// The panel's content, put back to its start once the panel has opened.
  tov::Ref<tov::RectTransform> mContend;
  /// The line that says what one video gives; follows the pending reward kind.
  tov::Ref<tov::Text> offerText;
  /// The "+1" that rises from the icon when a video's booster has been granted.
  tov::Ref<tov::GameObject> grantMark;
  /// Seconds into the mark's flight; below 0 while it rests.
  float grantSeconds = -1.0f;
  /// Close buttons of pop-ups the panel opens over whose corner sticks out from under it:
  /// hidden while the panel is open, so only the panel's own close button shows.
  std::vector<tov::Ref<tov::GameObject>> coveredCloseButtons;
  /// The watch-video button's action: from the press until the booster is granted or the
  /// video is called off.
  tov::ActionLockPtr watchLock = tov::MakeActionLock();
  static tov::Ref<ShopHandler> instance;

  static constexpr int kMagnet = static_cast<int>(Booster::Magnet), kTime = static_cast<int>(Booster::ExtraTime),
                       kHind = static_cast<int>(Booster::Hint), kFreeze = static_cast<int>(Booster::Freeze);

  void Start() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  void OpenShop();
  /// From the opening until the closing tween has ended (the cover is up).
  bool IsOpen() const { return shopBG && shopBG->activeSelf(); }
  /// End of the opening tween.
  void Opened();
  void CloseShop();
  /// End of the closing tween.
  void boosterPopupFalse();
  /// Asks the ad facade for a video that grants `buttonClickName`; without a live facade,
  /// or before an opening named a booster, nothing happens. The panel stays open either way.
  void WatchAd();
  /// A video's booster was granted: the watch-video button takes presses again.
  void GrantLanded();

  /// A booster the panel offered was granted: the "+1" rises over the icon (only while the
  /// panel is open). It flies on real time, so a held level does not stop it.
  void ShowGrant();

  static constexpr float kGrantSeconds = 1.0f;

  /// The whole opening for booster `k`: OpenShop, the icon mIcons[k], its name as the
  /// pending reward kind. A `k` outside the icons only opens the panel.
  void OpenShopFor(int k);

  /// The offer line for a reward kind ("" or unknown: a general line).
  static std::string OfferLine(const std::string& rewardKind);

 private:
  void FlyGrantMark();
  /// Where the mark starts each flight (its place in the scene).
  std::optional<tov::Vec3> grantStart_;
  /// The covered close buttons this opening hid, shown again when the panel has closed.
  std::vector<tov::Ref<tov::GameObject>> hidden_;
};
