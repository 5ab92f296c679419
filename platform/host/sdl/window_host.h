#pragma once
// The window host: one engine in an SDL2 window with an OpenGL ES 3.0 context (desktop GL
// 3.3 core where ES is missing), the GLES renderer and its UI pass, the SDL2_mixer sound
// back end and the desktop device services. It sets up what the headless host does (the
// random seed, the preferences store in the data folder, the input screen size) and feeds
// the mouse's left button and touches as the one pointer, origin bottom left.
// Losing the window's focus holds the application (Engine::SetHeld "background") and
// gaining it resumes; while paused, Run advances no game time and the sound is held. The
// stand-in ad networks run on the wall clock with `ads`; while one of their videos is up
// the engine is held too, and Run keeps drawing held frames so the video plays.
// Closing the window ends the run, the stored values on disk. With a data folder it also
// installs the desktop engagement services (desktop_services.h); a click on one of the
// game's notifications brings the window to the front and resumes the application.
//
//   WindowHost::Options o{.dataDir = dir};
//   auto host = WindowHost::Open(o, &error);
//   host->engine().RegisterScene("GamePlay", BuildGamePlay);
//   host->engine().LoadSceneNow("GamePlay");
//   host->Run();
//
// Without DISPLAY or WAYLAND_DISPLAY and with SDL_VIDEODRIVER unset it renders offscreen
// (SDL's EGL driver), which is how screenshots and tests run on machines with no screen.
// What only the desktop or only the browser page does is in desktop_host.cpp and
// browser_host.cpp, one of which each build takes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/stand_in_ads.h"
#include "platform/core/engine.h"
#include "platform/core/threads.h"
#include "platform/input/input.h"
#include "platform/render/antialiasing.h"
#include "platform/render/image.h"

struct SDL_Window;
union SDL_Event;

namespace tov {

class GlesRenderer;
class UiPass;

struct SizeInt {
  int w = 0, h = 0;
};
/// `wanted` scaled down, keeping its shape, until it fits `room`; unchanged when it fits
/// or when `room` is unknown (zero).
SizeInt FitWithin(SizeInt wanted, SizeInt room);

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};
/// The largest rectangle of `shape`'s proportions centred in `drawable` (origin bottom
/// left), with the backdrop along the sides or the top and bottom.
ViewRect Letterbox(SizeInt drawable, SizeInt shape);

/// The shapes (width / height) the game takes: from a tall phone's to a tablet's.
struct ShapeRange {
  float narrowest = 9.0f / 21.0f;
  float widest = 3.0f / 4.0f;
};
/// Where the game's picture lies in `drawable`: all of it while its shape is in `range`,
/// else the largest rectangle of the nearest shape of the range, centred (a portrait game
/// on a landscape screen keeps its shape, with the backdrop at the sides).
ViewRect FitShape(SizeInt drawable, ShapeRange range);
/// The safe insets of `drawable` (pixels) that fall on `view`, in the game's `screen`
/// pixels: a notch beside a picture that does not reach it takes nothing from the game.
Insets InsetsOnScreen(Insets drawableInsets, SizeInt drawable, ViewRect view, SizeInt screen);

/// The font shipped under content/fonts ($TOVARIN_CONTENT_DIR if set, else the source tree's).
std::filesystem::path DefaultFontFile();

/// Whether the window's platform gives the game threads: the desktop does, a browser page not.
Threads WindowThreads();

