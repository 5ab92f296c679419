// The quads the interface is drawn with: where images, fills, nine slices and text land on
// the 720 x 1280 screen (canvas scale 2/3), how they batch, and how buttons look.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ui_geometry.h"
#include "platform/ui/ui_test_kit.h"

namespace tov {
namespace {

using testing::Layout;

// Sprites in texture 1 (100 px square; a sprite named "sliced" has 20 px borders), raw
// textures in 2, text in 3 as blocks of pixelSize / 2 wide per character.
class FakeSource : public UiImageSource {
 public:
  // A null sprite skips the name test and gets the same plain region as an unnamed one, so images
  // added without a sprite still draw from texture 1.
  UiRegion SpriteRegion(const Sprite* s) override {
    UiRegion r{.texture = 1, .size = {100, 100}};
    if (s && s->name == "sliced") r.border = {20, 20, 20, 20};
    return r;
  }
  UiRegion TextureRegion(const std::string&) override { return {.texture = 2}; }
  // Records what the builder asked for and answers with a block whose size follows from the text
  // alone: "ABCD" at 40 px is 40 * 4 / 2 = 80 wide and 40 high. Only the latest request is kept,
  // so a test reads the last* fields right after a Build with a single text.
  std::optional<UiRegion> TextRegion(const std::string& text, int px, int wrap, int align) override {
    lastWrap = wrap, lastAlign = align, lastPixels = px;
    return UiRegion{.texture = 3, .size = {static_cast<float>(px * static_cast<int>(text.size()) / 2), static_cast<float>(px)}};
  }
  int lastWrap = 0, lastAlign = -1, lastPixels = 0;
};

class UiGeometryTest : public testing::UiTest {
 protected:
  // Starts from an empty geometry and takes the draw list anew on each call, so a component
  // changed between two calls shows in the second. With `pressed` null no button is drawn as held.
  UiGeometry Build(const Button* pressed = nullptr) {
    UiGeometry g;
    BuildUiGeometry(ui->DrawList(), source, pressed, g);
    return g;
  }
  // Screen bounds of quad `q`.
  static Rect Bounds(const UiGeometry& g, size_t q) {
    // The box starts inside out, so the first vertex sets all four sides. Going through the six
    // indices of the quad's two triangles, rather than assuming a corner order, makes this hold
    // for turned quads too.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = q * 6; i < q * 6 + 6; ++i) {
      const UiVertex& v = g.vertices[g.indices[i]];
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // Reads the vertices directly, four to a quad. Corner 0 is the bottom left and corner 2 the top
  // right; colour checks may use any corner, but u and v checks depend on this order.
  static const UiVertex& Corner(const UiGeometry& g, size_t q, int k) { return g.vertices[q * 4 + static_cast<size_t>(k)]; }
  // Returns the component so that a test can go on to set its colour, type or rotation before it
  // builds.
  Image* AddImage(const char* name, const Layout& l, const char* sprite = nullptr) {
    auto* img = Element(name, canvas, l)->AddComponent<Image>();
    if (sprite) img->sprite = std::make_shared<Sprite>(Sprite{.name = sprite});
    return img;
  }
  FakeSource source;
};

// 300 x 150 units at scale 2/3 are 200 x 100 px, centred on the screen's middle (360, 640), which
// puts the lower left at (260, 590).
TEST_F(UiGeometryTest, AnImageCoversItsScreenRectWithTheWholeSprite) {
  AddImage("Card", {.position = {0, 0}, .size = {300, 150}})->color = {1, 0, 0, 1};
  UiGeometry g = Build();
  ASSERT_EQ(g.QuadCount(), 1u);
  testing::ExpectRectNear(Bounds(g, 0), {260, 590, 200, 100}, "card");
  EXPECT_EQ(Corner(g, 0, 0).u, 0.0f);  // bottom left samples the image's bottom row
  EXPECT_EQ(Corner(g, 0, 0).v, 1.0f);
  EXPECT_EQ(Corner(g, 0, 2).u, 1.0f);
  EXPECT_EQ(Corner(g, 0, 2).v, 0.0f);
  EXPECT_EQ(Corner(g, 0, 1).color, (Color{1, 0, 0, 1}));
}

TEST_F(UiGeometryTest, AFilledImageShowsItsLeftPart) {
  Image* bar = AddImage("Bar", {.size = {300, 150}});
  bar->type = Image::Type::Filled;
  for (float fill : {0.0f, 0.25f, 1.0f}) {
    bar->SetFillAmount(fill);
    UiGeometry g = Build();
    // Nothing is drawn at zero, so there is no quad for the checks below to read.
    if (fill == 0.0f) {
      EXPECT_EQ(g.QuadCount(), 0u);
      continue;
    }
    ASSERT_EQ(g.QuadCount(), 1u);
    testing::ExpectRectNear(Bounds(g, 0), {260, 590, 200 * fill, 100}, "bar");
    // The right edge samples as far as the fill goes: at 0.25 the bar is 50 px wide and ends at u
    // = 0.25. The picture is cropped, not squeezed.
    EXPECT_FLOAT_EQ(Corner(g, 0, 2).u, fill);
  }
}

TEST_F(UiGeometryTest, NineSlicedCornersKeepTheirSize) {
  struct Case {
    Vec2 size;
    // Side of a corner cell on screen. The large panel keeps its 20 units, 13.33 px. The small one
    // has 30 units for two borders of 20, so each gets 15, which is 10 px.
    float cornerPx;
    // Three columns by three rows make 9; without a middle column and row, two by two make 4.
    size_t quads;
  };
  // 20 px borders at scale 2/3; a rectangle narrower than both borders shrinks them and
  // leaves no middle.
  for (Case c : {Case{{600, 300}, 20 * 2.0f / 3, 9}, Case{{30, 30}, 15 * 2.0f / 3, 4}}) {
    GameObject* obj = Element("Panel", canvas, {.size = c.size});
    obj->AddComponent<Image>()->sprite = std::make_shared<Sprite>(Sprite{.name = "sliced"});
    UiGeometry g = Build();
    ASSERT_EQ(g.QuadCount(), c.quads);
    Rect corner = Bounds(g, 0);
    EXPECT_NEAR(corner.width, c.cornerPx, 1e-3f);
    EXPECT_NEAR(corner.height, c.cornerPx, 1e-3f);
    // The region is 100 px wide, so 20 / 100 = 0.2. The small panel expects the same value: a
    // shrunk border still samples its full 20 px.
    EXPECT_NEAR(Corner(g, 0, 2).u, 0.2f, 1e-6f);  // the corner cell samples the 20 px border only
    // The panel must be gone before the next case is built, or its 9 quads would be counted along
    // with the 4 expected there.
    Destroy(obj);
    RunFrames(1);
  }
}

// The 200 x 100 px image turns about its centre (360, 640), so width and height swap and the lower
// left moves to (310, 540).
TEST_F(UiGeometryTest, ATurnedImageKeepsItsShape) {
  Image* img = AddImage("Turned", {.size = {300, 150}});
  img->gameObject()->SetLocalEulerAngles({0, 0, 90});
  UiGeometry g = Build();
  testing::ExpectRectNear(Bounds(g, 0), {310, 540, 100, 200}, "turned");
}

TEST_F(UiGeometryTest, TextLandsWhereItsAlignmentPutsIt) {
  // A 600 x 450 rect is pixels 160..560 x 490..790; "ABCD" at 60 units is 40 px high, 80 wide.
  struct Case {
    TextAnchor anchor;
    // Lower left of the text block, with y growing upwards: at the top edge y is 790 - 40 = 750,
    // in the middle 640 - 20 = 620, and at the right edge x is 560 - 80 = 480.
    float x, y;
    // The horizontal half of the anchor as the text source receives it: 0 left, 1 centre, 2 right.
    int lineAlign;
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 160, 750, 0},   {TextAnchor::MiddleCenter, 320, 620, 1},
                        {TextAnchor::LowerRight, 480, 490, 2},  {TextAnchor::UpperCenter, 320, 750, 1},
                        {TextAnchor::MiddleLeft, 160, 620, 0}};
  Text* text = Element("Label", canvas, {.size = {600, 450}})->AddComponent<Text>();
  text->text = "ABCD";
  text->fontSize = 60;
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    UiGeometry g = Build();
    ASSERT_EQ(g.QuadCount(), 1u);
    Rect r = Bounds(g, 0);
    EXPECT_NEAR(r.x, c.x, 0.5f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.y, c.y, 0.5f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.width, 80, 1e-3f);
    EXPECT_EQ(source.lastPixels, 40);
    // The wrap width is passed in screen pixels as well: 600 units * 2/3.
    EXPECT_EQ(source.lastWrap, 400);
    EXPECT_EQ(source.lastAlign, c.lineAlign);
  }
}

TEST_F(UiGeometryTest, AnOutlinedTextHasItsRimUnderItAWholeNumberOfPixelsEachWay) {
  Text* text = Element("Label", canvas, {.size = {600, 450}})->AddComponent<Text>();
  text->text = "ABCD";
  text->fontSize = 60;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 0.8f, 0.2f, 0.5f};
  text->outlineColor = {0.1f, 0.1f, 0.2f, 1};
  ASSERT_EQ(Build().QuadCount(), 1u) << "no rim without a width";
  text->outlineWidth = 3;  // 2 px at the canvas scale of 2/3
  UiGeometry g = Build();
  // Eight copies in the outline colour and then the text as quad 8; being last, it is drawn over
  // them.
  ASSERT_EQ(g.QuadCount(), 9u);
  const Rect glyphs = Bounds(g, 8);
  EXPECT_NEAR(glyphs.x, 320, 0.5f);
  EXPECT_EQ(Corner(g, 8, 0).color, text->color) << "the text itself on top";
  std::vector<std::pair<float, float>> offsets;
  for (size_t q = 0; q < 8; ++q) {
    const Rect r = Bounds(g, q);
    // The outline's own alpha of 1 is scaled by the text's 0.5.
    EXPECT_EQ(Corner(g, q, 0).color, (Color{0.1f, 0.1f, 0.2f, 0.5f})) << "the rim fades with the text";
    EXPECT_NEAR(r.width, glyphs.width, 1e-3f);
    offsets.push_back({r.x - glyphs.x, r.y - glyphs.y});
  }
  // Rounding takes the float noise out of the differences, so the list below can be compared
  // exactly.
  for (auto& [dx, dy] : offsets) dx = std::round(dx), dy = std::round(dy);
  EXPECT_EQ(offsets, (std::vector<std::pair<float, float>>{{-1, -1}, {0, -2}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {0, 2}, {1, 1}}));
}

