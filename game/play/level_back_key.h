#pragma once
// Escape (and a phone's back key, which arrives as Escape), a part of the level
// controller. The scene's BackKey (platform/ui/back_key.h) closes the top-most pop-up that
// offers closing as its close button would: the shop, the bonus pop-up, the lose pop-up
// with its last warning, and the pause page, whose close is resume. A press none of them
// takes comes here and pauses a level in play. Result pages offer no closing.
class GameManager;

class LevelBackKey {
 public:
  /// An Escape no pop-up took.
  void Act(GameManager& gm);
};
