#pragma once
// Draws a shared mesh with a shared material at its object's transform. Renderers with the
// same mesh and material are drawn together as one instanced batch (see draw_list.h).
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tov {

class MeshRenderer : public Component {
  TOV_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material_(std::move(material)) {}

  /// Nothing is drawn without a mesh.
  MeshPtr mesh;
  /// Multiplies the material colour for this renderer only (kept out of the batch key).
  Color tint = Color::White();

  /// Without a material the renderer draws with the module's default white one.
  const MaterialPtr& material() const { return material_; }
  void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

  /// The object's world matrix, recomputed only after its transform (or a parent's) moved.
  const Mat4& WorldMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  MaterialPtr material_;
  mutable uint64_t worldVersion_ = 0;
  mutable Mat4 world_;
};

}  // namespace tov
