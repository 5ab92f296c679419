#include "platform/tween/ease.h"

#include <cassert>
#include <cmath>
#include <iterator>

#include "platform/core/math.h"

namespace tov {
namespace {

// Each family is written once as its ease-in shape on 0..1; the out and in-out variants are
// reflections of it, which is how Penner's formulas relate (bounce is the one family whose
// natural form is the out shape).
using Shape = float (*)(float);

float EaseOut(Shape in, float p) { return 1.0f - in(1.0f - p); }

float EaseInOut(Shape in, float p) {
  return p < 0.5f ? 0.5f * in(2.0f * p) : 1.0f - 0.5f * in(2.0f - 2.0f * p);
}

float InQuad(float p) { return p * p; }
float InCubic(float p) { return p * p * p; }
float InQuart(float p) { return p * p * p * p; }
float InQuint(float p) { return p * p * p * p * p; }
float InSine(float p) { return 1.0f - std::cos(p * kPi * 0.5f); }
float InExpo(float p) { return std::exp2(10.0f * (p - 1.0f)); }
float InCirc(float p) { return 1.0f - std::sqrt(1.0f - p * p); }

constexpr float kBackOvershoot = 1.70158f;
float InBackWith(float p, float s) { return p * p * ((s + 1.0f) * p - s); }
float InBack(float p) { return InBackWith(p, kBackOvershoot); }
// The in-out variant pulls back further, since each half only has half the time.
float InBackWide(float p) { return InBackWith(p, kBackOvershoot * 1.525f); }

// Amplitude 1, so the phase shift is a quarter period and the wave starts at a crest.
float InElasticWith(float p, float period) {
  float shift = period * 0.25f;
  float q = p - 1.0f;
  return -std::exp2(10.0f * q) * std::sin((q - shift) * 2.0f * kPi / period);
}
float InElastic(float p) { return InElasticWith(p, 0.3f); }
float InElasticSlow(float p) { return InElasticWith(p, 0.45f); }

float OutBounce(float p) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (p < 1.0f / d) return k * p * p;
  if (p < 2.0f / d) {
    p -= 1.5f / d;
    return k * p * p + 0.75f;
  }
  if (p < 2.5f / d) {
    p -= 2.25f / d;
    return k * p * p + 0.9375f;
  }
  p -= 2.625f / d;
  return k * p * p + 0.984375f;
}
float InBounce(float p) { return 1.0f - OutBounce(1.0f - p); }

// Wobbles past the target with a frequency that rises over time while the wobble decays;
// the final factor lifts the early part so the first swing overshoots.
float Spring(float p) {
  float rest = 1.0f - p;
  float wave = std::sin(p * kPi * (0.2f + 2.5f * p * p * p)) * std::pow(rest, 2.2f);
  return (wave + p) * (1.0f + 1.2f * rest);
}

constexpr std::string_view kNames[] = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "spring",
};
static_assert(std::size(kNames) == kEaseCount, "one name per curve, in enum order");

float EvaluateInside(Ease ease, float p) {
  switch (ease) {
    case Ease::Linear: return p;
    case Ease::InQuad: return InQuad(p);
    case Ease::OutQuad: return EaseOut(InQuad, p);
    case Ease::InOutQuad: return EaseInOut(InQuad, p);
    case Ease::InCubic: return InCubic(p);
    case Ease::OutCubic: return EaseOut(InCubic, p);
    case Ease::InOutCubic: return EaseInOut(InCubic, p);
    case Ease::InQuart: return InQuart(p);
    case Ease::OutQuart: return EaseOut(InQuart, p);
    case Ease::InOutQuart: return EaseInOut(InQuart, p);
    case Ease::InQuint: return InQuint(p);
    case Ease::OutQuint: return EaseOut(InQuint, p);
    case Ease::InOutQuint: return EaseInOut(InQuint, p);
    case Ease::InSine: return InSine(p);
    case Ease::OutSine: return EaseOut(InSine, p);
    case Ease::InOutSine: return EaseInOut(InSine, p);
    case Ease::InExpo: return InExpo(p);
    case Ease::OutExpo: return EaseOut(InExpo, p);
    case Ease::InOutExpo: return EaseInOut(InExpo, p);
    case Ease::InCirc: return InCirc(p);
    case Ease::OutCirc: return EaseOut(InCirc, p);
    case Ease::InOutCirc: return EaseInOut(InCirc, p);
    case Ease::InBack: return InBack(p);
    case Ease::OutBack: return EaseOut(InBack, p);
    case Ease::InOutBack: return EaseInOut(InBackWide, p);
    case Ease::InElastic: return InElastic(p);
    case Ease::OutElastic: return EaseOut(InElastic, p);
    case Ease::InOutElastic: return EaseInOut(InElasticSlow, p);
    case Ease::InBounce: return InBounce(p);
    case Ease::OutBounce: return OutBounce(p);
    case Ease::InOutBounce: return EaseInOut(InBounce, p);
    case Ease::Spring: return Spring(p);
  }
  assert(!"Evaluate: not an Ease value");
  return p;
}

}  // namespace

float Evaluate(Ease ease, float p) {
  // The endpoints are answered here rather than by the formulas: expo and elastic never
  // quite reach 0 or 1, and a tween must land exactly on its target.
  if (!(p < 1.0f)) return 1.0f;  // also NaN
  if (p <= 0.0f) return 0.0f;
  return EvaluateInside(ease, p);
}

float EaseValue(Ease ease, float start, float end, float p) {
  float f = Evaluate(ease, p);
  if (f == 1.0f) return end;  // start + (end - start) can round away from end
  return start + (end - start) * f;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  assert(i >= 0 && i < kEaseCount && "EaseName: not an Ease value");
  if (i < 0 || i >= kEaseCount) return {};
  return kNames[i];
}

float ShortestAngleTarget(float fromDegrees, float toDegrees) {
  float delta = std::fmod(toDegrees - fromDegrees, 360.0f);
  if (!std::isfinite(delta)) return toDegrees;
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return fromDegrees + delta;
}

}  // namespace tov
