#pragma once
// Text rendered with SDL2_ttf from one font file, into white-on-transparent images that
// the UI pass tints. The font file is opened once; each text sets the size it needs.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/image.h"

typedef struct _TTF_Font TTF_Font;

namespace tov {

class TtfText {
 public:
  /// Opens `fontFile` (checked at one size); null with `error` naming the file on failure.
  static std::unique_ptr<TtfText> Open(const std::filesystem::path& fontFile, std::string* error);
  ~TtfText();
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  /// `text` (UTF-8) at `pixelSize`, wrapped at `wrapWidth` pixels (0: at line breaks only),
  /// lines aligned left (0), centred (1) or right (2). Nullopt for text that shows nothing.
  std::optional<RgbaImage> Render(const std::string& text, int pixelSize, int wrapWidth, int lineAlign);

 private:
  explicit TtfText(std::filesystem::path file) : file_(std::move(file)) {}
  TTF_Font* FontFor(int pixelSize);

  std::filesystem::path file_;
  TTF_Font* font_ = nullptr;
  int size_ = 0;
};

}  // namespace tov
