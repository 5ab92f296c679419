#pragma once
// Turns the interface's draw list (UiModule::DrawList) into textured quads for a back end:
// images with their sprites, colours and horizontal fill, nine-sliced panels, raw images
// and text blocks, in draw order, merged into one draw per run of quads that share a
// texture. Buttons give the elements on them (their own object and its children) a pressed
// look (darker, slightly smaller) and a disabled look (greyed, faded).
//
// Positions are screen pixels from the bottom left, which is what every UI object's world
// position is under a root canvas; turned and scaled elements keep their shape.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace tov {

class Input;
class UiModule;

struct UiVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color;  ///< straight alpha; a back end premultiplies
};
static_assert(sizeof(UiVertex) == 8 * sizeof(float), "UI vertices must stay tightly packed");

/// One draw call: `indexCount` indices from `firstIndex`, sampling `texture`.
struct UiDraw {
  uint32_t texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiGeometry {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDraw> draws;
  void Clear();
  size_t QuadCount() const { return indices.size() / 6; }
};

/// Where an image lies in a back end's texture. Texture rows run from the top down, so
/// `uvTopLeft` is the image's top-left corner.
struct UiRegion {
  uint32_t texture = 0;
  Vec2 uvTopLeft{0, 0};
  Vec2 uvBottomRight{1, 1};
  /// The image's size in pixels.
  Vec2 size{1, 1};
  /// Nine-slice borders in pixels (left, bottom, right, top); all 0 stretches the whole.
  Vec4 border{};
};

/// What the back end supplies: images for sprites and textures, and rendered text.
class UiImageSource {
 public:
  virtual ~UiImageSource() = default;
  /// The sprite's image; a null sprite is a plain white fill.
  virtual UiRegion SpriteRegion(const Sprite* sprite) = 0;
  /// A named texture of a RawImage.
  virtual UiRegion TextureRegion(const std::string& name) = 0;
  /// `text` rendered at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
  /// breaks), lines aligned left (0), centred (1) or right (2); `size` is the block's size
  /// in pixels. Nullopt for text that shows nothing.
  virtual std::optional<UiRegion> TextRegion(const std::string& text, int pixelSize, int wrapWidth, int lineAlign) = 0;
};

struct UiLooks {
  Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  /// The pressed button shrinks about its centre.
  float pressedScale = 0.95f;
  Color disabledTint{0.6f, 0.6f, 0.64f, 0.7f};
};

/// Fills `out` with the quads of `drawList`, bottom first. `pressed` is the button held
/// down under the pointer, if any.
void BuildUiGeometry(const std::vector<Graphic*>& drawList, UiImageSource& source, const Button* pressed,
                     UiGeometry& out, const UiLooks& looks = {});

/// Adds, over everything in `out`, a notice the engine itself gives the player (progress that
/// cannot be saved): `text` centred in a dark band across the top of a `width` x `height`
/// screen, whatever scene is showing.
void AppendNotice(const std::string& text, int width, int height, UiImageSource& source, UiGeometry& out);

/// Follows the pointer to tell which button is held down: the interactable button that the
/// press landed on, while the pointer stays on it and the button stays down.
class UiPressTracker {
 public:
  /// Call once a frame, after the frame's input snapshot.
  void Update(Input& input, UiModule& ui);
  const Button* pressed() const { return shown_.get(); }

 private:
  Ref<Button> down_;
  Ref<Button> shown_;
};

}  // namespace tov
