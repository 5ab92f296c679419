#pragma once
// Escape (and a phone's back key, which arrives as Escape), a part of the level
// controller: it closes the top-most pop-up that offers closing, as its close button
// would (the shop, the bonus pop-up, the lose pop-up with its last warning), resumes from
// the pause page, and otherwise pauses a level in play. Result pages offer no closing.
class GameManager;

class LevelBackKey {
 public:
  /// The frame step: acts on an Escape pressed since the last frame. Runs while paused.
  void Update(GameManager& gm);

 private:
  void Act(GameManager& gm);
};
