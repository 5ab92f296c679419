#include "platform/ui/ui_module.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace tov {
namespace {

// Root canvases under `obj`, in scene order.
void FindRootCanvases(GameObject& obj, std::vector<Canvas*>& out) {
  if (!obj.activeInHierarchy()) return;
  if (Canvas* c = obj.GetComponent<Canvas>(); c && c->enabled()) {
    out.push_back(c);
    return;  // a canvas below belongs to this one
  }
  for (size_t i = 0; i < obj.childCount(); ++i) FindRootCanvases(*obj.GetChild(i), out);
}

// The element's rectangle in its own units: a root canvas's is the canvas area around
// its centre; an object with neither has none.
std::optional<Rect> LocalRect(const GameObject& obj) {
  if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->isRootCanvas()) {
    Vec2 size = c->size();
    return Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  if (const auto* rt = obj.GetComponent<RectTransform>()) return rt->rect();
  return std::nullopt;
}

Rect BoundsOnScreen(const GameObject& obj, const Rect& local) {
  Mat4 m = obj.LocalToWorld();
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (Vec2 c : {local.min(), local.max(), Vec2{local.x, local.y + local.height}, Vec2{local.x + local.width, local.y}}) {
    Vec3 p = m.TransformPoint({c.x, c.y, 0.0f});
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Drives the outermost canvas above `obj` (or on it) and syncs the layout from there down
// to `obj`; returns that canvas, or null when there is none.
Canvas* SyncChain(GameObject& obj) {
  std::vector<GameObject*> chain;
  for (GameObject* o = &obj; o; o = o->parent()) chain.push_back(o);
  Canvas* root = nullptr;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!root) {
      if ((root = (*it)->GetComponent<Canvas>())) root->Drive();
    } else if (auto* rt = (*it)->GetComponent<RectTransform>()) {
      rt->SyncLayout();
    }
  }
  return root;
}

Button* ClickTargetOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

UiModule::UiModule(Engine& engine) : engine_(engine), input_(engine.Module<Input>()) {}

UiModule& UiModule::Current() { return Engine::Current().Module<UiModule>(); }

std::vector<Canvas*> UiModule::RootCanvases() const {
  std::vector<Canvas*> canvases;
  if (Scene* s = engine_.activeScene())
    for (auto& root : s->roots()) FindRootCanvases(*root, canvases);
  for (auto& root : engine_.persistentScene().roots()) FindRootCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

std::vector<Graphic*> UiModule::DrawList() {
  std::vector<Graphic*> out;
  for (Canvas* c : RootCanvases()) {
    c->Drive();
    CollectCanvas(*c->gameObject(), out);
  }
  return out;
}

void UiModule::SettleLayout() {
  for (Canvas* c : RootCanvases()) {
    c->Drive();
    GameObject& root = *c->gameObject();
    if (!c->isRootCanvas()) {
      // An enabled canvas under a disabled one is laid out as an element of its parent.
      SyncEach(root);
      continue;
    }
    Vec2 size = c->size();
    const Rect area{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    for (size_t i = 0; i < root.childCount(); ++i) SyncTree(*root.GetChild(i), area);
  }
}

void UiModule::SyncEach(GameObject& obj) {
  if (!obj.activeInHierarchy()) return;
  if (auto* rt = obj.GetComponent<RectTransform>()) rt->SyncLayout();
  for (size_t i = 0; i < obj.childCount(); ++i) SyncEach(*obj.GetChild(i));
}

void UiModule::SyncTree(GameObject& obj, const Rect& parentArea) {
  if (!obj.activeInHierarchy()) return;
  // Below a root canvas every canvas is an element like any other; a plain transform has no
  // area, so its children anchor to its origin.
  Rect area{};
  if (auto* rt = obj.GetComponent<RectTransform>()) {
    rt->SyncLayoutWithin(parentArea);
    area = rt->AreaWithin(parentArea);
  }
  for (size_t i = 0; i < obj.childCount(); ++i) SyncTree(*obj.GetChild(i), area);
}

void UiModule::CollectCanvas(GameObject& obj, std::vector<Graphic*>& out) {
  if (!obj.activeInHierarchy()) return;
  if (auto* rt = obj.GetComponent<RectTransform>()) rt->SyncLayout();
  if (LocalRect(obj)) {
    for (auto& c : obj.components())
      if (auto* g = ComponentAs<Graphic>(c.get()); g && g->enabled()) out.push_back(g);
  }
  for (size_t i = 0; i < obj.childCount(); ++i) CollectCanvas(*obj.GetChild(i), out);
}

bool UiModule::Contains(GameObject& obj, Vec2 px) {
  std::optional<Rect> own = LocalRect(obj);
  if (!own) return false;
  Rect local = *own;
  if (!BoundsOnScreen(obj, local).Contains(px)) return false;
  // Back into the element's own plane, so a turned element is hit only where it is drawn.
  Mat4 m = obj.LocalToWorld();
  float a = m.At(0, 0), b = m.At(0, 1), c = m.At(1, 0), d = m.At(1, 1);
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  float dx = px.x - m.At(0, 3), dy = px.y - m.At(1, 3);
  Vec2 p{(d * dx - b * dy) / det, (a * dy - c * dx) / det};
  return p.x >= local.x && p.x < local.x + local.width && p.y >= local.y && p.y < local.y + local.height;
}

GameObject* UiModule::HitTest(Vec2 px) {
  std::vector<Graphic*> drawn = DrawList();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if ((*it)->raycastTarget && Contains(*(*it)->gameObject(), px)) return (*it)->gameObject();
  return nullptr;
}

Button* UiModule::ButtonAt(Vec2 px) { return ClickTargetOf(HitTest(px)); }

std::optional<Rect> UiModule::ScreenRect(GameObject* obj) {
  if (!obj) return std::nullopt;
  Canvas* canvas = SyncChain(*obj);
  std::optional<Rect> local = LocalRect(*obj);
  if (!canvas || !local) return std::nullopt;
  return BoundsOnScreen(*obj, *local);
}

void UiModule::OnFrameBegin() { DispatchPointer(); }

void UiModule::OnRender() {
  // Settle the layout after the frame's moves, so a screen resize before the next frame
  // is told apart from them (see RectTransform::SyncLayout). Only the layout: the list of
  // what to draw is the renderer's to ask for, if it draws.
  SettleLayout();
}

void UiModule::DispatchPointer() {
  pressOverUi_ = false;
  const bool down = input_.pressedThisFrame();
  const bool up = input_.releasedThisFrame();
  if (!down && !up) return;
  Vec2 at = input_.pointerPosition();
  if (down) {
    // What the finger went down on, though it may have moved on before the frame began.
    GameObject* hit = HitTest(input_.pressPosition());
    pressOverUi_ = hit != nullptr;
    Button* b = ClickTargetOf(hit);
    pressed_ = (b && b->IsInteractable()) ? b : nullptr;
  }
  if (up) {
    Button* b = pressed_.get();
    pressed_.reset();
    if (b && ButtonAt(at) == b && b->IsInteractable()) b->onClick.Invoke();
  }
}

}  // namespace tov
