#pragma once
// PNG files of RGBA images, through libpng. Writing gives 8-bit RGBA without interlacing;
// reading takes any PNG (palette, grey, 16-bit, interlaced) and gives 8-bit straight RGBA.
// Every failure returns a testable result and writes one "png: ..." line to the log.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace tov {

/// The PNG bytes of `image`; empty with `error` set when it cannot be encoded (no pixels).
std::vector<uint8_t> EncodePng(const RgbaImage& image, std::string* error = nullptr);
/// Nullopt with `error` set when the bytes are not a readable PNG.
std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

/// Writes `image`; on failure returns false, leaves no partial file and sets `error` to
/// one line naming the file.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace tov
