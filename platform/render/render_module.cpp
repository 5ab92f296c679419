/*
 * Turns the current state of the scene into one draw list per frame and drives the renderer with
 * it. BuildDrawList reads the screen size, the main camera, the registered mesh renderers and the
 * particle systems; OnRender submits the result, runs the extra passes on the same list and closes
 * the frame. The list is kept between frames, so its batches and their storage are reused rather
 * than rebuilt.
 */
#include "platform/render/render_module.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace tov {
namespace {

// Determinant of the upper-left 3 x 3 part, so translation plays no part. Its sign tells whether
// the matrix mirrors: a diagonal of 1, 1, -1 gives -1.
float Det3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Starting with the null renderer lets OnRender and renderer() dereference renderer_ without a
// check.
RenderModule::RenderModule(Engine& engine)
    : engine_(engine), renderer_(std::make_unique<NullRenderer>()), defaultMaterial_(MakeMaterial("Default")) {}

RenderModule::~RenderModule() = default;

void RenderModule::SetRenderer(std::unique_ptr<Renderer> renderer) {
  assert(renderer && "a render module always has a renderer");
  renderer_ = std::move(renderer);
}

void RenderModule::AddPass(std::string name, int order, PassFn fn) {
  // Must come before `name` is moved from. A replaced pass loses its old place and is inserted
  // anew.
  RemovePass(name);
  // upper_bound keeps passes_ sorted and puts a pass behind those of equal order: adding order 10
  // to 0, 10, 20 gives index 2.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, Pass{std::move(name), order, std::move(fn)});
}

void RenderModule::RemovePass(const std::string& name) {
  std::erase_if(passes_, [&](const Pass& p) { return p.name == name; });
}

std::vector<std::string> RenderModule::PassNames() const {
  std::vector<std::string> names;
  for (const Pass& p : passes_) names.push_back(p.name);
  return names;
}

void RenderModule::Register(MeshRenderer* r) { renderers_.push_back(r); }

void RenderModule::Unregister(MeshRenderer* r) { std::erase(renderers_, r); }

void RenderModule::BuildDrawList(DrawList& out) const {
  // `out` may hold an earlier frame. Without a main camera its `camera` view is left as it was, so
  // readers must check hasCamera first.
  out.hasCamera = false;
  out.particles.clear();
  out.overlayParticles.clear();
  Input& input = engine_.Module<Input>();
  out.width = input.screenWidth();
  out.height = input.screenHeight();
  out.lightDirection = Normalize(lightDirection);
  out.lightColor = lightColor;
  out.ambientColor = ambientColor;
  out.clearColor = Color::Black();
  if (Camera* cam = Camera::main()) {
    out.hasCamera = true;
    out.clearColor = cam->backgroundColor;
    DrawView& v = out.camera;
    v.view = cam->ViewMatrix();
    v.projection = cam->ProjectionMatrix(static_cast<float>(out.width) / static_cast<float>(out.height));
    v.eye = cam->gameObject()->position();
    v.right = cam->right();
    v.up = cam->up();
    // A mirroring view matrix reverses the winding of triangles on screen, so the front face flips
    // with it.
    v.frontFaceClockwise = Det3(v.view) < 0.0f;
  }

  // Batches of the previous frame keep their storage; those left empty are dropped below.
  std::map<std::pair<const Mesh*, const Material*>, size_t> index;
  // Maps each kept batch to its position, so a pair drawn before finds its old batch again.
  for (size_t i = 0; i < out.batches.size(); ++i) {
    out.batches[i].instances.clear();
    index.emplace(std::make_pair(out.batches[i].mesh.get(), static_cast<const Material*>(out.batches[i].material.get())), i);
  }
  for (MeshRenderer* r : renderers_) {
    if (!r->mesh || !r->gameObject()->activeInHierarchy()) continue;
    const MaterialPtr& material = r->material() ? r->material() : defaultMaterial_;
    auto key = std::make_pair(r->mesh.get(), static_cast<const Material*>(material.get()));
    // The size before the push is the index the new batch will get: with two batches, a new pair
    // maps to 2 and is then pushed there.
    auto [it, added] = index.try_emplace(key, out.batches.size());
    if (added) out.batches.push_back(DrawBatch{r->mesh, material, {}});
    out.batches[it->second].instances.push_back({r->WorldMatrix(), Multiply(material->color, r->tint)});
  }
  // Only after the loop: erasing earlier would shift batches and make the positions in `index`
  // wrong.
  std::erase_if(out.batches, [](const DrawBatch& b) { return b.instances.empty(); });
  AddParticles(out);
}

void RenderModule::AddParticles(DrawList& out) const {
  auto* particles = engine_.FindModule<ParticleModule>();
  if (!particles) return;
  for (const ParticleSystem* ps : particles->systems()) {
    auto& into = ps->overInterface ? out.overlayParticles : out.particles;
    for (const Particle& p : ps->particles()) into.push_back({p.position, p.size, p.color});
  }
}

void RenderModule::OnRender() {
  // When drawing is off, list_ keeps the contents of the last frame that was drawn.
  if (!drawing_) return;
  BuildDrawList(list_);
  renderer_->BeginFrame(list_.width, list_.height, list_.clearColor);
  renderer_->Submit(list_);
  // A copy, so that a pass may add or remove passes.
  std::vector<Pass> passes = passes_;
  for (const Pass& p : passes) p.fn(*renderer_, list_);
  renderer_->SubmitOverlay(list_);
  renderer_->EndFrame();
}

}  // namespace tov
