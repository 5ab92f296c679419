/*
 * Collects pointer and key events in raw fields, which OnFrameBegin copies into the snapshot
 * behind the per-frame getters. An event injected after that call shows only in the next snapshot;
 * the screen size skips this step.
 */
#include "platform/input/input.h"

#include <string>

#include "platform/core/log.h"

namespace tov {

Input::Input(Engine& /*engine*/) {}

void Input::InjectDown(float x, float y) {
  rawPosition_ = {x, y};
  if (rawHeld_) return;
  rawHeld_ = true;
  sawPress_ = true;
}

void Input::InjectMove(float x, float y) { rawPosition_ = {x, y}; }

void Input::InjectUp(float x, float y) {
  rawPosition_ = {x, y};
  InjectUp();
}

void Input::InjectUp() {
  // An up with no button held is dropped, so it never reports a release.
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

void Input::OnFrameBegin() {
  frame_.pressed = sawPress_;
  frame_.released = sawRelease_;
  // Down then up before one frame leaves rawHeld_ false, yet sawPress_ makes held true here; the
  // next frame reports false.
  frame_.held = rawHeld_ || sawPress_;
  frame_.position = rawPosition_;
  frame_.keys = sawKeys_;
  // Only the one-shot flags are cleared; rawHeld_ and rawPosition_ carry over, so a long press
  // stays held.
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

}  // namespace tov
