#pragma once
// Draws the interface over the scene. Every sprite, named texture and text block lives in
// one atlas texture, so a whole interface is usually one draw call; sprites are drawn
// from their recipes on first use, text blocks rendered on first use and kept while the
// atlas has room. When the atlas fills up it is rebuilt at the start of a frame: sprites
// from their kept pixels, text again as it is drawn.
#include <GLES3/gl3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/render/atlas_packer.h"
#include "platform/render/gles/kept_buffer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_recipes.h"
#include "platform/render/ui_geometry.h"

namespace tov {

class Engine;
class TtfText;

class UiPass : public UiImageSource {
 public:
  static constexpr int kAtlasSize = 2048;

  /// Builds the pass in the current GL context with the font at `fontFile`; null with
  /// `error` set on failure.
  static std::unique_ptr<UiPass> Create(const std::filesystem::path& fontFile, std::string* error);
  ~UiPass() override;

  /// Draws the engine's interface; the render module calls this as its "ui" pass.
  void Draw(Renderer& renderer, Engine& engine, int width, int height);
  /// A notice shown over every scene until it is set to empty (AppendNotice).
  void SetNotice(std::string text) { notice_ = std::move(text); }
  /// Adds (or replaces) an image that sprites and raw images may name.
  void AddImage(const std::string& name, RgbaImage image);
  const UiGeometry& lastGeometry() const { return geometry_; }
  size_t cachedTextCount() const { return texts_.size(); }

  UiRegion SpriteRegion(const Sprite* sprite) override;
  UiRegion TextureRegion(const std::string& name) override;
  std::optional<UiRegion> TextRegion(const std::string& text, int pixelSize, int wrapWidth, int lineAlign) override;

 private:
  struct Entry {
    AtlasRect rect;
    Vec4 border{};
  };
  struct Picture {
    SpriteArt art;
    std::optional<Entry> placed;
    bool tooLarge = false;
  };
  using TextKey = std::tuple<std::string, int, int, int>;

  UiPass();
  bool Init(const std::filesystem::path& fontFile, std::string* error);
  UiRegion RegionOf(const Entry& e) const;
  std::optional<AtlasRect> Place(const RgbaImage& image);
  UiRegion PictureRegion(const std::string& name);
  void RebuildAtlas();
  void ClearAtlas();

  GLuint program_ = 0, texture_ = 0, vao_ = 0;
  KeptBuffer vertices_, indices_;
  GLint screenUniform_ = -1;
  AtlasPacker packer_;
  std::unique_ptr<TtfText> text_;
  std::map<std::string, Picture> pictures_;
  std::map<TextKey, std::optional<Entry>> texts_;
  std::map<std::string, bool> warnedUnknown_;
  UiGeometry geometry_;
  UiPressTracker press_;
  bool rebuild_ = false;
  std::string notice_;
};

}  // namespace tov
