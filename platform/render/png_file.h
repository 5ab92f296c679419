#pragma once
// PNG files of RGBA images (8 bits per channel, no interlacing), written by our own
// encoder. The reader accepts what the writer writes (colour type 6 or 2, any filter,
// stored or fixed-Huffman blocks); it is for tests and tools, not for arbitrary files.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace tov {

std::vector<uint8_t> EncodePng(const RgbaImage& image);
/// Nullopt with `error` set when the bytes are not a PNG this reader understands.
std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

/// Writes `image`; on failure returns false and sets `error` to one line naming the file.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace tov
