/*
 * Draws a frame's DrawList with OpenGL ES 3: meshes, contact shadows and particles, then leaves
 * the finished scene ready for the interface. OnBeginFrame fixes the picture's rectangle and clear
 * colour, OnSubmit clears and draws the scene through target_, and OnSubmitOverlay adds particles
 * over the interface. Opaque batches with few copies are merged into one mesh per material, with
 * each object's matrix and tint in a palette texture; the others are drawn instanced from one
 * shared buffer. GPU copies are cached across frames and dropped when their mesh dies or a merged
 * draw no longer uses their material.
 */
#include "platform/render/gles/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/scene_shaders.h"

namespace tov {
namespace {

static_assert(sizeof(Vertex) == 10 * sizeof(float), "mesh vertices upload as they are");

constexpr GLsizei kInstanceStride = sizeof(InstanceData);
constexpr GLsizei kQuadStride = sizeof(ParticleQuad);

// With a buffer bound, GL takes the pointer argument of an attribute as a byte offset into that
// buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Determinant of the upper 3 × 3 part; Mirrored needs only its sign, which is negative when the
// matrix turns a mesh inside out.
float Det3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// World-space centre and half extents of a mesh's bounds under `m`.
struct WorldBox {
  Vec3 centre, half;
};
// Absolute matrix entries times the half extents give the axis-aligned box around the turned one.
// Half extents (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
WorldBox BoxOf(const Bounds& b, const Mat4& m) {
  Vec3 c = b.Center(), e = b.Size() * 0.5f;
  WorldBox out{m.TransformPoint(c), {}};
  float* h[3] = {&out.half.x, &out.half.y, &out.half.z};
  for (int r = 0; r < 3; ++r)
    *h[r] = std::fabs(m.At(r, 0)) * e.x + std::fabs(m.At(r, 1)) * e.y + std::fabs(m.At(r, 2)) * e.z;
  return out;
}

// Size alone decides what is scenery: one long side is enough, however thin the object is.
bool IsScenery(const WorldBox& b) { return std::max({b.half.x, b.half.y, b.half.z}) > GlesRenderer::kSceneryExtent; }

// Material shininess: values up to 1 are a smoothness, larger ones a specular exponent.
void Specular(float shininess, float& power, float& strength) {
  // A smoothness of 0.5 gives exponent 34 and strength 0.3; a value of 80 is taken as the exponent
  // itself, with strength 0.4.
  if (shininess <= 0.0f) {
    power = 1.0f, strength = 0.0f;
  } else if (shininess <= 1.0f) {
    power = 4.0f + shininess * 60.0f, strength = shininess * 0.6f;
  } else {
    power = shininess, strength = 0.4f;
  }
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::Create(std::string* error) {
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  if (!r->Init(error)) return nullptr;
  return r;
}

bool GlesRenderer::Init(std::string* error) {
  meshProgram_ = gl::BuildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
  // Each program is built only if the one before it was, so `error` keeps the first failure and
  // testing the last program covers all four.
  mergedProgram_ = meshProgram_ ? gl::BuildProgram("merged mesh", shaders::kMergedVertex, shaders::kMeshFragment, error) : 0;
  shadowProgram_ = mergedProgram_ ? gl::BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) : 0;
  particleProgram_ = shadowProgram_ ? gl::BuildProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) : 0;
  if (!particleProgram_ || !backdrop_.Init(error)) return false;
  target_.Init();
  instances_.Create();
  glGenBuffers(1, &cornerBuffer_);
  // Corners run counter-clockwise, in the order that the triangle fan in StreamQuads needs. The
  // buffer must exist before MakeQuadStream, which ties it to each stream's vertex array.
  const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  MakeQuadStream(shadowQuads_);
  MakeQuadStream(particleQuads_);
  // Looked up once: in the page each lookup decodes the name in JavaScript.
  for (auto [program, u] : {std::pair{meshProgram_, &meshUniforms_}, std::pair{mergedProgram_, &mergedUniforms_}}) {
    u->power = Uniform(program, "uSpecPower");
    u->strength = Uniform(program, "uSpecStrength");
    u->contact = Uniform(program, "uContact");
    u->paletteBase = Uniform(program, "uPaletteBase");
    u->viewProjection = Uniform(program, "uViewProjection");
    u->lightDirection = Uniform(program, "uLightDirection");
    u->lightColor = Uniform(program, "uLightColor");
    u->ambient = Uniform(program, "uAmbient");
    u->eye = Uniform(program, "uEye");
    u->shadowPlane = Uniform(program, "uShadowPlane");
  }
  shadowViewProjection_ = Uniform(shadowProgram_, "uViewProjection");
  particleUniforms_.viewProjection = Uniform(particleProgram_, "uViewProjection");
  particleUniforms_.right = Uniform(particleProgram_, "uRight");
  particleUniforms_.up = Uniform(particleProgram_, "uUp");
  // The palette is always texture unit 1.
  glUseProgram(mergedProgram_);
  // Setting a uniform needs the program in use; the value then stays with the program, so once is
  // enough.
  glUniform1i(Uniform(mergedProgram_, "uPalette"), 1);
  glUseProgram(0);
  glGenTextures(1, &paletteTexture_);
  glBindTexture(GL_TEXTURE_2D, paletteTexture_);
  // The default minifying filter wants mipmaps, which the palette lacks, and ES 3.0 does not
  // filter 32-bit float textures. Each texel is data, so blending neighbours would be wrong
  // anyway.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The palette has one row per object, so the largest texture height limits how many objects can
  // be merged in a frame.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxPaletteRows_);
  return true;
}

// The GL context that made these objects must still be current here.
GlesRenderer::~GlesRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [material, m] : merged_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteTextures(1, &paletteTexture_);
  for (QuadStream* s : {&shadowQuads_, &particleQuads_}) glDeleteVertexArrays(1, &s->vao);
  glDeleteBuffers(1, &cornerBuffer_);
  for (GLuint p : {meshProgram_, mergedProgram_, shadowProgram_, particleProgram_}) glDeleteProgram(p);
}

