#pragma once
// The home scene's builders, one per part of the screen, and the binding of a button to a
// method after the click sound.
#include <string_view>

#include "game/frontend/home_page.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes::home {

/// The click sound first, then `method` on `target` (none: only the sound).
template <class C>
void OnClick(tov::Button* button, HomePage& home, C* target, void (C::*method)(), std::string_view name) {
  button->onClick.AddListener(&home, &HomePage::ButtonClickSound, "ButtonClickSound");
  if (target && method) button->onClick.AddListener(target, method, name);
}

/// The screen itself: background, top bar, title, the level's play button and the row of
/// buttons that open the pop-ups and panels.
struct HomeScreen {
  tov::Button* boosters;
  tov::Button* luckySpin;
  tov::Button* prizeWheel;
  tov::Button* shop;
  tov::Button* rate;
  /// Bound already: it flips the relaxed switch.
  tov::Button* relaxed;
};
HomeScreen BuildHomeScreen(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);

/// The booster pop-up's two count labels, which the six-segment wheel holds.
struct BoosterCounts {
  tov::Text* magnet;
  tov::Text* extraTime;
};
/// Fills the booster pop-up fields of the home page.
BoosterCounts BuildBoosterPopup(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);
void BuildRatePopup(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);
void BuildFeedbackPage(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);
/// The daily wheel panel over its dark cover; returns the wheel (its component is wired).
Spinner& BuildLuckySpin(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home,
                        const BoosterCounts& counts);
Spinner1& BuildPrizeWheel(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);
void BuildLoadingCover(tov::Scene& s, tov::GameObject* canvas, const FrontEndAssets& a, HomePage& home);

}  // namespace scenes::home
