/*
 * Turns strings into white RGBA images using a single SDL_ttf font. Open proves that the font
 * loads, and Render then sets size and alignment on that shared font, has SDL_ttf draw the wrapped
 * block and copies the pixels into an RgbaImage. Size and alignment are state of the font, so each
 * Render sets what it needs.
 */
#include "platform/render/gles/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/log.h"

namespace tov {

std::unique_ptr<TtfText> TtfText::Open(const std::filesystem::path& fontFile, std::string* error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("text: SDL_ttf would not start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<TtfText> t(new TtfText(fontFile));
  // FontFor opens the file on its first call, so a missing or unreadable font fails here and not
  // at the first text.
  if (!t->FontFor(16)) {
    if (error) *error = "text: cannot open the font " + fontFile.string() + ": " + TTF_GetError();
    return nullptr;
  }
  return t;
}

TtfText::~TtfText() {
  if (font_) TTF_CloseFont(font_);
}

TTF_Font* TtfText::FontFor(int pixelSize) {
  // Clamped before the comparison with size_, so requests for 500 and 400 both mean 400 and cause
  // no change of size.
  pixelSize = std::clamp(pixelSize, 4, 400);
  if (!font_) {
    // One font, opened once and set to each size as text asks for it: opening the file
    // for every size read and parsed it again each time.
    font_ = TTF_OpenFont(file_.c_str(), pixelSize);
    if (!font_) return nullptr;
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    size_ = pixelSize;
  }
  if (size_ != pixelSize) {
    if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
    // Recorded only after success, so a failed change is tried again at the next request.
    size_ = pixelSize;
  }
  return font_;
}

std::optional<RgbaImage> TtfText::Render(const std::string& text, int pixelSize, int wrapWidth, int lineAlign) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  TTF_Font* font = FontFor(pixelSize);
  if (!font) return std::nullopt;
  TTF_SetFontWrappedAlign(font, lineAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
  // A negative width becomes 0 first; cast directly to unsigned it would turn into a huge wrap
  // width.
  SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!raw) {
    Log::Write(std::string("text: cannot render \"") + text + "\": " + TTF_GetError());
    return std::nullopt;
  }
  // On a little-endian machine this format lies in memory as R, G, B, A, the byte order of
  // RgbaImage.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return std::nullopt;
  RgbaImage img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  // Copied row by row because the surface's pitch may exceed its pixels: a 5 pixel row is 20
  // bytes, and row 2 goes from 2 * pitch to byte 40.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row, img.bytes().begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace tov
