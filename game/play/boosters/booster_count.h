#pragma once
// The booster count rule of the in-level badges: a stock that is not 0 shows in decimal on a
// badge with the "plane" sprite; an empty stock shows no number on a badge with the "plus"
// sprite, which says "get more". The badge is the image on the label's object or, failing
// that, on its nearest ancestor with one.
#include <memory>

#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

void ShowBoosterCount(const tov::Ref<tov::Text>& label, int stock, const std::shared_ptr<tov::Sprite>& planeImg,
                      const std::shared_ptr<tov::Sprite>& plusImg);
