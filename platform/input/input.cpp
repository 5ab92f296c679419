/*
 * Gathers pointer and key events between frames and turns them into a snapshot that holds still
 * for the whole frame. The Inject methods update raw state and set the saw flags; OnFrameBegin
 * copies these into frame_ and clears the flags, so it has to run before game code reads. Screen
 * size and insets bypass the snapshot and apply at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tov {

Input::Input(Engine& /*engine*/) {}

void Input::InjectDown(float x, float y) {
  rawPosition_ = {x, y};
  // A repeated down must not count as a new press or move the point where the first one landed.
  if (rawHeld_) return;
  rawHeld_ = true;
  sawPress_ = true;
  rawPressPosition_ = {x, y};
}

void Input::InjectMove(float x, float y) { rawPosition_ = {x, y}; }

void Input::InjectUp(float x, float y) {
  rawPosition_ = {x, y};
  InjectUp();
}

void Input::InjectUp() {
  if (!rawHeld_) return;
  rawHeld_ = false;
  sawRelease_ = true;
}

void Input::InjectKeyDown(Key key) { sawKeys_[static_cast<int>(key)] = true; }

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Write("input: ignoring screen size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

void Input::SetSafeInsets(Insets insets) {
  const auto clampPair = [](float& a, float& b, int size) {
    a = std::max(0.0f, a), b = std::max(0.0f, b);
    // A screen all notch still leaves its middle pixel.
    const float room = std::max(0.0f, static_cast<float>(size) - 1.0f);
    // Both edges shrink by one factor, which keeps their ratio: on a 101-pixel side, insets of 150
    // and 50 share 100 pixels, so k is 0.5 and they become 75 and 25.
    if (a + b > room) {
      const float k = room / (a + b);
      a *= k, b *= k;
    }
  };
  clampPair(insets.top, insets.bottom, screenHeight_);
  clampPair(insets.left, insets.right, screenWidth_);
  safeInsets_ = insets;
}

PixelRect Input::safeArea() const {
  const Insets& i = safeInsets_;
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  // The insets were clamped against the size known when they were set, so a smaller screen since
  // then can leave less than nothing; the floor of one pixel covers that.
  return {i.left, i.bottom, std::max(1.0f, w - i.left - i.right), std::max(1.0f, h - i.top - i.bottom)};
}

void Input::OnFrameBegin() {
  frame_.pressed = sawPress_;
  frame_.released = sawRelease_;
  // After a tap that began and ended between two frames rawHeld_ is already false, and sawPress_
  // alone makes this frame report it held.
  frame_.held = rawHeld_ || sawPress_;
  frame_.position = rawPosition_;
  frame_.pressPosition = sawPress_ ? rawPressPosition_ : rawPosition_;
  frame_.keys = sawKeys_;
  sawPress_ = false;
  sawRelease_ = false;
  sawKeys_ = {};
}

Input& Input::Current() { return Engine::Current().Module<Input>(); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pressedThisFrame(); }

bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().releasedThisFrame(); }

bool Input::GetMouseButton(int button) { return button == 0 && Current().held(); }

bool Input::GetKeyDown(Key key) { return Current().keyPressedThisFrame(key); }

Vec3 Input::mousePosition() {
  Vec2 p = Current().pointerPosition();
  return {p.x, p.y, 0.0f};
}

Vec3 Input::mousePressPosition() {
  Vec2 p = Current().pressPosition();
  return {p.x, p.y, 0.0f};
}

}  // namespace tov
