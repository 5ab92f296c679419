#pragma once
// Pieces both prize wheel panels are made of: the card that slides in, the disc with its
// pegs and segment icons, the ticking pointer, and the prize pictures.
#include <string>

#include "game/frontend/lucky_wheel.h"
#include "game/frontend/spinner.h"
#include "game/frontend/stock_prize.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes::home {

inline constexpr float kWheelSize = 800;
inline constexpr tov::Vec2 kWheelAt{0, 100};
/// The line under a spin button in free mode, on both wheels.
inline constexpr const char* kFreeLine = "One free spin every day";

/// The card, waiting at `hidden`, with its title.
tov::GameObject* WheelCard(tov::Scene& s, tov::GameObject* parent, const char* name, const FrontEndAssets& a,
                           const char* title, tov::Vec3 hidden);
/// The line under the spin button, at `y` on the card; the wheel's controls write it.
tov::Text* WheelCaption(tov::Scene& s, tov::GameObject* card, float y);
/// The disc (its sprite printed with `segments` segments from `firstBoundary`°), with a
/// peg on every segment boundary of its rim.
tov::GameObject* WheelDisc(tov::Scene& s, tov::GameObject* card, const FrontEndAssets& a, const SpritePtr& sprite,
                           int segments, float firstBoundary);
/// An icon (and a text, if any) on the disc at the local angle `degrees`, upright when
/// that angle is at the top.
void SegmentMark(tov::Scene& s, tov::GameObject* disc, float degrees, const SpritePtr& icon, const std::string& text);
/// The pointer above the disc's top with its trigger area on the rim.
tov::GameObject* WheelPointer(tov::Scene& s, tov::GameObject* card, const FrontEndAssets& a);
/// A prize picture: a big icon with its line, shown when the prize is won.
tov::GameObject* PrizePicture(tov::Scene& s, tov::GameObject* panel, const char* name, const FrontEndAssets& a,
                              const SpritePtr& icon, const std::string& text);
/// The dark cover behind a wheel's card, off at start.
tov::GameObject* WheelCover(tov::Scene& s, tov::GameObject* canvas, const char* name, const FrontEndAssets& a);
/// The spin button (video face until the day's offer turns it free) at `spinY` on the card,
/// and the close button.
struct WheelButtons {
  tov::Button* spin;
  tov::Button* close;
};
WheelButtons AddWheelButtons(tov::Scene& s, tov::GameObject* card, const FrontEndAssets& a, float spinY);
/// The prize panel over the wheel, off at start: its card, then its children.
tov::GameObject* PrizeCard(tov::Scene& s, tov::GameObject* card, const FrontEndAssets& a);
/// The prize panel's title and claim button.
tov::Button* AddClaim(tov::Scene& s, tov::GameObject* reward, const FrontEndAssets& a);
/// Fills the fields both wheels share.
void WireWheel(LuckyWheel& wheel, tov::GameObject* cover, tov::GameObject* card, const WheelButtons& buttons,
               tov::GameObject* reward, const FrontEndAssets& a);
/// The icon of a prize: its booster's, or the coin.
const SpritePtr& PrizeIcon(const FrontEndAssets& a, const StockPrize& prize);
/// "1000 COINS", "1 HINT", …
std::string PrizeText(const StockPrize& prize);
/// A prize picture's object name: its booster's ("Hint") or "Coins" and the amount.
std::string PrizeName(const StockPrize& prize);

}  // namespace scenes::home
