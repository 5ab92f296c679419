#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect_json.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace tov {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The parent's rectangle in the parent's own units.
struct Frame {
  Vec2 min;
  Vec2 size;
};

Frame FrameOf(const GameObject* parent) {
  if (!parent) return {};
  if (const Canvas* canvas = parent->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    Vec2 size = canvas->size();
    return {size * -0.5f, size};
  }
  if (const RectTransform* rt = parent->GetComponent<RectTransform>()) {
    Vec2 size = rt->Size();
    return {Mul(rt->pivot, size) * -1.0f, size};
  }
  // A plain transform has no area: its children anchor to its origin.
  return {};
}

Frame FrameOf(const Rect& r) { return {r.min(), {r.width, r.height}}; }

// The part of `f` (the parent's rectangle in its own units) inside the screen's safe area.
Frame SafePart(const GameObject* parent, Frame f) {
  if (!parent) return f;
  const Mat4 m = parent->LocalToWorld();  // UI world units are screen pixels
  const float sx = m.At(0, 0), sy = m.At(1, 1);
  if (std::fabs(sx) < 1e-6f || std::fabs(sy) < 1e-6f) return f;
  const PixelRect safe = Screen::safeArea();
  const Vec2 a{(safe.x - m.At(0, 3)) / sx, (safe.y - m.At(1, 3)) / sy};
  const Vec2 b{(safe.x + safe.width - m.At(0, 3)) / sx, (safe.y + safe.height - m.At(1, 3)) / sy};
  const Vec2 lo{std::max(f.min.x, std::min(a.x, b.x)), std::max(f.min.y, std::min(a.y, b.y))};
  const Vec2 hi{std::min(f.min.x + f.size.x, std::max(a.x, b.x)), std::min(f.min.y + f.size.y, std::max(a.y, b.y))};
  return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

// The rectangle an element's anchors refer to, in its parent's units, from the parent's
// whole rectangle `f`.
Frame AnchorFrame(const RectTransform& rt, Frame f) {
  return rt.safeArea ? SafePart(rt.gameObject() ? rt.gameObject()->parent() : nullptr, f) : f;
}

Frame ParentFrame(const RectTransform& rt) { return AnchorFrame(rt, FrameOf(rt.gameObject() ? rt.gameObject()->parent() : nullptr)); }

bool IsDrivenCanvas(const GameObject* go) {
  const Canvas* canvas = go->GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas();
}

}  // namespace

Vec2 RectTransform::Size() const {
  Frame f = ParentFrame(*this);
  return Mul(anchorMax - anchorMin, f.size) + sizeDelta;
}

Rect RectTransform::AreaWithin(const Rect& parentArea) const {
  Vec2 size = Mul(anchorMax - anchorMin, AnchorFrame(*this, FrameOf(parentArea)).size) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {

Vec2 ReferenceIn(const Frame& f, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
  Vec2 lo = f.min + Mul(anchorMin, f.size);
  Vec2 hi = f.min + Mul(anchorMax, f.size);
  return lo + Mul(hi - lo, pivot);
}

}  // namespace

Vec2 RectTransform::AnchorReference() const {
  return ReferenceIn(ParentFrame(*this), anchorMin, anchorMax, pivot);
}

void RectTransform::SyncLayout() {
  GameObject* go = gameObject();
  if (!go || IsDrivenCanvas(go)) return;
  SyncAt(AnchorReference());
}

void RectTransform::SyncLayoutWithin(const Rect& parentArea) {
  if (!gameObject()) return;
  SyncAt(ReferenceIn(AnchorFrame(*this, FrameOf(parentArea)), anchorMin, anchorMax, pivot));
}

void RectTransform::SyncAt(Vec2 reference) {
  GameObject* go = gameObject();
  Vec3 local = go->localPosition();
  Vec2 local2{local.x, local.y};
  if (!synced_ && local2 == Vec2{}) {
    // A new element that nothing has moved sits at anchored (0, 0), wherever its anchors
    // were set to since.
    anchored_ = {};
    if (!(reference == Vec2{})) go->SetLocalPosition({reference.x, reference.y, local.z});
    local2 = reference;
  } else if (!synced_ || !(local2 == syncedLocal_)) {
    // Code or a tween moved the object: the position wins.
    anchored_ = local2 - reference;
  } else if (Vec2 wanted = reference + anchored_; !(wanted == local2)) {
    // The parent's rectangle or the anchors changed: the anchored position wins.
    go->SetLocalPosition({wanted.x, wanted.y, local.z});
    local2 = wanted;
  }
  syncedLocal_ = local2;
  synced_ = true;
}

Vec2 RectTransform::anchoredPosition() {
  SyncLayout();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchored_ = p;
  GameObject* go = gameObject();
  if (!go) return;
  Vec2 at = AnchorReference() + p;
  go->SetLocalPosition({at.x, at.y, go->localPosition().z});
  syncedLocal_ = at;
  synced_ = true;
}

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::Reflect(Reflector& r) {
  Vec2 a = anchoredPosition();
  auto pair = [](Vec2 v) { return Reflector::Json::array({v.x, v.y}); };
  r.Value("anchoredPosition", pair(a));
  r.Value("sizeDelta", pair(sizeDelta));
  r.Value("anchorMin", pair(anchorMin));
  r.Value("anchorMax", pair(anchorMax));
  r.Value("pivot", pair(pivot));
  r.Field("safeArea", safeArea);
}

}  // namespace tov
