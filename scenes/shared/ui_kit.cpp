/*
 * Wraps the creation of interface objects so that scene builders can state a layout in single
 * calls. Element and Stretched make the object and its rectangle, the Add functions put an image
 * or text on an existing object, and Label and MakeButton combine the two. Objects belong to the
 * scene; the returned pointers are for further wiring.
 */
#include "scenes/shared/ui_kit.h"

namespace scenes::ui {

using tov::Color;
using tov::GameObject;

SpritePtr RecipeSprite(std::string name, std::string recipe) {
  return std::make_shared<tov::Sprite>(tov::Sprite{.name = std::move(name), .generator = std::move(recipe)});
}

GameObject* Element(tov::Scene& scene, std::string name, GameObject* parent, const Place& place) {
  GameObject* obj = scene.CreateObject(std::move(name), parent);
  auto* rt = obj->AddComponent<tov::RectTransform>();
  rt->anchorMin = place.anchor;
  // Without an anchorMax both anchors coincide, so the element keeps a fixed size and sizeDelta is
  // simply that size.
  rt->anchorMax = place.anchorMax.value_or(place.anchor);
  rt->pivot = place.pivot;
  rt->sizeDelta = place.size;
  rt->safeArea = place.safeArea;
  rt->SetAnchoredPosition(place.position);
  return obj;
}

GameObject* Stretched(tov::Scene& scene, std::string name, GameObject* parent) {
  GameObject* obj = scene.CreateObject(std::move(name), parent);
  obj->AddComponent<tov::RectTransform>()->StretchToParent();
  return obj;
}

tov::Image* AddImage(GameObject* obj, SpritePtr sprite, Color color) {
  auto* image = obj->AddComponent<tov::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return image;
}

tov::Image* AddDecoration(GameObject* obj, SpritePtr sprite, Color color) {
  tov::Image* image = AddImage(obj, std::move(sprite), color);
  // Without this, an icon lying on a button would catch the press meant for the button.
  image->raycastTarget = false;
  return image;
}

tov::Text* AddLabel(GameObject* obj, std::string text, int fontSize, Color color, tov::TextAnchor alignment) {
  auto* label = obj->AddComponent<tov::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

tov::Text* Label(tov::Scene& scene, std::string name, GameObject* parent, const Place& place, std::string text,
                 int fontSize, Color color) {
  return AddLabel(Element(scene, std::move(name), parent, place), std::move(text), fontSize, color);
}

tov::Button* MakeButton(tov::Scene& scene, std::string name, GameObject* parent, const Place& place,
                        SpritePtr sprite, Color color, std::string caption, int fontSize) {
  GameObject* obj = Element(scene, std::move(name), parent, place);
  // This image is the surface that catches the pointer; the caption lets presses through, so
  // touching the words still reaches the button.
  AddImage(obj, std::move(sprite), color);
  auto* button = obj->AddComponent<tov::Button>();
  // An empty caption adds no "Text" child, so code that looks the child up must have passed a
  // caption.
  if (!caption.empty()) {
    GameObject* text = Stretched(scene, "Text", obj);
    AddLabel(text, std::move(caption), fontSize, Color::White());
  }
  return button;
}

}  // namespace scenes::ui
