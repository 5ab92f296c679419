#pragma once
// The renderer interface a back end implements (GLES3 in gles/, the null one here). A
// frame is BeginFrame, Submit of the scene's draw list, any extra passes (the UI),
// SubmitOverlay of the particles drawn over those, and EndFrame. Back ends report each real draw call through CountDraw, so stats mean the
// same for every back end.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace tov {

struct RenderStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int64_t instances = 0;  ///< copies drawn, particle quads included
  int64_t particles = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  void BeginFrame(int width, int height, Color clearColor);
  /// Draws the scene part of a frame: clear, one instanced draw per batch, particles.
  void Submit(const DrawList& list);
  /// Draws the list's overlay particles over everything drawn so far (nothing without a
  /// camera or without such particles).
  void SubmitOverlay(const DrawList& list);
  void EndFrame();

  /// Counts of the last finished frame.
  const RenderStats& stats() const { return lastStats_; }
  uint64_t framesRendered() const { return frames_; }
  /// Counts for one draw call of `triangles`, made of `instances` copies.
  void CountDraw(int64_t triangles, int64_t instances = 1);

 protected:
  virtual void OnBeginFrame(int width, int height, Color clearColor) = 0;
  virtual void OnSubmit(const DrawList& list) = 0;
  virtual void OnSubmitOverlay(const DrawList& list) = 0;
  virtual void OnEndFrame() = 0;
  void CountParticles(int64_t n) { current_.particles += n; }

 private:
  RenderStats current_;
  RenderStats lastStats_;
  uint64_t frames_ = 0;
};

/// Draws nothing; counts what it would draw. The renderer of headless runs.
class NullRenderer : public Renderer {
 public:
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  void OnBeginFrame(int width, int height, Color clearColor) override;
  void OnSubmit(const DrawList& list) override;
  void OnSubmitOverlay(const DrawList& list) override;
  void OnEndFrame() override {}

 private:
  void CountQuads(int64_t n);
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tov
