#pragma once
// Ease curves for tweens: Penner's classic families plus our bouncy "spring". A curve maps
// the elapsed fraction of a tween (0..1) to the fraction of the way to the target.
#include <optional>
#include <string_view>

namespace tov {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,  // keep last: kEaseCount depends on it
};

/// Number of curves; every value of Ease is below it.
inline constexpr int kEaseCount = static_cast<int>(Ease::Spring) + 1;

/// Eased fraction for elapsed fraction p. p is clamped to 0..1 first (NaN counts as 1, so a
/// zero-length tween lands on its target); every curve gives exactly 0 at 0 and 1 at 1.
/// Back, Elastic and Spring overshoot: their result may leave 0..1 in between.
float Evaluate(Ease ease, float p);

/// start + (end - start) * Evaluate(ease, p); exactly end once p reaches 1.
float EaseValue(Ease ease, float start, float end, float p);

/// The curve named like "linear", "spring", "easeOutCubic", "easeInOutBack"; nullopt for
/// any other text (names are case-sensitive).
std::optional<Ease> EaseFromName(std::string_view name);

/// The name EaseFromName accepts for the curve.
std::string_view EaseName(Ease ease);

/// The angle equal to toDegrees modulo 360 that lies within 180 degrees of fromDegrees, so
/// tweening an Euler axis from fromDegrees to it turns the short way (350 -> 10 gives 370).
/// Exactly opposite angles resolve to fromDegrees + 180.
float ShortestAngleTarget(float fromDegrees, float toDegrees);

}  // namespace tov
