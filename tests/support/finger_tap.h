#pragma once
// A finger's tap on a button of a live scene: a press on the middle of the button, a frame,
// the release, a frame, through the host's pointer input like any real tap.
#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/ui/ui_module.h"

namespace tov::testing {

/// Fails the test (and taps nothing) when nothing shows `button` or another button takes
/// the press at its middle.
inline void TapButton(HeadlessHost& host, GameObject* button) {
  ASSERT_NE(button, nullptr);
  auto& ui = host.engine().Module<UiModule>();
  auto rect = ui.ScreenRect(button);
  ASSERT_TRUE(rect.has_value()) << button->name << " is not on the screen";
  const Vec2 at = rect->center();
  Button* hit = ui.ButtonAt(at);
  ASSERT_TRUE(hit && hit->gameObject() == button) << button->name << " does not take a press at its middle";
  host.input().InjectDown(at.x, at.y);
  host.Frame();
  host.input().InjectUp(at.x, at.y);
  host.Frame();
}

}  // namespace tov::testing
