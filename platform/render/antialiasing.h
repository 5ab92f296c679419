#pragma once
// How the window's 3D picture gets smooth edges. A graphics card does multisampling almost
// for free; a software rasterizer pays for every sample (4 samples cost it most of a core at
// 60 frames a second), so there one full-screen edge pass over the finished scene smooths
// the outlines instead.
#include <string>

namespace tov {

enum class Antialiasing {
  None,         ///< the scene drawn straight into the window
  Multisample,  ///< into a multisampled buffer, resolved into the window
  EdgePass,     ///< into a texture, copied into the window by a pass that smooths edges
};

struct AntialiasingChoice {
  Antialiasing mode = Antialiasing::None;
  int samples = 0;  ///< with Multisample
};

/// True for the renderer strings of software rasterizers (llvmpipe, softpipe, SwiftShader).
bool IsSoftwareRasterizer(const std::string& glRenderer);
/// What suits the renderer named `glRenderer` when `samples` are wanted (0: no smoothing).
AntialiasingChoice ChooseAntialiasing(const std::string& glRenderer, int samples);
/// "4x multisampling", "edge pass", "none": for the log.
std::string Describe(const AntialiasingChoice& choice);

}  // namespace tov
