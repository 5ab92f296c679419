/*
 * Upload compares new bytes with a CPU copy of the last ones, and needs Create first for the id it
 * binds.
 */
#include "platform/render/gles/kept_buffer.h"

#include <cstring>

namespace tov {

KeptBuffer::~KeptBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void KeptBuffer::Create() {
  if (!id_) glGenBuffers(1, &id_);
  // Makes the next Upload send its bytes even if they equal held_.
  valid_ = false;
}

bool KeptBuffer::Upload(GLenum target, const void* data, size_t bytes) {
  glBindBuffer(target, id_);
  // Sizes are compared first, so memcmp stays within held_.
  if (valid_ && bytes == held_.size() && (bytes == 0 || std::memcmp(held_.data(), data, bytes) == 0)) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  held_.assign(p, p + bytes);
  valid_ = true;
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
  return true;
}

}  // namespace tov
