#pragma once
// What a window shows around the game's picture when the window is of a shape the game
// does not take (a portrait game on a landscape screen): a wallpaper of soft dots on a
// night-blue gradient, darkened toward the picture as if it cast a shadow, instead of
// black bars. A triangle that covers the frame buffer, drawn into each bar.
#include <GLES3/gl3.h>

#include <string>

#include "platform/core/math.h"
#include "platform/render/gles/uniform_cache.h"

namespace tov {

struct BackdropStyle {
  Color top{0.17f, 0.23f, 0.47f, 1};
  Color bottom{0.07f, 0.08f, 0.19f, 1};
  Color dots{0.32f, 0.42f, 0.80f, 1};
};

class Backdrop {
 public:
  /// Builds its shader in the current context; false with `error` set when it fails.
  bool Init(std::string* error);
  ~Backdrop();

  BackdropStyle style{};

  /// Fills a `bufferWidth` × `bufferHeight` frame buffer around the picture at (x, y, w, h)
  /// (origin bottom left). Leaves the viewport and scissor for the caller to set.
  void Draw(int bufferWidth, int bufferHeight, int x, int y, int w, int h);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint size_ = -1, view_ = -1, top_ = -1, bottom_ = -1, dots_ = -1;
  UniformCache values_;
};

}  // namespace tov
