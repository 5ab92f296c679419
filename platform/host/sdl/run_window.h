#pragma once
// Entry points of the game's window modes, for the executables' main functions: play in a
// window until it is closed, or render some seconds of a scene into a PNG screenshot.
// The caller passes the function that registers the game's scenes (platform/ knows none).
//
//   tov::WindowRunOptions run{.scene = "GamePlay", .screenshot = "shot.png", .seconds = 2};
//   return tov::RunWindow(run, [](tov::Engine& e) { return scenes::RegisterAll(e); });
#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/sdl/window_host.h"

namespace tov {

/// Registers the scenes with the engine; returns "" or an error line.
using SceneSetup = std::function<std::string(Engine&)>;

struct WindowRunOptions {
  WindowHost::Options host{};
  /// The scene loaded first.
  std::string scene = "HomePage";
  /// When set: render `seconds` of the scene with frames of `screenshotFrameTime`, write
  /// the last frame here as a PNG, and end.
  std::filesystem::path screenshot{};
  float seconds = 2.0f;
  float screenshotFrameTime = 1.0f / 30.0f;
  /// Called once the first scene is loaded, before the first frame (to add a bot, say).
  std::function<void(WindowHost&)> onStart{};
};

/// Runs one window mode; returns the process exit code: 0 when done, 1 when the window,
/// the scenes or the screenshot failed, 2 for an unknown scene. Failures print one line.
int RunWindow(const WindowRunOptions& options, const SceneSetup& setup);

/// The host options of screenshot runs: hidden, no sound, no vsync, seed 1.
WindowHost::Options ScreenshotHostOptions();

/// What a screenshot run leaves: the picture and the host that drew it, still open, so a
/// test can ask the camera and the layout where things should be.
struct SceneShot {
  std::string error;  ///< empty on success
  RgbaImage image;    ///< the last frame, top row first
  std::unique_ptr<WindowHost> host;
};

/// Renders `seconds` of `scene` with frames of `frameTime` and keeps the last frame; on
/// failure `error` says why (and `host` may be null).
SceneShot RenderScene(const SceneSetup& setup, const std::string& scene, float seconds,
                      const std::function<void(WindowHost&)>& onStart = {},
                      const WindowHost::Options& options = ScreenshotHostOptions(), float frameTime = 1.0f / 30.0f);

/// RenderScene, then writes the PNG `file`. Returns "" or the error line.
std::string RenderSceneToPng(const SceneSetup& setup, const std::string& scene, float seconds,
                             const std::filesystem::path& file, const std::function<void(WindowHost&)>& onStart = {});

}  // namespace tov
