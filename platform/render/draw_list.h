#pragma once
// What one frame draws, gathered by the RenderModule for a back end: the camera, one
// instanced batch per (mesh, material) pair, camera-facing particle quads (some of them
// for over the interface), and the light.
// A back end draws each batch with one instanced call: upload `instances` as they are
// (InstanceData is tightly packed: a column-major world matrix, then an RGBA colour).
#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tov {

struct InstanceData {
  Mat4 world;
  Color color;  ///< material colour × renderer tint
};
static_assert(sizeof(InstanceData) == 20 * sizeof(float), "instance data must stay tightly packed");

struct DrawBatch {
  MeshPtr mesh;
  MaterialPtr material;
  std::vector<InstanceData> instances;
};

/// A square facing the camera, in world units.
struct ParticleQuad {
  Vec3 position;
  float size = 0;
  Color color;
};
static_assert(sizeof(ParticleQuad) == 8 * sizeof(float), "particle quads must stay tightly packed");

struct DrawView {
  Mat4 view;
  Mat4 projection;
  Vec3 eye;
  /// World-space axes of the screen, for billboards.
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  /// True when the view mirrors (our cameras always do): front faces show clockwise.
  bool frontFaceClockwise = false;
};

struct DrawList {
  int width = 0;
  int height = 0;
  bool hasCamera = false;  ///< without a camera only the clear happens
  DrawView camera;
  Color clearColor = Color::Black();
  /// Direction the light travels (from the light toward the scene), unit length.
  Vec3 lightDirection{0, -1, 0};
  Color lightColor = Color::White();
  Color ambientColor{0.3f, 0.3f, 0.3f, 1.0f};
  std::vector<DrawBatch> batches;
  std::vector<ParticleQuad> particles;
  /// Particles of systems drawn over the interface (ParticleSystem::overInterface), after
  /// every pass, with no depth test.
  std::vector<ParticleQuad> overlayParticles;

  size_t InstanceCount() const;
  size_t TriangleCount() const;
  void Clear();
};

}  // namespace tov
