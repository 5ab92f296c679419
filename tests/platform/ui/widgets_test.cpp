/*
 * Sets fields on image, text and button components that stand alone, with no engine or game
 * object, and checks what they report back. One test covers the limits of the fill amount; the
 * other collects each component's reflected value under a given name and compares it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/core/reflect_json.h"
#include "platform/ui/ui.h"

namespace tov {
namespace {

TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float set, want;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // NaN needs its own case: it compares false with both bounds, so a clamp built only from
  // comparisons can let it through.
  for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.7f, 1}, Case{kInf, 1},
                 Case{std::nanf(""), 0}}) {
    Image image;
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.want) << c.set;
  }
}

// Keeps what a component shows of itself as a field value.
class ValueCapture : public Reflector {
 public:
  void Value(std::string_view name, const Json& v) override { values[std::string(name)] = v; }
  void ObjectRef(std::string_view, const GameObject*) override {}
  void ComponentRef(std::string_view, const Component*) override {}
  void ObjectList(std::string_view, const std::vector<const GameObject*>&) override {}
  std::map<std::string, Json> values;
};

TEST(WidgetsTest, WidgetsShowTheirStateWhenReferenced) {
  Text label;
  label.text = "LEVEL 3";
  Image badge;
  badge.sprite = std::make_shared<Sprite>(Sprite{.name = "plusImg"});
  badge.color = {1, 0.5f, 0, 1};
  badge.SetFillAmount(0.25f);
  Button hint;
  hint.interactable = false;

  ValueCapture capture;
  label.ReflectAsValue(capture, "levelNumber");
  badge.ReflectAsValue(capture, "badge");
  hint.ReflectAsValue(capture, "hindBtn");
  EXPECT_EQ(capture.values["levelNumber"], "LEVEL 3");
  // 0.5 and 0.25 are exact in binary, so the stored floats equal these double literals; 0.1 would
  // not.
  EXPECT_EQ(capture.values["badge"], (Reflector::Json{{"sprite", "plusImg"}, {"color", {1, 0.5, 0, 1}}, {"fillAmount", 0.25}}));
  EXPECT_EQ(capture.values["hindBtn"], (Reflector::Json{{"interactable", false}}));
}

}  // namespace
}  // namespace tov
