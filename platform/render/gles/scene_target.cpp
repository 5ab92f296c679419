/*
 * Takes the 3D scene through an off-screen buffer on its way to the window, to soften jagged
 * edges. Init records the window's frame buffer, Use picks the method, and then each frame runs
 * Begin, the scene's draw calls, Finish. Begin makes the edge program and the buffers when they
 * are first needed and redoes the buffers when the size changes; Finish blits or draws the result
 * into the window. The flag drawing_ ties the two together: Finish does nothing unless Begin chose
 * our buffer. If something cannot be built, FallBack resets the choice.
 */
#include "platform/render/gles/scene_target.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/scene_shaders.h"

namespace tov {
namespace {

// Where the brightness changes sharply, the pixel is blended with the picture along the
// edge (not across it), over a reach that grows as the edge lies flatter. Flat areas, most
// of the picture, keep their pixel. Plain reads find the edge (a software rasterizer
// filters slowly); only the blend reads between pixels.
constexpr const char* kEdgeFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(uScene, uv).rgb; }
ivec2 last;
float LumaAt(ivec2 p) { return Luma(texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb); }
void main() {
  last = textureSize(uScene, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 centre = texelFetch(uScene, p, 0).rgb;
  float n = LumaAt(p + ivec2(0, 1)), s = LumaAt(p - ivec2(0, 1));
  float e = LumaAt(p + ivec2(1, 0)), w = LumaAt(p - ivec2(1, 0));
  float m = Luma(centre);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  if (hi - lo < max(0.05, hi * 0.12)) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  // The brightness gradient turned a quarter: the direction along the edge.
  vec2 along = vec2(s - n, e - w);
  float soften = max((n + s + e + w) * 0.03125, 1.0 / 128.0);
  along *= 1.0 / (min(abs(along.x), abs(along.y)) + soften);
  along = clamp(along, vec2(-6.0), vec2(6.0)) * uTexel;
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 near = 0.5 * (At(uv - along / 6.0) + At(uv + along / 6.0));
  vec3 wide = 0.5 * near + 0.25 * (At(uv - along * 0.5) + At(uv + along * 0.5));
  // The wider blend reaches past the edge when it leaves the local range: keep the near one.
  float l = Luma(wide);
  fragColor = vec4(l < lo || l > hi ? near : wide, 1.0);
}
)";

}  // namespace

// Deletes GL objects, so the context they were made in must still be current.
SceneTarget::~SceneTarget() {
  Release();
  if (edgeProgram_) glDeleteProgram(edgeProgram_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The window's frame buffer need not be object 0, so its name is asked for and used wherever the
// code returns to the window.
void SceneTarget::Init() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window_); }

// Frees the old buffers first, because their layout depends on the mode. Release also zeroes the
// size, so the next smooth Begin builds new ones. The edge program is kept for a later return to
// that mode.
void SceneTarget::Use(AntialiasingChoice choice) {
  Release();
  choice_ = choice;
  if (choice_.mode == Antialiasing::Multisample) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more samples than the driver supports is a GL error: 8 wanted with a limit of 4
    // becomes 4. A result below 2 would smooth nothing and takes the fallback instead.
    choice_.samples = std::min(choice_.samples, static_cast<int>(most));
    if (choice_.samples < 2) FallBack("the driver has no multisampled buffers");
  }
}

bool SceneTarget::BuildEdgeProgram() {
  // Built when a scene first needs it: pages of interface only never do.
  std::string error;
  edgeProgram_ = gl::BuildProgram("edge pass", shaders::kFullScreenVertex, kEdgeFragment, &error);
  if (!edgeProgram_) {
    FallBack(error);
    return false;
  }
  texelUniform_ = glGetUniformLocation(edgeProgram_, "uTexel");
  glUseProgram(edgeProgram_);
  // A program keeps its sampler setting, so this is done once; Finish must then bind the scene
  // texture to unit 0.
  glUniform1i(glGetUniformLocation(edgeProgram_, "uScene"), 0);
  glGenVertexArrays(1, &vao_);
  return true;
}

// The message is written before the choice is reset, since Describe reads the choice that failed.
// It does not touch drawing_; Begin clears that itself.
void SceneTarget::FallBack(const std::string& why) {
  Log::Write("render: " + Describe(choice_) + " is not to be had (" + why + "); edges are drawn as they fall");
  Release();
  choice_ = {};
}

// Each name is set to 0 once deleted, so calling this repeatedly, or after a Build that stopped
// halfway, does no harm. The zeroed size makes the next smooth Begin with a real size see a change
// and build again.
void SceneTarget::Release() {
  for (GLuint* fb : {&scene_, &resolved_})
    if (*fb) glDeleteFramebuffers(1, fb), *fb = 0;
  for (GLuint* rb : {&colour_, &depth_, &resolvedColour_})
    if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
  if (texture_) glDeleteTextures(1, &texture_), texture_ = 0;
  width_ = height_ = 0;
}

// Expects width_ and height_ to be set and the old buffers released, as it overwrites the names
// without deleting them. On failure it leaves the partial objects for FallBack to release.
bool SceneTarget::Build() {
  const bool multisample = choice_.mode == Antialiasing::Multisample;
  const GLsizei samples = multisample ? choice_.samples : 0;
  glGenFramebuffers(1, &scene_);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_);
  if (multisample) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  } else {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width_, height_);
    // Linear filtering lets the edge shader's reads between pixels mix neighbours; clamping keeps
    // reads past the border from fetching the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Zero samples means ordinary storage, so one call serves both modes. In multisampling the depth
  // buffer must have the colour buffer's sample count, or the frame buffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && multisample) {
    // Multisampled pixels resolve only into a buffer of the same format; the window's may
    // differ, so they go through one of ours.
    glGenRenderbuffers(1, &resolvedColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
  return complete;
}

void SceneTarget::Begin(int width, int height, bool smooth) {
  drawing_ = smooth && choice_.mode != Antialiasing::None;
  // Runs before the size check, so that a program that fails to build turns drawing_ off and no
  // buffers are made for it.
  if (drawing_ && choice_.mode == Antialiasing::EdgePass && !edgeProgram_) drawing_ = BuildEdgeProgram();
  // Storage has a fixed size, so a change from 800 x 600 to 1024 x 768 replaces all buffers, while
  // frames of equal size reuse them.
  if (drawing_ && (width != width_ || height != height_)) {
    Release();
    width_ = width, height_ = height;
    if (!Build()) {
      FallBack("its frame buffer is incomplete");
      drawing_ = false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawing_ ? scene_ : static_cast<GLuint>(window_));
}

bool SceneTarget::Finish() {
  if (!drawing_) return false;
  drawing_ = false;
  const auto window = static_cast<GLuint>(window_);
  // The scissor test also clips blits, so a rectangle left over from the scene would cut off part
  // of the copy.
  glDisable(GL_SCISSOR_TEST);
  if (choice_.mode == Antialiasing::Multisample) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    // Resolving averages the samples of each pixel and requires equal source and target
    // rectangles; the second blit then copies single-sampled pixels to the window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    glViewport(0, 0, width_, height_);
    // Scene state must not affect the copy: a depth test or culling could drop the triangle, and
    // blending would mix in what the window held before.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(edgeProgram_);
    // The size of one pixel in texture coordinates: 800 x 600 gives 0.00125 and about 0.00167.
    glUniform2f(texelUniform_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // This vertex array has no attributes enabled, so the vertex shader must produce the three
    // corners on its own.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  glViewport(0, 0, width_, height_);
  return true;
}

}  // namespace tov
