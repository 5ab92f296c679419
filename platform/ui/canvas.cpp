/*
 * Fits a root canvas to the screen: Drive sets its transform from the current screen size, and
 * size() divides that screen size by the same factor, so the two agree once Drive has run.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace tov {

float Canvas::ScaleFactorFor(Vec2 screen) {
  // Answering 1 keeps size() from dividing by zero.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  // The tighter axis decides: 540 × 1200 gives min(0.5, 0.625) = 0.5, and size() is then 1080 ×
  // 2400.
  return std::min(screen.x / kReferenceResolution.x, screen.y / kReferenceResolution.y);
}

Vec2 Canvas::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec2 Canvas::size() const {
  Vec2 screen = ScreenSize();
  return screen * (1.0f / ScaleFactorFor(screen));
}

bool Canvas::isRootCanvas() const {
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  // The search starts at the parent so this canvas does not find itself.
  return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::Drive() {
  GameObject* go = gameObject();
  if (!go || !isRootCanvas()) return;
  Vec2 screen = ScreenSize();
  float s = ScaleFactorFor(screen);
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  // Only touch the transform when it changes, so cached world matrices stay valid.
  if (!(go->position() == centre)) go->SetPosition(centre);
  if (!(go->rotation() == Quat::Identity())) go->SetRotation(Quat::Identity());
  if (!(go->localScale() == Vec3{s, s, s})) go->SetLocalScale({s, s, s});
}

void Canvas::Reflect(Reflector& r) {
  r.Field("sortOrder", sortOrder);
  r.Field("scaleFactor", scaleFactor());
}

}  // namespace tov
