#pragma once
// Small helpers that make the play scene's widgets read like a layout: an element with its
// anchors, an image, a label, a button bound to a component's method.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace scenes::ui {

using SpritePtr = std::shared_ptr<tov::Sprite>;

/// A sprite of that name drawn from `recipe` (see the sprite recipes in assets/sprites).
SpritePtr RecipeSprite(std::string name, std::string recipe);

/// Where an element sits in its parent, in canvas units (reference 1080 × 1920).
struct Place {
  tov::Vec2 anchor{0.5f, 0.5f};
  tov::Vec2 position{};
  tov::Vec2 size{100.0f, 100.0f};
  tov::Vec2 pivot{0.5f, 0.5f};
  /// Set apart from `anchor` to stretch between the two (then `size` is the size delta).
  std::optional<tov::Vec2> anchorMax{};
  /// Anchored inside the screen's safe area (see RectTransform::safeArea): for what sits at
  /// the screen's edges.
  bool safeArea = false;
};

/// Anchored to the top-left corner etc. of the parent.
inline constexpr tov::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottom{0.5f, 0},
    kBottomRight{1, 0}, kCentre{0.5f, 0.5f};

tov::GameObject* Element(tov::Scene& scene, std::string name, tov::GameObject* parent, const Place& place);
/// An element that covers its whole parent.
tov::GameObject* Stretched(tov::Scene& scene, std::string name, tov::GameObject* parent);

/// An image that catches the pointer (it hides what lies behind it).
tov::Image* AddImage(tov::GameObject* obj, SpritePtr sprite, tov::Color color);
/// A decoration the pointer passes through.
tov::Image* AddDecoration(tov::GameObject* obj, SpritePtr sprite, tov::Color color);
/// A centred label the pointer passes through.
tov::Text* AddLabel(tov::GameObject* obj, std::string text, int fontSize, tov::Color color,
                    tov::TextAnchor alignment = tov::TextAnchor::MiddleCenter);

/// A child element holding just a label.
tov::Text* Label(tov::Scene& scene, std::string name, tov::GameObject* parent, const Place& place, std::string text,
                 int fontSize, tov::Color color);

/// A button with a background image and an optional caption child named "Text".
tov::Button* MakeButton(tov::Scene& scene, std::string name, tov::GameObject* parent, const Place& place,
                        SpritePtr sprite, tov::Color color, std::string caption = {}, int fontSize = 56);

}  // namespace scenes::ui
