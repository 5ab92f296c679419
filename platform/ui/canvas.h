#pragma once
// The root of a user-interface tree. Its rectangle is the whole screen in canvas units, the
// reference resolution scaled to the screen by
//     scaleFactor = min(screenWidth / 1080, screenHeight / 1920),
// so the 1080 × 1920 reference area always fits; on a screen of another shape the canvas
// grows along the longer side and anchored elements follow the screen's edges.
//
// A root canvas (one with no canvas above it) drives its own transform: it sits at the
// screen centre with the scale factor as its scale, so everything under it has its world
// position in screen pixels. Keep root canvases at the root of the scene, or under objects
// that are neither moved, scaled nor turned. A canvas under another canvas is an ordinary
// element of that canvas (its sort order is not used).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

class Canvas : public Component {
  TOV_COMPONENT(Canvas)

 public:
  static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

  /// Root canvases draw in increasing sort order (later in the scene on top among equals).
  int sortOrder = 0;

  /// The scale factor for a screen of this size (1 for an empty screen).
  static float ScaleFactorFor(Vec2 screen);
  /// The current screen, in pixels.
  static Vec2 ScreenSize();

  float scaleFactor() const { return ScaleFactorFor(ScreenSize()); }
  /// The canvas rectangle's size in canvas units (screen size / scale factor).
  Vec2 size() const;
  bool isRootCanvas() const;
  /// Places a root canvas at the screen centre with the current scale factor.
  void Drive();

  void Awake() override { Drive(); }
  void Reflect(Reflector& r) override;
};

}  // namespace tov
