#pragma once
// A GL buffer that remembers what it was last given, so a frame that hands it the same
// bytes as the last one uploads nothing (in the page every upload is copied through the
// browser's command buffer). A changed upload gives the buffer new storage, as before: a
// driver still drawing from the old one never has to wait.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tov {

class KeptBuffer {
 public:
  KeptBuffer() = default;
  ~KeptBuffer();
  KeptBuffer(const KeptBuffer&) = delete;
  KeptBuffer& operator=(const KeptBuffer&) = delete;

  /// Makes the buffer; needs a current GL context.
  void Create();
  GLuint id() const { return id_; }
  /// Binds the buffer to `target` and gives it `bytes` bytes from `data`, unless it holds
  /// them already. True when they went up.
  bool Upload(GLenum target, const void* data, size_t bytes);

 private:
  GLuint id_ = 0;
  std::vector<uint8_t> held_;
  bool valid_ = false;
};

}  // namespace tov
