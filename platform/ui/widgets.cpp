/*
 * Reports the drawn elements' state to a Reflector in two forms. Reflect writes an element's own
 * fields and then the shared Graphic ones, while ReflectAsValue puts a short summary under one
 * given field name.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect_json.h"

namespace tov {
namespace {

Reflector::Json ColorJson(Color c) { return Reflector::Json::array({c.r, c.g, c.b, c.a}); }

const char* AnchorName(TextAnchor a) {
  // Indexed by the enum's value, so the order must match TextAnchor: MiddleCenter is 4, the fifth
  // name.
  static constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  return kNames[static_cast<int>(a)];
}

// An image without a sprite gives an empty name.
std::string SpriteName(const std::shared_ptr<Sprite>& s) { return s ? s->name : std::string(); }

}  // namespace

void Graphic::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
}

void Text::Reflect(Reflector& r) {
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("alignment", AnchorName(alignment));
  // A default Text, with alpha and width both 0, reports neither outline field.
  if (outlineColor.a > 0 && outlineWidth > 0) {
    r.Field("outlineColor", outlineColor);
    r.Field("outlineWidth", outlineWidth);
  }
  Graphic::Reflect(r);
}

void Text::ReflectAsValue(Reflector& r, std::string_view fieldName) { r.Value(fieldName, text); }

void Image::SetFillAmount(float amount) {
  // NaN is tested first because its comparisons are all false, so clamp would pass it through; 1.7
  // becomes 1.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Reflect(Reflector& r) {
  r.Field("sprite", SpriteName(sprite));
  r.Field("type", type == Type::Filled ? "Filled" : "Simple");
  r.Field("fillAmount", fillAmount_);
  Graphic::Reflect(r);
}

void Image::ReflectAsValue(Reflector& r, std::string_view fieldName) {
  r.Value(fieldName, Reflector::Json{{"sprite", SpriteName(sprite)}, {"color", ColorJson(color)}, {"fillAmount", fillAmount_}});
}

void RawImage::Reflect(Reflector& r) {
  r.Field("texture", texture);
  Graphic::Reflect(r);
}

void RawImage::ReflectAsValue(Reflector& r, std::string_view fieldName) {
  // The texture is already a name, so it needs no null check.
  r.Value(fieldName, Reflector::Json{{"texture", texture}, {"color", ColorJson(color)}});
}

}  // namespace tov
