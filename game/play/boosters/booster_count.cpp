/*
 * Sets a count label and its badge together; without a label nothing changes, and without a badge
 * the text is still set.
 */
#include "game/play/boosters/booster_count.h"

#include <string>

#include "platform/core/game_object.h"

void ShowBoosterCount(const tov::Ref<tov::Text>& label, int stock, const std::shared_ptr<tov::Sprite>& planeImg,
                      const std::shared_ptr<tov::Sprite>& plusImg) {
  if (!label) return;
  tov::Image* badge = label->gameObject()->GetComponentInParent<tov::Image>();
  // A negative stock counts as not 0 and shows with its minus sign.
  if (stock != 0) {
    if (badge) badge->sprite = planeImg;
    label->text = std::to_string(stock);
  } else {
    if (badge) badge->sprite = plusImg;
    label->text.clear();
  }
}