class WindowHost {
 public:
  struct Options {
    /// Holds "prefs.db" and the analytics event file. Empty: the preferences live in memory
    /// only and analytics events are only recorded.
    std::filesystem::path dataDir{};
    /// The window's size when it opens; the game fills it at any shape of `shapes`.
    int width = Input::kDefaultScreenWidth;
    int height = Input::kDefaultScreenHeight;
    ShapeRange shapes{};
    /// The window's safe insets in window coordinates, as a phone's system reports them (a
    /// desktop window has none; tests set them). In the browser the page's own
    /// env(safe-area-inset-*) are used instead.
    Insets safeInsets{};
    std::string title = "Tovarin";
    bool vsync = true;
    /// Opens no visible window (screenshots, tests, benchmarks).
    bool hidden = false;
    /// Refuses to start with no display to show the window on (a game nobody could see),
    /// unless SDL_VIDEODRIVER names a driver; off: such runs render offscreen.
    bool needsDisplay = false;
    /// Shrinks a window that would not fit on the display; off where the size is the point
    /// (a screenshot of the requested size).
    bool fitToDisplay = true;
    /// The game runs at least this many pixels tall: a smaller picture shows it scaled
    /// down, so what the game lays out in pixels (the picker's margins) holds in any window.
    /// 0: the game runs at the picture's own size.
    int minScreenHeight = Input::kDefaultScreenHeight;
    /// Samples of multisampled edges (0: no smoothing at all); dropped when the driver
    /// refuses it.
    int multisample = 4;
    /// How edges are smoothed (antialiasing.h); unset: multisampling on a graphics card,
    /// the edge pass on a software rasterizer. The browser's canvas always multisamples.
    std::optional<Antialiasing> antialiasing{};
    /// Plays sound through the mixer; off keeps the silent recording back end.
    bool sound = true;
    /// Logs frame time and draw calls once a second.
    bool stats = false;
    /// How long the notice that progress cannot be saved stays up, in real seconds.
    double saveNoticeSeconds = 8.0;
    /// Real frame times are clamped to this, so a stall does not jump the game ahead.
    float maxFrameTime = 0.1f;
    /// Above 0: every frame of Run advances the game by this many seconds, however long it
    /// took (benchmarks: the same work in every frame on any machine and at any frame rate).
    float frameStep = 0.0f;
    /// Nullopt seeds the random source from the clock.
    std::optional<uint64_t> seed{};
    std::filesystem::path fontFile = DefaultFontFile();
    /// The window's icon, also shown on the game's notifications; empty: the system's.
    RgbaImage icon{};
    /// With a data folder: the reminder schedule shown on the desktop and the push inbox.
    /// Off: both stay the in-memory fakes (screenshots, tests).
    bool desktopServices = true;
    /// How the stand-in ad networks behave (content/config.json, --ads).
    StandInSettings ads{};
    /// Called once the first picture is shown: work the start need not wait for.
    std::function<void()> afterFirstFrame{};
    /// Whether the engine's services start threads of their own: the platform's way by
    /// default, and never in the browser page, which has none (threads.h).
    Threads threads = WindowThreads();
  };

  /// Opens the window and the engine; null with `error` set (one line) on failure.
  static std::unique_ptr<WindowHost> Open(const Options& options, std::string* error);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Engine& engine() { return *engine_; }
  Input& input() { return *input_; }
  GlesRenderer& renderer() { return *renderer_; }
  UiPass& uiPass() { return *uiPass_; }
  const Options& options() const { return options_; }
  SDL_Window* window() const { return window_; }
  /// The game's screen in pixels: the picture (the drawable less any backdrop), or larger
  /// when the picture is under `minScreenHeight`.
  int width() const { return input_->screenWidth(); }
  int height() const { return input_->screenHeight(); }
  /// A point of the game's screen (pixels, origin bottom left) in window coordinates (origin
  /// top left), as the mouse reports them: in the browser, the canvas's CSS pixels.
  Vec2 PixelsToWindow(Vec2 screen) const;
  /// The window's size in window coordinates.
  Vec2 windowSize() const;
  /// True while the application is paused (the window lost focus, the tab went away).
  bool paused() const { return paused_; }

  /// Handles the waiting window events; false once the window was closed.
  bool PumpEvents();
  /// One frame of `dt` seconds: events, Engine::Frame, then the picture is shown. With
  /// `capture` the frame is also read back into it (top row first) before it is shown: the
  /// game's picture, or with `wholeWindow` the window with the backdrop around it.
  void Frame(float dt, RgbaImage* capture = nullptr, bool wholeWindow = false);
  /// Frames of real time (clamped) until the window is closed; none while paused. In the
  /// browser the page's frame loop drives them and Run never returns.
  void Run();
  /// Whole frames of `dt` until at least `seconds` have passed; the last one is captured
  /// into `capture` when given. Stops early if the window is closed.
  void RunSeconds(float seconds, float dt, RgbaImage* capture = nullptr, bool wholeWindow = false);
  /// Where the game's picture lies in the window's drawable (origin bottom left).
  ViewRect view() const { return view_; }
  bool closed() const { return closed_; }
  /// Processor seconds the main thread spent in the last engine frame (game code and GL
  /// calls; not the driver's own threads, not waits).
  double lastFrameCpuSeconds() const { return lastCpu_; }

