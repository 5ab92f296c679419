/*
 * Redraws the coin text only when the change count differs from the one last shown, so unchanged
 * frames skip the store.
 */
#include "game/progress/coins_label.h"

#include <string>

#include "game/progress/game_data.h"
#include "platform/ui/widgets.h"

void CoinsLabel::Start() { Show(); }

void CoinsLabel::Update() {
  if (GameData::CoinsChanges() != shown_) Show();
}

void CoinsLabel::Show() {
  shown_ = GameData::CoinsChanges();
  if (auto* label = gameObject()->GetComponent<tov::Text>()) label->text = std::to_string(GameData::GetCoins());
}