void GlesRenderer::MakeQuadStream(QuadStream& s) {
  glGenVertexArrays(1, &s.vao);
  s.instances.Create();
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, s.instances.id());
  glEnableVertexAttribArray(1);
  // Four floats are read from position on, so the size that follows it in ParticleQuad arrives as
  // the fourth component.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kQuadStride, Offset(offsetof(ParticleQuad, position)));
  // Divisor 1 moves to the next quad once per instance; attribute 0 keeps divisor 0, so every quad
  // runs through the same four corners.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kQuadStride, Offset(offsetof(ParticleQuad, color)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

// Returns the GPU copy of a mesh, uploading it the first time its id is seen. Later calls return
// the same buffers without looking at the data again.
GlesRenderer::GpuMesh& GlesRenderer::MeshFor(const MeshPtr& mesh) {
  auto [it, added] = meshes_.try_emplace(mesh->Id());
  GpuMesh& g = it->second;
  if (!added) return g;
  const MeshData& data = mesh->Data();
  g.mesh = mesh;
  g.indexCount = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  // The index buffer binding is part of the vertex array's state, so it is made while that array
  // is bound and comes back with it when drawing.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
  // Attributes 3 to 6 are the columns of the world matrix and 7 is the colour. Their pointers are
  // left to DrawInstanced, since each draw reads from another place in the shared buffer.
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

// The cache does not keep meshes alive, so entries whose mesh has expired are swept out here.
// Their GL names must be deleted before the entry that holds them is erased.
void GlesRenderer::ForgetDeadMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.mesh.expired()) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    it = meshes_.erase(it);
  }
}

void GlesRenderer::OnBeginFrame(int width, int height, Color clearColor) {
  // An unset viewport means the whole frame. The rectangle is copied, so drawing and reading back
  // agree even if viewport_ changes before the next frame begins.
  drawn_ = viewport_.w > 0 && viewport_.h > 0 ? viewport_ : Rect{0, 0, width, height};
  clearColor_ = clearColor;
}

