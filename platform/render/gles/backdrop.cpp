/*
 * Fills the parts of the frame buffer that the picture leaves free with a dotted gradient computed
 * per pixel. Init must succeed in the current context before Draw does anything. Draw hands the
 * buffer size, the picture's rectangle and the style's colours to the shader, then draws the same
 * covering triangle once per bar with the scissor cutting it to that bar.
 */
#include "platform/render/gles/backdrop.h"

#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/scene_shaders.h"

namespace tov {
namespace {

// A buffer 720 high gives cells of 60 pixels; below 288 the minimum of 24 applies. The shadow
// halves the colour at the picture's edge and fades with distance: half a cell away the factor is
// about 0.82.
constexpr const char* kFragment = R"(
precision mediump float;
uniform vec2 uSize;
uniform vec4 uView;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uDots;
out vec4 fragColor;
void main() {
  vec2 p = gl_FragCoord.xy;
  vec3 c = mix(uBottom, uTop, clamp(p.y / uSize.y, 0.0, 1.0));
  // Dots on rows a cell apart, every other row shifted by half a cell; the cell follows
  // the buffer's height, so the pattern looks the same at every pixel density.
  float cell = max(uSize.y / 12.0, 24.0);
  vec2 q = p / cell;
  q.x += 0.5 * mod(floor(q.y), 2.0);
  float d = length(fract(q) - 0.5);
  c = mix(c, uDots, (1.0 - smoothstep(0.15, 0.19, d)) * 0.3);
  // The picture's shadow on the wallpaper.
  vec2 outside = max(max(uView.xy - p, p - (uView.xy + uView.zw)), 0.0);
  c *= 1.0 - 0.5 * exp(-length(outside) / (cell * 0.5));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

bool Backdrop::Init(std::string* error) {
  program_ = gl::BuildProgram("backdrop", shaders::kFullScreenVertex, kFragment, error);
  if (!program_) return false;
  size_ = glGetUniformLocation(program_, "uSize");
  view_ = glGetUniformLocation(program_, "uView");
  top_ = glGetUniformLocation(program_, "uTop");
  bottom_ = glGetUniformLocation(program_, "uBottom");
  dots_ = glGetUniformLocation(program_, "uDots");
  // The vertex array holds no attributes, but a core profile context refuses to draw without one
  // bound.
  glGenVertexArrays(1, &vao_);
  return true;
}

Backdrop::~Backdrop() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void Backdrop::Draw(int bufferWidth, int bufferHeight, int x, int y, int w, int h) {
  if (!program_) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, bufferWidth, bufferHeight);
  glUseProgram(program_);
  values_.Set2f(size_, static_cast<float>(bufferWidth), static_cast<float>(bufferHeight));
  values_.Set4f(view_, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
  values_.Set3f(top_, style.top.r, style.top.g, style.top.b);
  values_.Set3f(bottom_, style.bottom.r, style.bottom.g, style.bottom.b);
  values_.Set3f(dots_, style.dots.r, style.dots.g, style.dots.b);
  glBindVertexArray(vao_);
  // Only the bars around the picture: the picture covers the rest, and a software
  // rasterizer (the page's, llvmpipe) pays for every pixel the wallpaper's shader fills.
  const int right = x + w, top = y + h;
  // Each row is x, y, width, height. A 405 × 720 picture at x = 437 in a 1280 × 720 buffer gives a
  // left bar 437 wide and a right one 438 wide from 842; the lower and upper bars have no height
  // and are skipped.
  const int bars[4][4] = {{0, 0, x, bufferHeight},
                          {right, 0, bufferWidth - right, bufferHeight},
                          {x, 0, w, y},
                          {x, top, w, bufferHeight - top}};
  glEnable(GL_SCISSOR_TEST);
  for (const auto& b : bars) {
    if (b[2] <= 0 || b[3] <= 0) continue;
    glScissor(b[0], b[1], b[2], b[3]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
}

}  // namespace tov
