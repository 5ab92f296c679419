#pragma once
// What the screenshot tests share: running frames up to a picture, reading its pixels by
// screen point, the share of a rectangle's pixels that pass a test, and keeping a picture
// for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/host/sdl/run_window.h"
#include "platform/render/png_file.h"
#include "platform/ui/rect_transform.h"

namespace tov::pictures {

/// Runs `seconds` of frames of `frame` seconds; the last one's picture.
inline RgbaImage Frames(WindowHost& host, float seconds, float frame) {
  RgbaImage out;
  const int n = std::max(1, static_cast<int>(seconds / frame + 0.5f));
  for (int i = 0; i < n - 1; ++i) host.Frame(frame);
  host.Frame(frame, &out);
  return out;
}

/// The pixel under a screen point (origin bottom left) of a picture whose top row is first.
inline Rgba8 PixelAt(const RgbaImage& img, Vec2 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, img.width() - 1);
  int y = std::clamp(img.height() - 1 - static_cast<int>(screen.y), 0, img.height() - 1);
  return img.At(x, y);
}

/// Share of every other pixel in `rect` for which `test` holds.
template <class Test>
float Share(const RgbaImage& img, Rect rect, Test test) {
  int all = 0, hits = 0;
  for (float y = rect.y + 0.5f; y < rect.y + rect.height; y += 2)
    for (float x = rect.x + 0.5f; x < rect.x + rect.width; x += 2) {
      ++all;
      hits += test(PixelAt(img, {x, y})) ? 1 : 0;
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

/// Writes the picture as `name` into the folder the environment variable `folderVar` names.
inline void Keep(const char* folderVar, const RgbaImage& image, const char* name) {
  if (const char* dir = std::getenv(folderVar)) WritePng(std::filesystem::path(dir) / name, image);
}

}  // namespace tov::pictures
