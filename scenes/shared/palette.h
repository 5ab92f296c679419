/*
 * Names the interface colours as red, green, blue and opacity, each from 0 to 1, so that scene
 * builders tint from one set.
 */
#pragma once
// The colours every scene's interface is painted in.
#include "platform/core/math.h"

namespace scenes {

namespace palette {
inline constexpr tov::Color kInk{0.22f, 0.17f, 0.32f, 1};
inline constexpr tov::Color kPaper{1.0f, 0.97f, 0.9f, 1};
inline constexpr tov::Color kGreen{0.3f, 0.78f, 0.36f, 1};
inline constexpr tov::Color kOrange{1.0f, 0.6f, 0.2f, 1};
inline constexpr tov::Color kBlue{0.27f, 0.56f, 0.95f, 1};
inline constexpr tov::Color kRed{0.93f, 0.3f, 0.3f, 1};
inline constexpr tov::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr tov::Color kGrey{0.62f, 0.62f, 0.68f, 1};
// An opacity below 1 lets what lies behind show through, here and in kDim.
inline constexpr tov::Color kNight{0.13f, 0.15f, 0.3f, 0.92f};
inline constexpr tov::Color kDim{0.0f, 0.0f, 0.05f, 0.6f};
}  // namespace palette

}  // namespace scenes
