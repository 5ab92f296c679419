#pragma once
// Gathers each frame's draw list and hands it to the renderer (step 6 of the frame). Every
// enabled MeshRenderer on an active object goes into the batch of its (mesh, material)
// pair, in the order the renderers were enabled; particles of every live particle system
// follow. Extra passes (the UI) run after the scene, in ascending order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

namespace tov {

class MeshRenderer;

class RenderModule : public EngineModule {
 public:
  using PassFn = std::function<void(Renderer&, const DrawList& scene)>;

  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  /// Replaces the renderer (the null renderer until a host sets one).
  void SetRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& renderer() { return *renderer_; }
  /// Off in a host with no picture (headless): frames build and submit nothing.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }

  /// Adds a pass drawn after the scene, or replaces the one of the same name.
  void AddPass(std::string name, int order, PassFn fn);
  void RemovePass(const std::string& name);
  std::vector<std::string> PassNames() const;

  Vec3 lightDirection = Normalize({-0.3f, -1.0f, 0.4f});
  Color lightColor = Color::White();
  Color ambientColor{0.35f, 0.35f, 0.38f, 1.0f};
  /// Used by renderers that have none.
  const MaterialPtr& defaultMaterial() const { return defaultMaterial_; }

  /// Fills `out` with what the current state of the scene draws.
  void BuildDrawList(DrawList& out) const;
  /// The draw list of the last rendered frame.
  const DrawList& lastDrawList() const { return list_; }

  void OnRender() override;

  // --- used by MeshRenderer ---
  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);

 private:
  struct Pass {
    std::string name;
    int order;
    PassFn fn;
  };
  void AddParticles(DrawList& out) const;

  Engine& engine_;
  bool drawing_ = true;
  std::unique_ptr<Renderer> renderer_;
  std::vector<Pass> passes_;
  std::vector<MeshRenderer*> renderers_;
  MaterialPtr defaultMaterial_;
  DrawList list_;
};

}  // namespace tov
