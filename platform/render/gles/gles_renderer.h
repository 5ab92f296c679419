#pragma once
// The OpenGL ES 3.0 renderer of the window host. Per frame: clear; one instanced draw per
// batch (opaque batches first, front to back: the heap, then the scenery under it; then those
// with translucent instances); one instanced
// draw of soft shadow discs under the small objects (not under flat ones, such as doors
// lying on the floor); one of the particles; then the scene reaches the window through its
// smoothing of edges (scene_target.h). The UI pass (ui_pass.h) draws on top. Needs a
// current GL context for its whole life.
//
// The shadow plane is where shadows fall and where the contact darkening is deepest:
// unless set, it is the top of the highest large object (the box floor) below the small
// objects, or else the bottom of the lowest small object.
#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gles/backdrop.h"
#include "platform/render/gles/kept_buffer.h"
#include "platform/render/gles/scene_target.h"
#include "platform/render/gles/uniform_cache.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace tov {

class GlesRenderer : public Renderer {
 public:
  /// Objects whose world bounds reach further than this from their centre (in world
  /// units) are scenery: they cast no disc shadow and get no contact darkening.
  static constexpr float kSceneryExtent = 2.0f;
  /// Batches of at most this many copies are merged by material (see above).
  static constexpr size_t kMergeMaxInstances = 8;

  /// Builds the shaders in the current context; null with `error` set when they fail.
  static std::unique_ptr<GlesRenderer> Create(std::string* error);
  ~GlesRenderer() override;

  /// Fixes the shadow plane at world height `y`; nullopt finds it each frame (see above).
  void SetShadowPlane(std::optional<float> y) { fixedShadowPlane_ = y; }
  /// The plane used in the last frame.
  float shadowPlane() const { return shadowPlane_; }
  /// How often a merged mesh was (re)built, for tests and statistics.
  uint64_t mergedBuilds() const { return mergedBuilds_; }
  /// Draws into the `width` × `height` rectangle at (x, y) of a `bufferWidth` × `bufferHeight`
  /// frame buffer, whatever size the frame itself is given (the host may run the game at a
  /// larger size than it shows); the rest of the buffer shows the backdrop (backdrop.h).
  /// Without a call each frame fills the buffer at its own size.
  void SetViewport(int x, int y, int width, int height, int bufferWidth, int bufferHeight) {
    viewport_ = {x, y, width, height};
    bufferWidth_ = bufferWidth, bufferHeight_ = bufferHeight;
  }
  /// That rectangle as an image (top row first), as many pixels as it has.
  RgbaImage ReadPixels() const;
  /// The whole frame buffer, backdrop and all (top row first).
  RgbaImage ReadBuffer() const;
  BackdropStyle& backdropStyle() { return backdrop_.style; }
  /// How the scene's edges are smoothed from the next frame on (scene_target.h); none
  /// until set.
  void SetAntialiasing(AntialiasingChoice choice) { target_.Use(choice); }
  /// What is in use: a choice the driver could not make has fallen back.
  const AntialiasingChoice& antialiasing() const { return target_.choice(); }

 protected:
  void OnBeginFrame(int width, int height, Color clearColor) override;
  void OnSubmit(const DrawList& list) override;
  void OnSubmitOverlay(const DrawList& list) override;
  void OnEndFrame() override;
  void DrawScene(const DrawList& list);

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct QuadStream {
    GLuint vao = 0;
    KeptBuffer instances;
  };
  // The merged mesh of one material's small batches.
  struct MergedMesh {
    MaterialPtr material;
    std::vector<uint32_t> signature;  ///< mesh id of each object, in draw order
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int64_t triangles = 0;
    bool used = false;
  };
  struct SceneUniforms {
    GLint power = -1, strength = -1, contact = -1, paletteBase = -1;
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, eye = -1, shadowPlane = -1;
    UniformCache values;
  };
  struct ParticleUniforms {
    GLint viewProjection = -1, right = -1, up = -1;
    UniformCache values;
  };

  GlesRenderer() = default;
  bool Init(std::string* error);
  RgbaImage Read(int x, int y, int w, int h) const;
  GpuMesh& MeshFor(const MeshPtr& mesh);
  void ForgetDeadMeshes();
  void DrawBatches(const DrawList& list, const Mat4& viewProjection);
  void DrawInstanced(const DrawBatch& batch, size_t firstInstance, bool blended);
  void DrawMerged(const DrawList& list, const std::vector<size_t>& batches, const Mat4& viewProjection);
  void UploadInstances(const DrawList& list, const std::vector<size_t>& instanced, const std::vector<size_t>& blended,
                       std::vector<size_t>& first);
  void BuildMerged(MergedMesh& m, const DrawList& list, const std::vector<size_t>& batches);
  void SetSceneUniforms(GLuint program, SceneUniforms& u, const DrawList& list, const Mat4& viewProjection);
  void DrawShadows(const DrawList& list, const Mat4& viewProjection);
  void DrawParticles(const std::vector<ParticleQuad>& quads, const DrawList& list, const Mat4& viewProjection);
  void FindShadowPlane(const DrawList& list);
  void MakeQuadStream(QuadStream& s);
  void StreamQuads(QuadStream& s, const std::vector<ParticleQuad>& quads);

  GLuint meshProgram_ = 0, mergedProgram_ = 0, shadowProgram_ = 0, particleProgram_ = 0;
  SceneUniforms meshUniforms_, mergedUniforms_;
  ParticleUniforms particleUniforms_;
  GLint shadowViewProjection_ = -1;
  UniformCache shadowValues_;
  GLuint paletteTexture_ = 0;
  GLint maxPaletteRows_ = 2048;
  std::map<const Material*, MergedMesh> merged_;
  std::vector<float> palette_, uploadedPalette_;
  uint64_t mergedBuilds_ = 0;
  KeptBuffer instances_;
  GLuint cornerBuffer_ = 0;
  QuadStream shadowQuads_, particleQuads_;
  std::map<uint32_t, GpuMesh> meshes_;
  std::vector<InstanceData> frameInstances_;
  std::vector<ParticleQuad> shadows_;
  std::optional<float> fixedShadowPlane_;
  float shadowPlane_ = 0.0f;
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// Set by the host; empty: each frame's own size.
  Rect viewport_{};
  /// What the last frame drew into.
  Rect drawn_{};
  int bufferWidth_ = 0, bufferHeight_ = 0;
  Backdrop backdrop_;
  SceneTarget target_;
  Color clearColor_{};
  uint64_t frame_ = 0;
};

}  // namespace tov
