#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/render/render_module.h"

namespace tov {

const Mat4& MeshRenderer::WorldMatrix() const {
  // Versions come from one process-wide clock, so a copied cache never matches a new object.
  uint64_t version = gameObject()->TransformVersion();
  if (version != worldVersion_) {
    world_ = gameObject()->LocalToWorld();
    worldVersion_ = version;
  }
  return world_;
}

void MeshRenderer::OnEnable() { Engine::Current().Module<RenderModule>().Register(this); }

void MeshRenderer::OnDisable() {
  if (auto* m = Engine::Current().FindModule<RenderModule>()) m->Unregister(this);
}

void MeshRenderer::Reflect(Reflector& r) {
  r.Field("enabled", enabled());
  r.Field("mesh", mesh ? mesh->Name() : std::string());
  r.Field("material", material_ ? material_->name : std::string());
  r.Field("tint", tint);
}

}  // namespace tov
