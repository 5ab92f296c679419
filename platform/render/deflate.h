#pragma once
// A small zlib stream codec of our own for PNG files: the encoder writes fixed-Huffman
// blocks with LZ77 matches (screenshots of flat-coloured scenes shrink several times);
// the decoder reads stored and fixed-Huffman blocks, which is what the encoder writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tov {

/// A complete zlib stream (header, deflate data, Adler-32) of `data`.
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);
/// The bytes of a zlib stream, or nullopt with `error` set (also for dynamic-Huffman
/// blocks, which our encoder never writes).
std::optional<std::vector<uint8_t>> ZlibDecompress(const std::vector<uint8_t>& stream, std::string* error = nullptr);

uint32_t Adler32(const uint8_t* data, size_t size);
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace tov
