#pragma once
// Lays out the user interface and sends it the pointer.
//
// Draw order: root canvases by sort order (equal ones in scene order: the active scene,
// then the objects kept across loads), and inside a canvas the hierarchy depth first, a
// parent before its children, later siblings on top. The pointer hits the top-most drawn
// element (Graphic) that is enabled, on an active object and a raycast target; its click
// goes to the nearest enabled Button on that object or its ancestors. A button clicks when
// the press and the release of the pointer both hit it while it is interactable. So a
// pop-up's image in front of a button takes the click away from it, and a press on a
// button that is not interactable does nothing, wherever the release lands.
//
// The module reads the Input module's snapshot in its own frame-begin hook; it creates the
// Input module first, so the snapshot is always this frame's.
#include <optional>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace tov {

class Canvas;
class Input;

class UiModule : public EngineModule {
 public:
  explicit UiModule(Engine& engine);

  /// The current engine's module, created on first use.
  static UiModule& Current();

  /// The top-most raycast target under `px` (screen pixels, origin bottom left), or null.
  GameObject* HitTest(Vec2 px);
  /// The button a click at `px` would go to, or null (interactable or not).
  Button* ButtonAt(Vec2 px);
  /// The object's rectangle on screen in pixels (the bounds of its turned and scaled
  /// rectangle); nullopt for an object without a RectTransform or not under a canvas.
  /// A root canvas's rectangle is the whole screen.
  std::optional<Rect> ScreenRect(GameObject* obj);
  /// Every drawn element, bottom first, with the layout brought up to date.
  std::vector<Graphic*> DrawList();
  /// Brings the layout of every element that DrawList would reach up to date.
  void SettleLayout();

  /// True in a frame whose pointer press landed on a raycast target: a button, or a page
  /// or pop-up whose backdrop catches the pointer. World input (picking an object under the
  /// pointer) ignores such a press, so whatever the interface covers is out of reach.
  bool pressOverUi() const { return pressOverUi_; }

  void OnFrameBegin() override;
  void OnRender() override;

 private:
  void DispatchPointer();
  std::vector<Canvas*> RootCanvases() const;
  void CollectCanvas(GameObject& root, std::vector<Graphic*>& out);
  static void SyncTree(GameObject& obj, const Rect& parentArea);
  static void SyncEach(GameObject& obj);
  static bool Contains(GameObject& obj, Vec2 px);

  Engine& engine_;
  Input& input_;
  Ref<Button> pressed_;
  bool pressOverUi_ = false;
};

}  // namespace tov
