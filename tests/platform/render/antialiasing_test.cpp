/*
 * Checks how a renderer's name and a sample count pick the antialiasing: a count of 0 gives None
 * whatever the name, a software rasterizer's name gives the edge pass with 0 samples, and other
 * names, the empty one included, keep the count for multisampling.
 */
#include "platform/render/antialiasing.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

TEST(AntialiasingTest, SoftwareRasterizersGetTheEdgePassAndGraphicsCardsMultisampling) {
  struct Case {
    const char* renderer;
    int samples;
    Antialiasing mode;
    int samplesUsed;
  };
  // The Radeon row names LLVM too, so a match on "LLVM" alone would misjudge a graphics card.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, Antialiasing::EdgePass, 0},
      {"softpipe", 4, Antialiasing::EdgePass, 0},
      {"Google SwiftShader", 4, Antialiasing::EdgePass, 0},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 2, Antialiasing::EdgePass, 0},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", 4, Antialiasing::Multisample, 4},
      {"Mali-G78", 2, Antialiasing::Multisample, 2},
      {"Mali-G78", 0, Antialiasing::None, 0},
      {"llvmpipe", 0, Antialiasing::None, 0},
      {"", 4, Antialiasing::Multisample, 4},
  };
  for (const Case& c : cases) {
    AntialiasingChoice got = ChooseAntialiasing(c.renderer, c.samples);
    EXPECT_EQ(got.mode, c.mode) << c.renderer << " with " << c.samples;
    EXPECT_EQ(got.samples, c.samplesUsed) << c.renderer << " with " << c.samples;
  }
}

}  // namespace
}  // namespace tov
