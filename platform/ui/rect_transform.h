#pragma once
// The layout of a user-interface element. As in the engines this game was designed for:
//   - the anchors pick a point (or, when apart, a stretch area) of the parent's rectangle;
//   - anchoredPosition is the pivot's offset from the anchor reference point, which is the
//     anchor point itself, or the point of the stretch area at the pivot's fractions;
//   - the size is the anchor area's size plus sizeDelta;
//   - the object's localPosition is the pivot in the parent's units and stays in step with
//     anchoredPosition: code and tweens may move either; localScale scales the rectangle
//     about its pivot and carries down to the children.
// Under a root canvas (see canvas.h) every UI object's world position is in screen pixels,
// origin bottom left, so a world-position tween or an Instantiate at a UI object's position
// needs no conversion.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

/// An axis-aligned rectangle; `x`, `y` is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Half-open, so an empty rectangle contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  TOV_COMPONENT(RectTransform)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  /// The anchors pick their points in the part of the parent's rectangle that lies inside
  /// the screen's safe area (clear of a notch, rounded corners, a home bar), so an element
  /// anchored to an edge stays where a finger can reach it and nothing covers it. For
  /// elements whose parent is not turned.
  bool safeArea = false;

  /// The pivot's offset from the anchor reference point, in the parent's units.
  Vec2 anchoredPosition();
  /// Moves the object (its localPosition) so the pivot sits at `p` from the anchor point.
  void SetAnchoredPosition(Vec2 p);
  /// Stretches to the whole parent (anchors 0..1, sizeDelta 0, centred).
  void StretchToParent();

  /// Width and height in the parent's units, before this object's scale.
  Vec2 Size() const;
  /// The rectangle in this object's own units: (-pivot × size, size).
  Rect rect() const;
  /// The anchor reference point in the parent's units, relative to the parent's pivot.
  Vec2 AnchorReference() const;

  /// Brings localPosition and anchoredPosition in step: a moved object keeps where it was
  /// moved to; an unmoved one whose parent changed size keeps its anchored position.
  void SyncLayout();
  /// SyncLayout for an element under a root canvas whose parent's area (in the parent's
  /// own units) is known: a walk down from the canvas needs no walk back up per element.
  void SyncLayoutWithin(const Rect& parentArea);
  /// The area this element gives its children, in its own units, inside `parentArea`.
  Rect AreaWithin(const Rect& parentArea) const;

  void Reflect(Reflector& r) override;

 private:
  void SyncAt(Vec2 reference);
  Vec2 anchored_{};
  Vec2 syncedLocal_{};
  bool synced_ = false;
};

}  // namespace tov