void GlesRenderer::OnSubmit(const DrawList& list) {
  const Rect& v = drawn_;
  // The buffer is taken to be at least large enough for the picture, also while its real size is
  // still unset.
  const int bufferW = std::max(bufferWidth_, v.x + v.w), bufferH = std::max(bufferHeight_, v.y + v.h);
  // A frame with no 3D scene (an interface page) has no edges to smooth.
  target_.Begin(bufferW, bufferH, list.hasCamera);
  // glClear skips the depth buffer while depth writes are off.
  glDepthMask(GL_TRUE);
  const bool letterbox = v.x != 0 || v.y != 0 || bufferWidth_ > v.w || bufferHeight_ > v.h;
  // Goes before the viewport and scissor are set, because the backdrop changes both.
  if (letterbox) backdrop_.Draw(bufferW, bufferH, v.x, v.y, v.w, v.h);
  glViewport(v.x, v.y, v.w, v.h);
  glScissor(v.x, v.y, v.w, v.h);
  // glClear ignores the viewport but obeys the scissor; without it the clear would wipe out the
  // bars just drawn.
  glEnable(GL_SCISSOR_TEST);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(list);
  // The interface goes over the finished scene, in the window's own buffer.
  if (target_.Finish()) {
    if (target_.choice().mode == Antialiasing::EdgePass) CountDraw(1);
    // The interface is drawn next and needs the picture's rectangle again after Finish.
    glViewport(v.x, v.y, v.w, v.h);
    glScissor(v.x, v.y, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
  }
}

void GlesRenderer::DrawScene(const DrawList& list) {
  // Dead meshes are looked for only every 120th frame, which also counts frames without a camera.
  if (++frame_ % 120 == 0) ForgetDeadMeshes();
  if (!list.hasCamera) return;
  const Mat4 viewProjection = list.camera.projection * list.camera.view;
  // Must come before the batches: the mesh shaders get the plane's height through
  // SetSceneUniforms, and the shadows use it later.
  FindShadowPlane(list);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(list.camera.frontFaceClockwise ? GL_CW : GL_CCW);
  glCullFace(GL_BACK);
  // The batches lay down depth first. Shadows and particles then test against it without writing
  // it, so they are hidden behind opaque objects but do not hide each other.
  DrawBatches(list, viewProjection);
  DrawShadows(list, viewProjection);
  DrawParticles(list.particles, list, viewProjection);
  // The interface follows with no depth test, culling or blending left on from the scene.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlesRenderer::OnSubmitOverlay(const DrawList& list) {
  // Over the interface: no depth test, the interface's own state set back afterwards.
  glDisable(GL_DEPTH_TEST);
  DrawParticles(list.overlayParticles, list, list.camera.projection * list.camera.view);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlesRenderer::OnEndFrame() {}

// Sets the height on which shadows fall: the highest scenery top that is not above the lowest
// small object's centre. With a floor at 0, a shelf at 3 and the lowest centre at 0.5, the plane
// is 0. If no scenery qualifies, the lowest underside of the small objects serves instead.
void GlesRenderer::FindShadowPlane(const DrawList& list) {
  if (fixedShadowPlane_) {
    shadowPlane_ = *fixedShadowPlane_;
    return;
  }
  float lowestCentre = INFINITY, lowestBottom = INFINITY;
  for (const DrawBatch& b : list.batches)
    for (const InstanceData& inst : b.instances) {
      WorldBox box = BoxOf(b.mesh->GetBounds(), inst.world);
      if (IsScenery(box)) continue;
      lowestCentre = std::min(lowestCentre, box.centre.y);
      lowestBottom = std::min(lowestBottom, box.centre.y - box.half.y);
    }
  if (!std::isfinite(lowestCentre)) return;  // nothing casts: keep the last plane
  float floor = -INFINITY;
  for (const DrawBatch& b : list.batches)
    for (const InstanceData& inst : b.instances) {
      WorldBox box = BoxOf(b.mesh->GetBounds(), inst.world);
      float top = box.centre.y + box.half.y;
      // Compared with the centre, not the underside, so a floor is still found when the object has
      // sunk a little into it.
      if (IsScenery(box) && top <= lowestCentre) floor = std::max(floor, top);
    }
  shadowPlane_ = std::isfinite(floor) ? floor : lowestBottom;
}

namespace {

// One translucent copy makes the whole batch blended; the margin below 1 lets rounding in a full
// alpha pass as opaque.
bool Translucent(const DrawBatch& b) {
  return std::any_of(b.instances.begin(), b.instances.end(), [](const InstanceData& d) { return d.color.a < 0.999f; });
}

// One mirrored copy marks the whole batch. Such a batch cannot be merged, because merged meshes
// are drawn with culling on.
bool Mirrored(const DrawBatch& b) {
  return std::any_of(b.instances.begin(), b.instances.end(), [](const InstanceData& d) { return Det3(d.world) < 0.0f; });
}

bool HasScenery(const DrawBatch& b) {
  return std::any_of(b.instances.begin(), b.instances.end(),
                     [&](const InstanceData& d) { return IsScenery(BoxOf(b.mesh->GetBounds(), d.world)); });
}

// The material's highlight; the game's objects are toys, so every small one gets at least
// a plastic gloss.
void SpecularFor(const MaterialPtr& material, bool scenery, float& power, float& strength) {
  Specular(material ? material->shininess : 0.0f, power, strength);
  // Shininess 0.2 would give strength 0.12, so a small object gets 0.18 with exponent 40 instead;
  // at 0.5 the strength of 0.3 is kept.
  if (!scenery && strength < 0.18f) power = 40.0f, strength = 0.18f;
}

// `object` numbers the copies within one merged mesh from 0; counted from the group's palette
// base, it names the object's row.
struct MergedVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
  float object;
};
static_assert(sizeof(MergedVertex) == 11 * sizeof(float), "merged vertices upload as they are");

}  // namespace

// Sends what stays the same for the whole pass. The uniforms passed must belong to `program`,
// since GL writes them to the program in use.
void GlesRenderer::SetSceneUniforms(GLuint program, SceneUniforms& u, const DrawList& list, const Mat4& viewProjection) {
  glUseProgram(program);
  u.values.SetMatrix4(u.viewProjection, viewProjection.m);
  u.values.Set3f(u.lightDirection, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
  u.values.Set3f(u.lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
  u.values.Set3f(u.ambient, list.ambientColor.r, list.ambientColor.g, list.ambientColor.b);
  u.values.Set3f(u.eye, list.camera.eye.x, list.camera.eye.y, list.camera.eye.z);
  u.values.Set1f(u.shadowPlane, shadowPlane_);
}

// Sorts the batches into three kinds: blended if a copy is translucent, merged if the copies are
// few and unmirrored, instanced otherwise. Opaque kinds are drawn first and blended batches last,
// in list order, so that they mix with what lies behind them.
void GlesRenderer::DrawBatches(const DrawList& list, const Mat4& viewProjection) {
  std::vector<size_t> merged, instanced, blended;
  size_t mergedObjects = 0;
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const DrawBatch& b = list.batches[i];
    if (b.instances.empty() || b.mesh->Data().Empty()) continue;
    if (Translucent(b)) {
      blended.push_back(i);
    } else if (b.instances.size() <= kMergeMaxInstances && !Mirrored(b)) {
      merged.push_back(i);
      mergedObjects += b.instances.size();
    } else {
      instanced.push_back(i);
    }
  }
  // More objects than the palette holds: draw them all instanced this frame.
  if (mergedObjects > static_cast<size_t>(maxPaletteRows_)) {
    instanced.insert(instanced.end(), merged.begin(), merged.end());
    merged.clear();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Opaque front to back: the heap's many copies, then the merged objects with the scenery
  // under them last, so the floor behind an object fails the depth test before it is lit.
  std::vector<size_t> first(list.batches.size(), 0);
  // Fills first[i], indexed like list.batches, with each batch's starting copy; this has to happen
  // before any DrawInstanced call.
  UploadInstances(list, instanced, blended, first);
  if (!instanced.empty()) {
    SetSceneUniforms(meshProgram_, meshUniforms_, list, viewProjection);
    for (size_t i : instanced) DrawInstanced(list.batches[i], first[i], false);
  }
  if (!merged.empty()) DrawMerged(list, merged, viewProjection);
  if (!blended.empty()) {
    // Set again because DrawMerged may have switched to its own program in between.
    SetSceneUniforms(meshProgram_, meshUniforms_, list, viewProjection);
    for (size_t i : blended) DrawInstanced(list.batches[i], first[i], true);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlesRenderer::UploadInstances(const DrawList& list, const std::vector<size_t>& instanced, const std::vector<size_t>& blended,
                                   std::vector<size_t>& first) {
  // Every instanced batch's copies go into one buffer; each draw points into its part.
  frameInstances_.clear();
  for (const std::vector<size_t>* part : {&instanced, &blended})
    for (size_t i : *part) {
      // Batches of 100 and 40 copies start at 0 and 100; at 80 bytes a copy, the second is read
      // from byte 8000.
      first[i] = frameInstances_.size();
      frameInstances_.insert(frameInstances_.end(), list.batches[i].instances.begin(), list.batches[i].instances.end());
    }
  if (frameInstances_.empty()) return;
  instances_.Upload(GL_ARRAY_BUFFER, frameInstances_.data(), frameInstances_.size() * sizeof(InstanceData));
}

void GlesRenderer::DrawInstanced(const DrawBatch& b, size_t firstInstance, bool blended) {
  if (blended) {
    glEnable(GL_BLEND);
    // This blend function expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, a translucent object does not hide what is drawn behind it later.
    // DrawBatches turns them on again after the last batch.
    glDepthMask(GL_FALSE);
  }
  // A mirroring instance turns its faces inside out, so its batch draws both sides.
  if (Mirrored(b)) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // Gloss and contact strength are uniforms for the whole draw, so one copy of scenery size makes
  // the entire batch count as scenery. Merged objects carry their contact strength one by one in
  // the palette.
  const bool scenery = HasScenery(b);
  float power = 1, strength = 0;
  SpecularFor(b.material, scenery, power, strength);
  meshUniforms_.values.Set1f(meshUniforms_.power, power);
  meshUniforms_.values.Set1f(meshUniforms_.strength, strength);
  meshUniforms_.values.Set1f(meshUniforms_.contact, scenery ? 0.0f : 0.35f);

  GpuMesh& g = MeshFor(b.mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // ES 3.0 has no draw call that starts at a given instance, so the instance attributes are
  // pointed at the batch's first copy before each draw.
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(InstanceData, world) + c * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + offsetof(InstanceData, color)));
  const auto n = static_cast<GLsizei>(b.instances.size());
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, n);
  CountDraw(static_cast<int64_t>(b.mesh->Data().TriangleCount()) * n, n);
}

// Draws the given batches with one call per material. Vertices stay in mesh space and each
// object's matrix comes from the palette, so moving or tinting an object changes only the palette,
// not the merged buffers.
void GlesRenderer::DrawMerged(const DrawList& list, const std::vector<size_t>& batches, const Mat4& viewProjection) {
  // Groups by material, in the order the materials first appear; those of scenery alone go
  // last, under the objects drawn before them.
  std::vector<std::pair<const Material*, std::vector<size_t>>> groups;
  for (size_t i : batches) {
    const Material* m = list.batches[i].material.get();
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == m; });
    if (it == groups.end()) groups.push_back({m, {i}});
    else it->second.push_back(i);
  }
  auto allScenery = [&](const std::vector<size_t>& members) {
    return std::all_of(members.begin(), members.end(), [&](size_t i) {
      const DrawBatch& b = list.batches[i];
      return std::all_of(b.instances.begin(), b.instances.end(), [&](const InstanceData& d) { return IsScenery(BoxOf(b.mesh->GetBounds(), d.world)); });
    });
  };
  // Groups with at least one small object come first; the stable version keeps the order of first
  // appearance within both halves.
  std::stable_partition(groups.begin(), groups.end(), [&](const auto& g) { return !allScenery(g.second); });
  // Marks every cached mesh as unused; those still unmarked after drawing are deleted at the end.
  for (auto& [material, m] : merged_) m.used = false;

  // One palette row per object: four matrix columns, the tint, the contact strength.
  palette_.clear();
  std::vector<int> bases;
  for (auto& [material, members] : groups) {
    // A row is 24 floats: 16 for the matrix, 4 for the tint and 4 for the contact strength with
    // its padding. The base is therefore the number of objects in the groups before this one.
    bases.push_back(static_cast<int>(palette_.size() / 24));
    MergedMesh& m = merged_[material];
    std::vector<uint32_t> signature;
    for (size_t i : members) {
      const DrawBatch& b = list.batches[i];
      for (const InstanceData& inst : b.instances) {
        // The signature lists the mesh id of each copy in draw order. It changes when objects
        // come, go or swap places between different meshes, and only then must the vertices be
        // rebuilt.
        signature.push_back(b.mesh->Id());
        palette_.insert(palette_.end(), inst.world.m, inst.world.m + 16);
        palette_.insert(palette_.end(), {inst.color.r, inst.color.g, inst.color.b, inst.color.a});
        bool scenery = IsScenery(BoxOf(b.mesh->GetBounds(), inst.world));
        palette_.insert(palette_.end(), {scenery ? 0.0f : 0.35f, 0.0f, 0.0f, 0.0f});
      }
    }
    if (signature != m.signature || !m.vao) {
      m.material = list.batches[members.front()].material;
      m.signature = std::move(signature);
      BuildMerged(m, list, members);
    }
    m.used = true;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, paletteTexture_);
  // A heap at rest draws the same palette frame after frame: it stays where it is.
  if (palette_ != uploadedPalette_) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Six RGBA texels hold one row of 24 floats, so 50 objects make a 6 × 50 texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 6, static_cast<GLsizei>(palette_.size() / 24), 0, GL_RGBA, GL_FLOAT, palette_.data());
    uploadedPalette_ = palette_;
  }
  glEnable(GL_CULL_FACE);
  SetSceneUniforms(mergedProgram_, mergedUniforms_, list, viewProjection);
  for (size_t g = 0; g < groups.size(); ++g) {
    const MergedMesh& m = merged_[groups[g].first];
    bool scenery = false;
    // One batch with a scenery-sized copy takes the minimum gloss from the whole group, since the
    // highlight is set once per draw.
    for (size_t i : groups[g].second) scenery = scenery || HasScenery(list.batches[i]);
    float power = 1, strength = 0;
    SpecularFor(m.material, scenery, power, strength);
    mergedUniforms_.values.Set1f(mergedUniforms_.power, power);
    mergedUniforms_.values.Set1f(mergedUniforms_.strength, strength);
    mergedUniforms_.values.Set1i(mergedUniforms_.paletteBase, bases[g]);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    // The signature has one entry per object, so its size is the object count.
    CountDraw(m.triangles, static_cast<int64_t>(m.signature.size()));
  }
  // Back to unit 0, so that later texture binds do not land on the palette's unit.
  glActiveTexture(GL_TEXTURE0);
  // Deletes the merged meshes of materials not drawn this time. A frame that merges nothing does
  // not get here and keeps its entries.
  for (auto it = merged_.begin(); it != merged_.end();) {
    if (it->second.used) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    it = merged_.erase(it);
  }
}

