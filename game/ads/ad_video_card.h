#pragma once
// How the stand-in networks' videos look: a full-screen card over everything, a few
// seconds of an animated promotion of one of the game's boosters or of the player's next
// level, with a countdown to the reward, a progress bar and a close button (or Escape, or
// a phone's back key). Closing before the end forfeits the reward. The card draws while the application is held behind the
// video, on the video's own clock (tov::AdScreen), so no game time passes meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_screen.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

class AdVideoCard : public tov::Component, public tov::AdScreenPresenter {
  TOV_COMPONENT(AdVideoCard)

 public:
  /// One promotion; "{level}" in a text becomes the player's next level number.
  struct Promotion {
    std::shared_ptr<tov::Sprite> art;
    std::string headline;
    std::string tagline;
    tov::Color background;
  };

  /// Videos show these in turn.
  std::vector<Promotion> promotions;
  /// The card's root: inactive while no video plays.
  tov::Ref<tov::GameObject> card;
  tov::Ref<tov::Image> backdrop;
  tov::Ref<tov::Image> art;
  /// Turns slowly behind the art.
  tov::Ref<tov::GameObject> halo;
  tov::Ref<tov::Text> headline;
  tov::Ref<tov::Text> tagline;
  tov::Ref<tov::Text> countdown;
  tov::Ref<tov::Image> progressFill;
  tov::Ref<tov::Button> closeButton;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(tov::Reflector& r) override;

  /// The close button: the video ends now, without its reward.
  void OnClickClose();

  void OnAdVideoStart(const tov::AdScreen& screen) override;
  void OnAdVideoFrame(const tov::AdScreen& screen) override;
  void OnAdVideoEnd(const tov::AdScreen& screen, bool watchedToEnd) override;

  /// "Reward in 3" while seconds remain (whole seconds, rounded up), then "Reward earned".
  static std::string CountdownText(double remaining);
  /// `text` with "{level}" replaced by `level`.
  static std::string WithLevel(std::string text, int level);

 private:
  tov::Vec3 headlineHome_{};
};
