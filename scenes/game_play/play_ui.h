#pragma once
// The play scene's interface on one canvas: the in-level bar (timer, level, coins, pause,
// hint and freeze with their count badges), then the pause page, the complete and failed
// pages, the dimmer, the lose pop-up with its last warning, and the coin multiplier pop-up.
// The builders fill the controllers' fields and bind every button to its method, each
// click first playing the button sound.
#include <string_view>

#include "game/play/boosters/magnet_power.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/back_key.h"
#include "platform/ui/ui.h"
#include "scenes/game_play/assets.h"

namespace scenes {

namespace palette {
inline constexpr tov::Color kInk{0.22f, 0.17f, 0.32f, 1};
inline constexpr tov::Color kPaper{1.0f, 0.97f, 0.9f, 1};
inline constexpr tov::Color kGreen{0.3f, 0.78f, 0.36f, 1};
inline constexpr tov::Color kOrange{1.0f, 0.6f, 0.2f, 1};
inline constexpr tov::Color kBlue{0.27f, 0.56f, 0.95f, 1};
inline constexpr tov::Color kRed{0.93f, 0.3f, 0.3f, 1};
inline constexpr tov::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr tov::Color kGrey{0.62f, 0.62f, 0.68f, 1};
inline constexpr tov::Color kNight{0.13f, 0.15f, 0.3f, 0.92f};
inline constexpr tov::Color kDim{0.0f, 0.0f, 0.05f, 0.6f};
}  // namespace palette

/// The canvas and the in-level interface; returns the canvas object.
tov::GameObject* BuildInLevelUi(tov::Scene& scene, const GamePlayAssets& assets, GameManager& gm,
                                MatchPointManager& matches, MagnetPower& magnet);
/// The first level's drag hand and its line, drawn over the in-level interface; the drag
/// ends over `tray`.
void BuildDragTutorial(tov::Scene& scene, tov::GameObject* canvas, const GamePlayAssets& assets, tov::GameObject* tray);
/// The pages and pop-ups, on top of the in-level interface.
/// Those that offer closing are registered with `backKey`.
void BuildResultPages(tov::Scene& scene, tov::GameObject* canvas, const GamePlayAssets& assets, GameManager& gm,
                      tov::BackKey& backKey);

/// Binds a method of a play scene component to a button, after the click sound.
template <class C>
void OnClick(tov::Button* button, GameManager& gm, C& target, void (C::*method)(), std::string_view name) {
  button->onClick.AddListener(&gm, &GameManager::ButtonClickSound, "ButtonClickSound");
  button->onClick.AddListener(&target, method, name);
}
inline void OnClick(tov::Button* button, GameManager& gm, void (GameManager::*method)(), std::string_view name) {
  OnClick(button, gm, gm, method, name);
}

}  // namespace scenes