 private:
  explicit WindowHost(const Options& options);
  bool Init(std::string* error);
  bool CreateContext(std::string* error);
  /// The smoothing asked for, or what suits the context's renderer.
  AntialiasingChoice PickAntialiasing() const;
  /// The requested size, shrunk to the display when it would not fit on it.
  SizeInt FitToDisplay(int width, int height) const;
  void HandleEvent(const SDL_Event& e);
  void SetPaused(bool paused);
  /// Ends the finger's press as a cancel: see window_host.cpp.
  void CancelTouch();
  /// A click on a notification: the window to the front, and the application resumed.
  void BringToFront();
  void SetIcon();
  /// The mixer, opened on a thread where there are threads.
  void UseSound();
  /// One wait of the loop while the application is paused: events, and the picture redrawn.
  void HoldWhilePaused();
  void UpdateScreenSize();
  /// The window's safe insets in drawable pixels.
  Insets DrawableInsets() const;
  static double Now();

  // What the desktop and the browser page do differently: desktop_host.cpp or
  // browser_host.cpp, whichever the build is for, defines these (and Run).
  /// Before SDL starts: a desktop may have no display; the page's canvas is its display,
  /// and it has no threads.
  bool PreparePlatform(std::string* error);
  /// Once the context is there: whether swaps wait for the display.
  void ChooseSwapInterval();
  /// The samples the window's buffer asks for.
  int ContextSamples() const;
  /// How the renderer smooths edges.
  void ChooseSmoothing(GlesRenderer& renderer);
  /// Before the store opens in the data folder.
  void PrepareDataFolder();
  /// The device back end, once the engine is there.
  void UsePlatformBackends();
  /// Reads the safe insets where the platform has them to read (before the screen's size).
  void ReadWindowInsets();
  /// The safe insets in window coordinates.
  Insets WindowInsets() const;
  /// At the start of each frame, before the engine's.
  void BeforeFrame();
  /// After the first picture was shown.
  void FirstFrameShown();
  /// A window event only one platform acts on.
  void HandlePlatformWindowEvent(uint8_t event);
  /// Whether the system cancelled this finger's touch (a call, a system gesture) rather
  /// than the finger lifting.
  bool TouchWasCancelled(int64_t fingerId) const;
  /// Waits for events while paused, where the platform lets the loop block.
  void WaitWhilePaused();
  /// The main thread's own processor time, in seconds.
  static double ThreadCpuNow();
  /// As the host goes.
  void ForgetPlatform();
  /// The page's frame callback: a frame of the real time since the last one, or a hold.
  void LoopOnce();
  /// The desktop's: the refresh rate of the display the window is on; 0 when unknown.
  double DisplayRefreshHz() const;
  void ApplyViewport();
  Vec2 WindowToPixels(float x, float y) const;
  /// A drawable point (origin bottom left) in the game's screen pixels, clamped to the picture.
  Vec2 ToPicture(float x, float y) const;
  void LogStats(double frameSeconds, double cpuSeconds, double wallSeconds);
  /// The game time of a frame that came `realSeconds` after the last one.
  float StepAfter(double realSeconds) const;
  /// Puts up the notice that progress cannot be saved, once, and takes it down later.
  void ShowSaveProblem();

  Options options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Engine> engine_;
  Input* input_ = nullptr;
  GlesRenderer* renderer_ = nullptr;
  std::unique_ptr<UiPass> uiPass_;
  bool sdlStarted_ = false;
  // The swap interval was set: swaps should wait for the display.
  bool swapWaits_ = false;
  bool prefsInstalled_ = false;
  bool closed_ = false;
  bool paused_ = false;
  /// SDL event type that carries a click on a notification from the scheduler's thread.
  uint32_t activatedEvent_ = 0;
  bool firstFrameShown_ = false;
  int64_t finger_ = -1;
  Vec2 fingerDownAt_{};
  /// A cancelled touch lets go at the start of the next frame's events.
  bool cancelledUpPending_ = false;
  /// Where the game's picture lies in the drawable, and the drawable's size.
  ViewRect view_{};
  SizeInt drawable_{};
  /// The game's screen, as Input has it.
  SizeInt screen_{};
  /// The page's safe insets (CSS pixels), as last read.
  Insets pageInsets_{};
  double lastCpu_ = 0, lastWall_ = 0;
  double noticeUntil_ = 0;
  double lastLoop_ = 0;
  // Once-a-second statistics.
  double statSeconds_ = 0, statCpu_ = 0, statWall_ = 0, statSince_ = 0;
  int64_t statDraws_ = 0;
  uint64_t statStepsBefore_ = 0;
  int statFrames_ = 0;
};

}  // namespace tov
