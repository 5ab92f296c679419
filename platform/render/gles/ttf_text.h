#pragma once
// Text rendered with SDL2_ttf from one font file, into white-on-transparent images that
// the UI pass tints. Fonts are opened per pixel size on first use.
#include <filesystem>
#include <map>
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
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace tov
