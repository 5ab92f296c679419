/*
 * Moves the feedback page through a chain of three steps: TweenContinue_Page slides it in and
 * schedules MoveDown, whose finished tween calls SetObjfalse.
 */
#include "game/frontend/feed_back.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween.h"

namespace {
constexpr float kSlideSeconds = 0.4f;
}  // namespace

void FeedBack::TweenContinue_Page() {
  tov::Tween::MoveLocalTo(gameObject(), tov::Vec3::Zero(), {.duration = kSlideSeconds, .ease = tov::Ease::Spring});
  // With the default 2.5 s the slide-in ends at 0.4 s, so the page rests for about 2.1 s.
  tov::Invoke(this, &FeedBack::MoveDown, movetime);
}

void FeedBack::MoveDown() {
  tov::Tween::MoveLocalTo(gameObject(), kHidden,
                          {.duration = kSlideSeconds, .ease = tov::Ease::Spring, .onComplete = tov::Call(this, &FeedBack::SetObjfalse)});
}

void FeedBack::SetObjfalse() { gameObject()->SetActive(false); }

void FeedBack::Reflect(tov::Reflector& r) {
  r.Field("movetime", movetime);
  r.Bind("TweenContinue_Page", this, &FeedBack::TweenContinue_Page);
  r.Bind("MoveDown", this, &FeedBack::MoveDown);
  r.Bind("SetObjfalse", this, &FeedBack::SetObjfalse);
}
