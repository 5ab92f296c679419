#pragma once
// A surface description shared by every renderer that uses it: changing a shared
// material's colour changes all of them, and swapping a renderer's material (SetMaterial)
// changes only that one.
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace tov {

struct Material {
  std::string name = "Default";
  Color color = Color::White();
  /// Texture to sample, by name; empty for a plain colour.
  std::string texture;
  /// Specular exponent; 0 for a matte surface.
  float shininess = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color = Color::White()) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

}  // namespace tov