// A and B share a texture and merge into one draw of 12 indices. C uses that texture too but
// starts a new draw, because joining the first would put it beneath Raw and Label. Hidden has
// alpha 0 and adds nothing; if it did, the last draw would hold 12 indices.
TEST_F(UiGeometryTest, QuadsBatchByTextureInDrawOrder) {
  AddImage("A", {});
  AddImage("B", {});
  Element("Raw", canvas, {})->AddComponent<RawImage>()->texture = "photo";
  Element("Label", canvas, {})->AddComponent<Text>()->text = "hi";
  AddImage("Hidden", {})->color = {1, 1, 1, 0};
  AddImage("C", {});
  UiGeometry g = Build();
  std::vector<std::pair<uint32_t, uint32_t>> draws;
  for (const UiDraw& d : g.draws) draws.push_back({d.texture, d.indexCount});
  EXPECT_EQ(draws, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 12}, {2, 6}, {3, 6}, {1, 6}}));
}

class ButtonLooksTest : public UiGeometryTest {
 protected:
  // The image comes out as quad 0 and the label as quad 1. The label is a child of the button's
  // object, which is how the button's state reaches it.
  ButtonLooksTest() {
    GameObject* obj = Element("Play", canvas, {.size = {300, 150}});
    obj->AddComponent<Image>();
    button = obj->AddComponent<Button>();
    Element("Label", obj, {.size = {300, 150}})->AddComponent<Text>()->text = "PLAY";
  }
  Button* button = nullptr;
  // The default looks. Expected colours are read from here, so these tests don't depend on the
  // tint values themselves.
  UiLooks looks;
};

