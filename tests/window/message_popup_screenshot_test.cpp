// The message pop-up as a player sees it, over the home page after a click on a reminder
// brought the game back: the dimmed page, the paper panel with the game's icon and the
// text, and the blue OK button that takes the click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/sdl/run_window.h"
#include "platform/input/input.h"
#include "platform/notifications/message_popup.h"
#include "platform/notifications/notifications.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"
#include "window/picture_checks.h"

namespace tov {
namespace {

using pictures::Share;

constexpr float kFrame = 1.0f / 30.0f;

TEST(MessagePopupScreenshotTest, AResumeFromAReminderShowsItsTextOverTheHomePage) {
  testing::TempDir dir;
  WindowHost::Options o = ScreenshotHostOptions();
  o.dataDir = dir.path();
  SceneShot shot = RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "HomePage", 0.3f, {}, o, kFrame);
  ASSERT_EQ(shot.error, "");
  WindowHost& host = *shot.host;
  RecordingNotificationBackend* sdk = host.engine().Module<NotificationsModule>().recording();
  ASSERT_NE(sdk, nullptr);
  sdk->SetLaunch({4, "week"});
  host.engine().SetApplicationPaused(true);
  host.engine().SetApplicationPaused(false);
  RgbaImage img = pictures::Frames(host, 0.2f, kFrame);
  pictures::Keep("TOVARIN_KEEP_HOME_SHOTS", img, "message_popup.png");

  MessagePopup* popup = MessagePopup::InScene(host.engine());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->message->text, "The app was resumed by clicking a notification, callback.Data = week");
  UiModule& ui = host.engine().Module<UiModule>();
  GameObject* box = popup->panel->FindChild("Box");
  Rect panel = ui.ScreenRect(box).value();
  auto paper = [](Rgba8 p) { return p.r > 220 && p.g > 210 && p.b > 190; };
  EXPECT_GT(Share(img, {panel.x + 30, panel.y + panel.height * 0.45f, panel.width - 60, 20}, paper), 0.5f) << "the panel";
  Rect icon = ui.ScreenRect(box->FindChild("Icon")).value();
  EXPECT_GT(Share(img, icon, [](Rgba8 p) { return p.b > 180 && p.r < 120; }), 0.3f) << "the game's blue icon";
  Rect text = ui.ScreenRect(popup->message->gameObject()).value();
  EXPECT_GT(Share(img, text, [](Rgba8 p) { return p.r < 120 && p.g < 120 && p.b < 150; }), 0.01f) << "dark text";
  GameObject* ok = box->FindChild("OkButton");
  Rect button = ui.ScreenRect(ok).value();
  EXPECT_GT(Share(img, button, [](Rgba8 p) { return p.b > 180 && p.g > 100 && p.r < 100; }), 0.3f) << "the blue button";
  Rect above{0, panel.y + panel.height + 20, static_cast<float>(img.width()), 30};
  EXPECT_LT(Share(img, above, [](Rgba8 p) { return p.r + p.g + p.b > 600; }), 0.2f) << "the page behind is dimmed";

  // The OK button takes the click and the pop-up goes.
  Vec2 at = button.center();
  host.input().InjectDown(at.x, at.y);
  host.Frame(kFrame);
  host.input().InjectUp(at.x, at.y);
  host.Frame(kFrame);
  EXPECT_FALSE(popup->isShowing());
}

// The whole way on a desktop: the window game with its desktop services on a private
// session bus; a reminder falls due, our notification server is asked to show it with the
// game's title and text, and its click brings the game back with the pop-up telling so.
TEST(DesktopReminderTest, ADueReminderIsShownAndItsClickIsToldInTheGame) {
  testing::TempDir dir;
  testing::PrivateSessionBus bus;
  ASSERT_FALSE(bus.address().empty()) << bus.error();
  testing::FakeNotificationServer server(bus.address());
  ASSERT_TRUE(server.ready());
  const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = before ? before : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

  WindowHost::Options o = ScreenshotHostOptions();
  o.dataDir = dir.path();
  o.desktopServices = true;
  o.icon = RgbaImage(16, 16, {0, 153, 255, 255});
  SceneShot shot = RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "HomePage", 0.1f, {}, o, kFrame);
  ASSERT_EQ(shot.error, "");
  WindowHost& host = *shot.host;
  // The home page armed the week; one more falls due at once.
  EXPECT_EQ(LocalNotifications::Pending().size(), 8u);
  int id = LocalNotifications::Schedule({.delaySeconds = 0, .title = "Tovarin", .message = "Lets Break This Puzzle", .data = "now"});
  ASSERT_TRUE(server.WaitForCalls(1));
  testing::NotifyCall call = server.calls().at(0);
  EXPECT_EQ(call.summary, "Tovarin");
  EXPECT_EQ(call.body, "Lets Break This Puzzle");
  EXPECT_EQ(call.appIcon, "file://" + (dir.path() / "icon.png").string());

  server.Click(call.id);
  MessagePopup* popup = nullptr;
  for (int i = 0; i < 300 && !(popup && popup->isShowing()); ++i) {
    host.Frame(kFrame);
    popup = MessagePopup::InScene(host.engine());
  }
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->message->text, "The app was resumed by clicking a notification, callback.Data = now");
  EXPECT_GT(id, 0);
  shot.host.reset();
  if (before) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1); else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace tov
