/*
 * Wraps a back end's drawing hooks in per-frame bookkeeping. BeginFrame zeroes the running counts,
 * the hooks add to them through CountDraw, and EndFrame publishes them as the finished frame's
 * stats. The null renderer follows the same path but counts where another back end would draw.
 */
#include "platform/render/renderer.h"

namespace tov {

size_t DrawList::InstanceCount() const {
  size_t n = 0;
  for (const DrawBatch& b : batches) n += b.instances.size();
  return n;
}

size_t DrawList::TriangleCount() const {
  // A particle is a quad of two triangles, so 3 particles and 1 overlay particle give 8 before the
  // meshes are added.
  size_t n = (particles.size() + overlayParticles.size()) * 2;
  for (const DrawBatch& b : batches) n += b.mesh->Data().TriangleCount() * b.instances.size();
  return n;
}

void DrawList::Clear() {
  hasCamera = false;
  batches.clear();
  particles.clear();
  overlayParticles.clear();
}

void Renderer::BeginFrame(int width, int height, Color clearColor) {
  current_ = {};
  OnBeginFrame(width, height, clearColor);
}

void Renderer::Submit(const DrawList& list) { OnSubmit(list); }

void Renderer::SubmitOverlay(const DrawList& list) {
  if (list.hasCamera && !list.overlayParticles.empty()) OnSubmitOverlay(list);
}

void Renderer::EndFrame() {
  // The hook runs before the copy, so draws it counts still land in this frame's stats.
  OnEndFrame();
  lastStats_ = current_;
  ++frames_;
}

void Renderer::CountDraw(int64_t triangles, int64_t instances) {
  ++current_.drawCalls;
  current_.triangles += triangles;
  current_.instances += instances;
}

void NullRenderer::OnBeginFrame(int width, int height, Color /*clearColor*/) {
  width_ = width;
  height_ = height;
}

void NullRenderer::OnSubmit(const DrawList& list) {
  if (!list.hasCamera) return;
  for (const DrawBatch& b : list.batches) {
    if (b.instances.empty()) continue;
    auto n = static_cast<int64_t>(b.instances.size());
    CountDraw(static_cast<int64_t>(b.mesh->Data().TriangleCount()) * n, n);
  }
  if (!list.particles.empty()) CountQuads(static_cast<int64_t>(list.particles.size()));
}

void NullRenderer::OnSubmitOverlay(const DrawList& list) { CountQuads(static_cast<int64_t>(list.overlayParticles.size())); }

void NullRenderer::CountQuads(int64_t n) {
  CountDraw(2 * n, n);
  CountParticles(n);
}

}  // namespace tov
