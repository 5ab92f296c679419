#pragma once
// Where the renderer draws the 3D scene and how it reaches the window (antialiasing.h):
// straight into the window's frame buffer, into a multisampled buffer that is resolved into
// it, or into a texture that the edge pass copies into it, smoothing the outlines. The
// interface is drawn afterwards, straight into the window: its quads are upright and their
// edges soft in their own pictures, so they gain nothing from either.
#include <GLES3/gl3.h>

#include <string>

#include "platform/render/antialiasing.h"

namespace tov {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Takes the frame buffer bound now as the window's; call with the context current.
  void Init();
  /// How the next frames reach the window. What the driver cannot make falls back to
  /// drawing straight into the window, with one log line.
  void Use(AntialiasingChoice choice);
  const AntialiasingChoice& choice() const { return choice_; }
  /// Binds the buffer the scene draws into, `width` × `height` (the whole frame buffer);
  /// the window's own unless `smooth`.
  void Begin(int width, int height, bool smooth);
  /// Puts the scene into the window's frame buffer and leaves that bound. True when it
  /// changed the viewport (to all of the buffer) and turned the scissor test off.
  bool Finish();

 private:
  bool Build();
  bool BuildEdgeProgram();
  void Release();
  void FallBack(const std::string& why);

  AntialiasingChoice choice_{};
  GLint window_ = 0;
  int width_ = 0, height_ = 0;
  bool drawing_ = false;  ///< into our buffer this frame
  // The scene's buffer (multisampled with Multisample) and, with Multisample, the one it
  // is resolved into; the edge pass reads the scene's colour texture.
  GLuint scene_ = 0, colour_ = 0, depth_ = 0, texture_ = 0;
  GLuint resolved_ = 0, resolvedColour_ = 0;
  GLuint edgeProgram_ = 0, vao_ = 0;
  GLint texelUniform_ = -1;
};

}  // namespace tov
