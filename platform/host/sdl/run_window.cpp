/*
 * Opens a window host on one scene, then either plays it until the window closes or runs a fixed
 * span of frames and keeps the last picture. Both ways go through OpenScene, which keeps the
 * order: host, scene registration, scene load, onStart. Failures travel up as an error text, with
 * an exit code beside it inside this code, and RunWindow prints them.
 */
#include "platform/host/sdl/run_window.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/render/png_file.h"

namespace tov {
namespace {

constexpr int kFailed = 1, kUnknownScene = 2;

// Opens the host, registers the scenes and loads `scene`; null with `code` and `error` set.
std::unique_ptr<WindowHost> OpenScene(const WindowHost::Options& options, const SceneSetup& setup, const std::string& scene,
                                      const std::function<void(WindowHost&)>& onStart, int& code, std::string& error) {
  // Failure is the preset, so the early returns below need only the text; it becomes 0 after
  // onStart has run.
  code = kFailed;
  std::unique_ptr<WindowHost> host = WindowHost::Open(options, &error);
  if (!host) return nullptr;
  Engine& engine = host->engine();
  if (setup) {
    if (std::string e = setup(engine); !e.empty()) {
      error = e;
      return nullptr;
    }
  }
  // Can only be asked after setup, which registers the scenes.
  if (!engine.HasScene(scene)) {
    code = kUnknownScene;
    error = "window: no scene named \"" + scene + "\"";
    return nullptr;
  }
  engine.LoadSceneNow(scene);
  if (onStart) onStart(*host);
  code = 0;
  return host;
}

SceneShot Shoot(const SceneSetup& setup, const std::string& scene, float seconds, const std::function<void(WindowHost&)>& onStart,
                const WindowHost::Options& options, float frameTime, int& code, bool wholeWindow = false) {
  SceneShot shot;
  shot.host = OpenScene(options, setup, scene, onStart, code, shot.error);
  if (!shot.host) return shot;
  shot.host->RunSeconds(seconds, frameTime, &shot.image, wholeWindow);
  // The picture is taken in the last frame alone: 2 seconds at 1/30 make 60 frames, and a window
  // closed before the 60th leaves it empty. A frame time of 0 or less runs no frame and ends here
  // too.
  if (shot.image.empty()) {
    code = kFailed;
    shot.error = "window: closed before the screenshot was taken";
  }
  return shot;
}

int Run(const WindowRunOptions& options, const SceneSetup& setup, std::string& error) {
  int code = 0;
  if (options.screenshot.empty()) {
    WindowHost::Options interactive = options.host;
    // On a desktop without a display, opening now fails with a message instead of playing
    // offscreen where nobody sees it.
    interactive.needsDisplay = true;
    std::unique_ptr<WindowHost> host = OpenScene(interactive, setup, options.scene, options.onStart, code, error);
    if (host) host->Run();
    return code;
  }
  WindowHost::Options host = options.host;
  host.fitToDisplay = false;  // the picture comes out at the size asked for
  // The window as a player sees it, with the backdrop where the game does not reach.
  SceneShot shot = Shoot(setup, options.scene, options.seconds, options.onStart, host, options.screenshotFrameTime, code, true);
  error = shot.error;
  if (code != 0) return code;
  if (!WritePng(options.screenshot, shot.image, &error)) return kFailed;
  Log::Write("window: screenshot of " + options.scene + " written to " + options.screenshot.string());
  return 0;
}

}  // namespace

int RunWindow(const WindowRunOptions& options, const SceneSetup& setup) {
  std::string error;
  int code = Run(options, setup, error);
  if (code != 0) std::fprintf(stderr, "tovarin: %s\n", error.c_str());
  return code;
}

WindowHost::Options ScreenshotHostOptions() {
  WindowHost::Options o;
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  // A fixed seed, because without one the host seeds from the clock and random content would
  // differ between runs.
  o.seed = 1;
  o.desktopServices = false;
  return o;
}

SceneShot RenderScene(const SceneSetup& setup, const std::string& scene, float seconds,
                      const std::function<void(WindowHost&)>& onStart, const WindowHost::Options& options, float frameTime) {
  int code = 0;
  // The code is dropped, as callers tell failure by the error text. With wholeWindow left false
  // the picture comes from ReadPixels, not ReadBuffer.
  return Shoot(setup, scene, seconds, onStart, options, frameTime, code);
}

std::string RenderSceneToPng(const SceneSetup& setup, const std::string& scene, float seconds,
                             const std::filesystem::path& file, const std::function<void(WindowHost&)>& onStart) {
  SceneShot shot = RenderScene(setup, scene, seconds, onStart);
  // Checked before writing, since a failed run has no picture to write.
  if (!shot.error.empty()) return shot.error;
  std::string error;
  if (!WritePng(file, shot.image, &error)) return error;
  return {};
}

}  // namespace tov
