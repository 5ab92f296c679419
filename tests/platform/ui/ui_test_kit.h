/*
 * Base fixture for interface tests: its constructor loads an empty scene, and its helpers build
 * elements from a Layout and feed pointer events to the input module. Layout sizes and positions
 * are in canvas units, while Press, Release and Tap take screen pixels. Press and Release each run
 * a frame after injecting, so their effect can be checked straight after the call.
 */
#pragma once
// A scene with one canvas on the default 720 x 1280 screen (scale 2/3, so the canvas is
// exactly 1080 x 1920 units), and helpers to make elements and move the pointer.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace tov::testing {

// The defaults centre a 100 x 100 element on its parent. With anchors stretched from 0 to 1,
// `size` is added to the parent's size, so {0, 0} fills it exactly.
struct Layout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100.0f, 100.0f};
};

class UiTest : public EngineTest {
 protected:
  UiTest() {
    scene = &LoadScene("Ui", [](Scene&) {});
    ui = &engine->Module<UiModule>();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  GameObject* Element(const char* name, GameObject* parent, const Layout& l = {}) {
    GameObject* obj = scene->CreateObject(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->sizeDelta = l.size;
    rt->SetAnchoredPosition(l.position);
    return obj;
  }
  /// An element with an image, a raycast target.
  GameObject* Panel(const char* name, GameObject* parent, const Layout& l = {}) {
    GameObject* obj = Element(name, parent, l);
    obj->AddComponent<Image>();
    return obj;
  }
  // A missing rectangle fails the test but yields an empty one, so the caller can go on.
  Rect ScreenRect(GameObject* obj) {
    std::optional<Rect> r = ui->ScreenRect(obj);
    EXPECT_TRUE(r.has_value()) << obj->name;
    return r.value_or(Rect{});
  }

  void Press(Vec2 p) {
    engine->Module<Input>().InjectDown(p.x, p.y);
    RunFrames(1);
  }
  void Release(Vec2 p) {
    engine->Module<Input>().InjectUp(p.x, p.y);
    RunFrames(1);
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

  Scene* scene = nullptr;
  UiModule* ui = nullptr;
  GameObject* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, const char* what) {
  constexpr float kTol = 1e-3f;
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.width, want.width, kTol) << what;
  EXPECT_NEAR(got.height, want.height, kTol) << what;
}

}  // namespace tov::testing
