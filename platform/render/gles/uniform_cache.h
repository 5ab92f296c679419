#pragma once
// One program's uniform values as last set: setting a uniform to the value it has sends
// nothing. In the page every glUniform* is a call into the browser's WebGL, and per call
// those were the costliest GL calls of a frame (Chromium's profile, bench/web/page_profile.mjs),
// while most values (the light, the eye, the materials' highlights) hold for the whole level.
// The program must be current when a value is set, as for glUniform* itself.
#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <vector>

namespace tov {

class UniformCache {
 public:
  void Set1f(GLint location, float v) {
    if (Changed(location, &v, 1)) glUniform1f(location, v);
  }
  void Set1i(GLint location, int v) {
    const float f = static_cast<float>(v);
    if (Changed(location, &f, 1)) glUniform1i(location, v);
  }
  void Set2f(GLint location, float x, float y) {
    const float v[2] = {x, y};
    if (Changed(location, v, 2)) glUniform2f(location, x, y);
  }
  void Set3f(GLint location, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (Changed(location, v, 3)) glUniform3f(location, x, y, z);
  }
  void Set4f(GLint location, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (Changed(location, v, 4)) glUniform4f(location, x, y, z, w);
  }
  void SetMatrix4(GLint location, const float* m) {
    if (Changed(location, m, 16)) glUniformMatrix4fv(location, 1, GL_FALSE, m);
  }

 private:
  struct Slot {
    bool set = false;
    std::array<float, 16> v{};
  };
  // True (and kept) when `n` values differ from those last set at `location`, compared bit
  // for bit (so -0 and NaN are sent as given).
  bool Changed(GLint location, const float* v, size_t n) {
    if (location < 0) return false;
    const auto at = static_cast<size_t>(location);
    if (at >= slots_.size()) slots_.resize(at + 1);
    Slot& s = slots_[at];
    if (s.set && std::memcmp(s.v.data(), v, n * sizeof(float)) == 0) return false;
    std::memcpy(s.v.data(), v, n * sizeof(float));
    s.set = true;
    return true;
  }
  std::vector<Slot> slots_;
};

}  // namespace tov
