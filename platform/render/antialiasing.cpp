/*
 * Chooses the smoothing method from the wanted sample count and the driver's renderer string, and
 * words the choice for the log.
 */
#include "platform/render/antialiasing.h"

#include <algorithm>
#include <cctype>

namespace tov {

bool IsSoftwareRasterizer(const std::string& glRenderer) {
  // Matching runs on a lower-cased copy, so "SwiftShader" is found by "swiftshader".
  std::string r = glRenderer;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

AntialiasingChoice ChooseAntialiasing(const std::string& glRenderer, int samples) {
  // Tested before the renderer, so a count of zero or less turns smoothing off on a software
  // rasterizer too.
  if (samples <= 0) return {};
  if (IsSoftwareRasterizer(glRenderer)) return {.mode = Antialiasing::EdgePass};
  return {.mode = Antialiasing::Multisample, .samples = samples};
}

std::string Describe(const AntialiasingChoice& choice) {
  switch (choice.mode) {
    case Antialiasing::Multisample:
      return std::to_string(choice.samples) + "x multisampling";
    case Antialiasing::EdgePass:
      return "edge pass";
    case Antialiasing::None:
      break;
  }
  return "none";
}

}  // namespace tov
