#include "platform/host/sdl/run_window.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/render/png_file.h"

namespace tov {
namespace {

struct Outcome {
  int code = 0;
  std::string error;
};

Outcome Run(const WindowRunOptions& options, const SceneSetup& setup) {
  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::Open(options.host, &error);
  if (!host) return {1, error};
  Engine& engine = host->engine();
  if (setup) {
    if (std::string e = setup(engine); !e.empty()) return {1, e};
  }
  if (!engine.HasScene(options.scene)) return {2, "window: no scene named \"" + options.scene + "\""};
  engine.LoadSceneNow(options.scene);
  if (options.onStart) options.onStart(*host);
  if (options.screenshot.empty()) {
    host->Run();
    return {};
  }
  RgbaImage shot;
  host->RunSeconds(options.seconds, options.screenshotFrameTime, &shot);
  if (shot.empty()) return {1, "window: closed before the screenshot was taken"};
  if (!WritePng(options.screenshot, shot, &error)) return {1, error};
  Log::Write("window: screenshot of " + options.scene + " written to " + options.screenshot.string());
  return {};
}

}  // namespace

int RunWindow(const WindowRunOptions& options, const SceneSetup& setup) {
  Outcome o = Run(options, setup);
  if (!o.error.empty()) std::fprintf(stderr, "tovarin: %s\n", o.error.c_str());
  return o.code;
}

std::string RenderSceneToPng(const SceneSetup& setup, const std::string& scene, float seconds,
                             const std::filesystem::path& file, const std::function<void(WindowHost&)>& onStart) {
  WindowRunOptions o;
  o.host.hidden = true;
  o.host.sound = false;
  o.host.vsync = false;
  o.host.seed = 1;
  o.scene = scene;
  o.screenshot = file;
  o.seconds = seconds;
  o.onStart = onStart;
  return Run(o, setup).error;
}

}  // namespace tov
