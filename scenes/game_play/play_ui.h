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
#include "scenes/shared/assets.h"
#include "scenes/shared/palette.h"

namespace scenes {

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
