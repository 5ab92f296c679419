/*
 * Draws the interface as textured triangles from one atlas. Draw rebuilds the atlas if needed, has
 * the geometry built with this object as its image source, then uploads and draws it. While the
 * geometry is built, the region methods look up a picture or text, place it in the atlas on first
 * use and return its coordinates. If the packer has no room, Place sets rebuild_, the item goes
 * missing for that frame, and the next Draw starts with an empty atlas. Rebuilding only at that
 * point keeps the coordinates already handed out valid for the whole frame.
 */
#include "platform/render/gles/ui_pass.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/scene_shaders.h"
#include "platform/render/gles/ttf_text.h"
#include "platform/ui/ui_module.h"

namespace tov {
namespace {

// Textures hold premultiplied colour, so filtering never darkens soft edges.
std::vector<uint8_t> Premultiplied(const RgbaImage& img) {
  std::vector<uint8_t> out = img.bytes();
  // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At
  // alpha 255 the colour is unchanged, at 0 it becomes 0.
  for (size_t i = 0; i < out.size(); i += 4) {
    unsigned a = out[i + 3];
    for (size_t k = 0; k < 3; ++k) out[i + k] = static_cast<uint8_t>((out[i + k] * a + 127) / 255);
  }
  return out;
}

}  // namespace

UiPass::UiPass() : packer_(kAtlasSize, kAtlasSize) {}

std::unique_ptr<UiPass> UiPass::Create(const std::filesystem::path& fontFile, std::string* error) {
  std::unique_ptr<UiPass> pass(new UiPass());
  // A pass that fails partway is destroyed here; GL ignores the names that are still 0.
  if (!pass->Init(fontFile, error)) return nullptr;
  return pass;
}

bool UiPass::Init(const std::filesystem::path& fontFile, std::string* error) {
  text_ = TtfText::Open(fontFile, error);
  if (!text_) return false;
  program_ = gl::BuildProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program_) return false;
  screenUniform_ = glGetUniformLocation(program_, "uScreen");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);  // the atlas, always unit 0
  glUseProgram(0);
  glGenTextures(1, &texture_);
  // Also makes the first storage, so the texture name must exist by now.
  RebuildAtlas();
  glGenVertexArrays(1, &vao_);
  vertices_.Create();
  indices_.Create();
  // The vertex array records each attribute together with the buffer bound at that moment, and the
  // index buffer binding as well. So the buffers are created first, and Draw only has to bind this
  // one object.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBindVertexArray(0);
  return true;
}

UiPass::~UiPass() {
  glDeleteTextures(1, &texture_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

// Texture contents, packer and placements must be reset together, or a kept placement would point
// at pixels that are gone. Pictures keep their art and are uploaded again on next use; texts are
// dropped and rendered anew. The tooLarge marks stay, since an empty atlas is no bigger.
void UiPass::RebuildAtlas() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ClearAtlas();
  // The default minifying filter expects mipmaps; with only level 0 present the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  packer_.Reset();
  texts_.clear();
  for (auto& [name, pic] : pictures_) pic.placed.reset();
  rebuild_ = false;
}

void UiPass::ClearAtlas() {
  // Cleared where it lives rather than sent 16 MB of zeros (20 ms at start with a software
  // renderer); the frame's own buffer and scissor are put back.
  GLint frameBuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLuint fb = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  // glClear obeys the scissor test, so a leftover rectangle would leave the rest of the new
  // storage undefined.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
  glDeleteFramebuffers(1, &fb);
}

// Returns nothing in two cases that callers tell apart by rebuild_: an oversized image can never
// fit, while a full atlas sets the flag and the image gets another try. With the 4 pixel allowance
// the largest side is 2044.
std::optional<AtlasRect> UiPass::Place(const RgbaImage& image) {
  if (image.width() + 4 > kAtlasSize || image.height() + 4 > kAtlasSize) {
    // No rebuild would make room: leave it out rather than rebuild every frame.
    Log::Write("ui: an image of " + std::to_string(image.width()) + " x " + std::to_string(image.height()) +
               " pixels is larger than the atlas; not drawn");
    return std::nullopt;
  }
  std::optional<AtlasRect> r = packer_.Add(image.width(), image.height());
  if (!r) {
    rebuild_ = true;
    return std::nullopt;
  }
  std::vector<uint8_t> px = Premultiplied(image);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r->x, r->y, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return r;
}

UiRegion UiPass::RegionOf(const Entry& e) const {
  // Half a texel in from each edge, so the edge pixels are sampled at their centres.
  const float inv = 1.0f / kAtlasSize;
  const AtlasRect& r = e.rect;
  // For a rectangle at x = 10 of width 20, u runs from 10.5 / 2048 to 29.5 / 2048, so linear
  // filtering does not pull in neighbouring images.
  return {.texture = 1,
          .uvTopLeft = {(static_cast<float>(r.x) + 0.5f) * inv, (static_cast<float>(r.y) + 0.5f) * inv},
          .uvBottomRight = {(static_cast<float>(r.x + r.width) - 0.5f) * inv, (static_cast<float>(r.y + r.height) - 0.5f) * inv},
          .size = {static_cast<float>(r.width), static_cast<float>(r.height)},
          .border = e.border};
}

void UiPass::AddImage(const std::string& name, RgbaImage image) {
  // The new Picture has no placement, so replaced pixels are uploaded at the next use. The old
  // rectangle stays occupied until a rebuild.
  pictures_[name] = Picture{SpriteArt{std::move(image), {}}, std::nullopt};
}

UiRegion UiPass::PictureRegion(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) {
    std::optional<SpriteArt> art = DrawSpriteRecipe(name);
    // The plain fill is stored under the unknown name, so the recipe lookup is not repeated for
    // it. This needs "white" itself to be a recipe.
    if (!art) art = DrawSpriteRecipe("white");
    it = pictures_.emplace(name, Picture{std::move(*art), std::nullopt}).first;
  }
  Picture& pic = it->second;
  // Once marked too large, a picture is not offered to Place again, which also keeps the log to
  // one line. A picture that merely found the atlas full stays unmarked and is retried.
  if (!pic.placed && !pic.tooLarge) {
    if (std::optional<AtlasRect> r = Place(pic.art.image)) pic.placed = Entry{*r, pic.art.border};
    else pic.tooLarge = !rebuild_;
  }
  if (!pic.placed) return {.texture = 1, .uvTopLeft = {0, 0}, .uvBottomRight = {0, 0}};
  return RegionOf(*pic.placed);
}

