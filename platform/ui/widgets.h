#pragma once
// The drawn elements of the user interface. Each needs a RectTransform on its object; the
// renderer draws them in hierarchy order and the pointer hits the top-most one whose
// `raycastTarget` is set (see ui_module.h).
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

/// An image the renderer can draw: named by the scene, made from a generator recipe (no
/// image files are shipped), optionally with a native size in pixels.
struct Sprite {
  std::string name{};
  /// The renderer's recipe for the pixels ("roundRect", "coin", ...); empty: a plain fill.
  std::string generator{};
  std::optional<Vec2> pixelSize{};
};

/// What every drawn element has: a colour and whether it catches the pointer.
class Graphic : public Component {
 public:
  Color color = Color::White();
  /// A target hides what lies behind it from the pointer, even when it has no button.
  bool raycastTarget = true;

  void Reflect(Reflector& r) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
  TOV_COMPONENT(Text)

 public:
  Text() { color = Color::Black(); }
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// A rim of this colour around the glyphs, `outlineWidth` units wide (in the text's own
  /// units, at least a pixel), so the text reads on any background. Alpha 0: no rim.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0.0f;

  void Reflect(Reflector& r) override;
  /// Shows as its text.
  void ReflectAsValue(Reflector& r, std::string_view fieldName) override;
};

class Image : public Graphic {
  TOV_COMPONENT(Image)

 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  /// A filled image shows its left `fillAmount` of the width.
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1 (a value of 1 or more fills completely; NaN empties).
  void SetFillAmount(float amount);

  void Reflect(Reflector& r) override;
  /// Shows as its sprite's name, colour and fill amount.
  void ReflectAsValue(Reflector& r, std::string_view fieldName) override;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
  TOV_COMPONENT(RawImage)

 public:
  /// The name of a texture the renderer knows.
  std::string texture;

  void Reflect(Reflector& r) override;
  void ReflectAsValue(Reflector& r, std::string_view fieldName) override;
};

}  // namespace tov