// Joins one copy of the mesh per instance into a single vertex and index buffer. It must walk
// batches and instances in the same order as the palette loop in DrawMerged, or objects would take
// each other's matrices.
void GlesRenderer::BuildMerged(MergedMesh& m, const DrawList& list, const std::vector<size_t>& batches) {
  std::vector<MergedVertex> vertices;
  std::vector<uint32_t> indices;
  float object = 0;
  for (size_t i : batches) {
    const MeshData& data = list.batches[i].mesh->Data();
    for (size_t k = 0; k < list.batches[i].instances.size(); ++k, object += 1.0f) {
      // Indices of a copy are shifted by the vertices before it: for a mesh of 24 vertices, the
      // second copy's index 0 becomes 24.
      auto base = static_cast<uint32_t>(vertices.size());
      for (const Vertex& v : data.vertices) vertices.push_back({v.position, v.normal, v.color, object});
      for (uint32_t idx : data.indices) indices.push_back(base + idx);
    }
  }
  // The layout is set up once. A rebuild only binds the vertex array, which brings its index
  // buffer along, and the vertex buffer, whose binding the array does not store.
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), Offset(offsetof(MergedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), Offset(offsetof(MergedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), Offset(offsetof(MergedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(MergedVertex), Offset(offsetof(MergedVertex, object)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  } else {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  }
  // glBufferData replaces the whole store, so a rebuilt mesh may be larger or smaller than the
  // last.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)), vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(indices.size());
  m.triangles = static_cast<int64_t>(indices.size() / 3);
  ++mergedBuilds_;
}

// Uploads the quads and draws them with one instanced call. The caller sets the program, its
// uniforms and the blend state first. Each quad is a fan of two triangles, hence the doubled
// count.
void GlesRenderer::StreamQuads(QuadStream& s, const std::vector<ParticleQuad>& quads) {
  s.instances.Upload(GL_ARRAY_BUFFER, quads.data(), quads.size() * sizeof(ParticleQuad));
  glBindVertexArray(s.vao);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(quads.size()));
  CountDraw(2 * static_cast<int64_t>(quads.size()), static_cast<int64_t>(quads.size()));
}

void GlesRenderer::DrawShadows(const DrawList& list, const Mat4& viewProjection) {
  // Each small object's shadow lies on the plane where the light through its centre meets
  // it. It is a contact shadow: it fades out as the object rises (a held or flying object
  // casts none), so it never reads as a smudge far from its object.
  constexpr float kFadeHeight = 1.5f;
  shadows_.clear();
  const Vec3 d = list.lightDirection;
  // Limits the slope: with light that is almost level, or comes from below, dividing by the true
  // value would throw the shadow far away or to the wrong side.
  const float down = d.y < -0.2f ? d.y : -0.2f;
  for (const DrawBatch& b : list.batches)
    for (const InstanceData& inst : b.instances) {
      WorldBox box = BoxOf(b.mesh->GetBounds(), inst.world);
      // Flat things (doors, mats) lie on the floor already and cast nothing worth a disc.
      const bool flat = box.half.y < 0.15f * std::max(box.half.x, box.half.z);
      // The gap between the object's underside and the plane; an object sunk into the floor counts
      // as resting on it.
      const float lift = std::max(0.0f, box.centre.y - box.half.y - shadowPlane_);
      if (IsScenery(box) || flat || inst.color.a < 0.05f || lift >= kFadeHeight) continue;
      // Follows the light from the centre to the plane. With the centre 0.5 above it and light
      // (0.6, -0.8, 0), t is 0.625 and the shadow moves 0.375 along x.
      const float t = (shadowPlane_ - box.centre.y) / down;
      // Raised by 0.01 so that the disc does not fight with the floor for the same depth.
      const Vec3 at{box.centre.x + d.x * t, shadowPlane_ + 0.01f, box.centre.z + d.z * t};
      const float radius = std::max(box.half.x, box.half.z) * 1.2f + lift * 0.2f;
      // The fade is squared below: at a lift of 0.75 it is 0.5, so an opaque object's shadow has
      // alpha 0.4 × 0.25 = 0.1.
      const float fade = 1.0f - lift / kFadeHeight;
      shadows_.push_back({at, radius, {0, 0, 0, 0.4f * inst.color.a * fade * fade}});
    }
  if (shadows_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(shadowProgram_);
  shadowValues_.SetMatrix4(shadowViewProjection_, viewProjection.m);
  StreamQuads(shadowQuads_, shadows_);
}

// Serves both the scene and the overlay, so it leaves the depth test to the caller. It returns
// with blending on and depth writes off, which both callers undo.
void GlesRenderer::DrawParticles(const std::vector<ParticleQuad>& quads, const DrawList& list, const Mat4& viewProjection) {
  if (quads.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(particleProgram_);
  UniformCache& values = particleUniforms_.values;
  values.SetMatrix4(particleUniforms_.viewProjection, viewProjection.m);
  values.Set3f(particleUniforms_.right, list.camera.right.x, list.camera.right.y, list.camera.right.z);
  values.Set3f(particleUniforms_.up, list.camera.up.x, list.camera.up.y, list.camera.up.z);
  StreamQuads(particleQuads_, quads);
  CountParticles(static_cast<int64_t>(quads.size()));
}

RgbaImage GlesRenderer::ReadPixels() const { return Read(drawn_.x, drawn_.y, drawn_.w, drawn_.h); }

RgbaImage GlesRenderer::ReadBuffer() const {
  // Without a known buffer size, only the picture can be read.
  if (bufferWidth_ <= 0 || bufferHeight_ <= 0) return ReadPixels();
  return Read(0, 0, std::max(bufferWidth_, drawn_.x + drawn_.w), std::max(bufferHeight_, drawn_.y + drawn_.h));
}

RgbaImage GlesRenderer::Read(int x, int y, int w, int h) const {
  RgbaImage img(w, h);
  // An empty image has no bytes to read into, so GL is not called.
  if (img.empty()) return img;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bytes().data());
  // GL returns the bottom row first; flipping puts the top row first.
  img.FlipRows();
  for (size_t i = 3; i < img.bytes().size(); i += 4) img.bytes()[i] = 255;  // the window is opaque
  return img;
}

}  // namespace tov