TEST_F(ButtonLooksTest, ADisabledButtonAndItsLabelAreGreyed) {
  button->interactable = false;
  UiGeometry g = Build();
  ASSERT_EQ(g.QuadCount(), 2u);
  EXPECT_EQ(Corner(g, 0, 0).color, looks.disabledTint);
  // The label keeps its black and takes only the alpha of the tint.
  Color black = Color::Black();
  EXPECT_EQ(Corner(g, 1, 0).color, (Color{black.r, black.g, black.b, looks.disabledTint.a}));
}

TEST_F(ButtonLooksTest, AHeldButtonLooksPressedWhileThePointerStaysOnIt) {
  UiPressTracker tracker;
  // One frame of play: the input is injected, the frame makes it current, and only then does the
  // tracker look. Updating the tracker before the frame would show it the previous pointer state.
  auto step = [&](auto inject) {
    inject(engine->Module<Input>());
    RunFrames(1);
    tracker.Update(engine->Module<Input>(), *ui);
    return tracker.pressed();
  };
  EXPECT_EQ(step([](Input& in) { in.InjectDown(360, 640); }), button);
  UiGeometry g = Build(tracker.pressed());
  // 95 % of 200 x 100 about the same centre: 5 px less on the left and right, 2.5 px less at the
  // top and bottom.
  testing::ExpectRectNear(Bounds(g, 0), {265, 592.5f, 190, 95}, "pressed");
  EXPECT_EQ(Corner(g, 0, 0).color, looks.pressedTint);
  EXPECT_EQ(step([](Input& in) { in.InjectMove(100, 100); }), nullptr);
  // The press is remembered while the pointer is off the button, so sliding back on shows it
  // pressed again without a new press.
  EXPECT_EQ(step([](Input& in) { in.InjectMove(360, 650); }), button);
  EXPECT_EQ(step([](Input& in) { in.InjectUp(360, 650); }), nullptr);
  // A press that starts elsewhere never shows the button pressed.
  EXPECT_EQ(step([](Input& in) { in.InjectDown(100, 100); }), nullptr);
  EXPECT_EQ(step([](Input& in) { in.InjectMove(360, 640); }), nullptr);
}

}  // namespace
}  // namespace tov