// Pictures made from recipes share the map with added images, so finding the sprite's name there
// is not enough: a sprite that happens to be called "white" must still get its own recipe.
UiRegion UiPass::SpriteRegion(const Sprite* sprite) {
  if (!sprite) return PictureRegion("white");
  bool unknown = false;
  std::string recipe = RecipeFor(*sprite, &unknown);
  // Looking up a missing generator inserts false, so each unknown one is logged once, not every
  // frame.
  if (unknown && !warnedUnknown_[sprite->generator]) {
    warnedUnknown_[sprite->generator] = true;
    Log::Write("ui: sprite \"" + sprite->name + "\" names no recipe \"" + sprite->generator + "\"; drawn as a plain fill");
  }
  // An image added under the sprite's own name wins over any recipe.
  if (pictures_.count(sprite->name) && !IsSpriteRecipe(sprite->name)) return PictureRegion(sprite->name);
  return PictureRegion(recipe);
}

UiRegion UiPass::TextureRegion(const std::string& name) {
  if (pictures_.count(name)) return PictureRegion(name);
  // Unknown names share the "white" entry and are not stored, so an image added later under such a
  // name is still found.
  return PictureRegion(IsSpriteRecipe(name) ? name : "white");
}

std::optional<UiRegion> UiPass::TextRegion(const std::string& text, int pixelSize, int wrapWidth, int lineAlign) {
  // All four values affect the pixels, so the same words at another size or wrap width are a
  // separate entry.
  TextKey key{text, pixelSize, wrapWidth, lineAlign};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    std::optional<Entry> entry;
    if (std::optional<RgbaImage> img = text_->Render(text, pixelSize, wrapWidth, lineAlign))
      if (std::optional<AtlasRect> r = Place(*img)) entry = Entry{*r, {}};
    // A block that did not fit is tried again after the rebuild.
    if (!entry && rebuild_) return std::nullopt;
    // An empty entry is kept too: blank or oversized text is remembered as showing nothing and not
    // rendered again each frame.
    it = texts_.emplace(std::move(key), entry).first;
  }
  if (!it->second) return std::nullopt;
  return RegionOf(*it->second);
}

void UiPass::Draw(Renderer& renderer, Engine& engine, int width, int height) {
  // Must come before the geometry is built, as it invalidates all regions. Above 90 percent full
  // it acts early, so fewer frames lose an item for lack of room.
  if (rebuild_ || packer_.Usage() > 0.9f) RebuildAtlas();
  UiModule& ui = engine.Module<UiModule>();
  press_.Update(engine.Module<Input>(), ui);
  BuildUiGeometry(ui.DrawList(), *this, press_.pressed(), geometry_);
  // Appended last, so the notice lies on top, and before the empty check, so it shows even when
  // the interface has nothing to draw.
  AppendNotice(notice_, width, height, *this, geometry_);
  if (geometry_.indices.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is one because the texture's colour is already multiplied by alpha;
  // multiplying again would darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Bound before the uploads, because an index buffer binding belongs to whichever vertex array is
  // current.
  glBindVertexArray(vao_);
  // Most frames the interface is what it was: its geometry stays on the GPU.
  vertices_.Upload(GL_ARRAY_BUFFER, geometry_.vertices.data(), geometry_.vertices.size() * sizeof(UiVertex));
  indices_.Upload(GL_ELEMENT_ARRAY_BUFFER, geometry_.indices.data(), geometry_.indices.size() * sizeof(uint32_t));
  // Every region is in the one atlas, so runs that differ only in texture id still share it.
  uint32_t first = geometry_.draws.front().firstIndex, count = 0;
  // Relies on the runs lying one after another in the index array: runs of 12 and 6 indices become
  // one call with 18, counted as 6 triangles and 3 quads.
  for (const UiDraw& d : geometry_.draws) count += d.indexCount;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
  renderer.CountDraw(static_cast<int64_t>(count / 3), static_cast<int64_t>(count / 6));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace tov
