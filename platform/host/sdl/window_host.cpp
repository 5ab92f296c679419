#include "platform/host/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/opening_backend.h"
#include "platform/audio/sdl/mixer_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/desktop/desktop_services.h"
#include "platform/host/thread_priority.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gles/gl_program.h"
#include "platform/render/gles/gles_renderer.h"
#include "platform/render/gles/ui_pass.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace tov {
namespace {

// Tells the host when a scene goes, so the next one may take the window's shape (after
// Input, created first, has let go of a kept shape).
class SceneChangeWatch : public EngineModule {
 public:
  explicit SceneChangeWatch(Engine&) {}
  std::function<void()> onUnloading;
  void OnSceneUnloading() override {
    if (onUnloading) onUnloading();
  }
};

}  // namespace

SizeInt FitWithin(SizeInt wanted, SizeInt room) {
  if (room.w <= 0 || room.h <= 0 || (wanted.w <= room.w && wanted.h <= room.h)) return wanted;
  // Shrink by one factor so the portrait shape and the interface's proportions stay.
  double k = std::min(static_cast<double>(room.w) / wanted.w, static_cast<double>(room.h) / wanted.h);
  return {std::max(1, static_cast<int>(wanted.w * k)), std::max(1, static_cast<int>(wanted.h * k))};
}

ViewRect Letterbox(SizeInt drawable, SizeInt shape) {
  if (drawable.w <= 0 || drawable.h <= 0 || shape.w <= 0 || shape.h <= 0) return {0, 0, drawable.w, drawable.h};
  // Cross-multiplied so a drawable of exactly the shape's proportions gets no bars.
  const int64_t wide = static_cast<int64_t>(drawable.w) * shape.h, tall = static_cast<int64_t>(drawable.h) * shape.w;
  ViewRect r{0, 0, drawable.w, drawable.h};
  if (wide > tall) {
    r.w = std::max(1, static_cast<int>(tall / shape.h));
    r.x = (drawable.w - r.w) / 2;
  } else if (wide < tall) {
    r.h = std::max(1, static_cast<int>(wide / shape.w));
    r.y = (drawable.h - r.h) / 2;
  }
  return r;
}

ViewRect FitShape(SizeInt drawable, ShapeRange range) {
  ViewRect r{0, 0, drawable.w, drawable.h};
  if (drawable.w <= 0 || drawable.h <= 0) return r;
  const double shape = static_cast<double>(drawable.w) / drawable.h;
  if (shape > range.widest) {
    r.w = std::clamp(static_cast<int>(std::lround(drawable.h * static_cast<double>(range.widest))), 1, drawable.w);
    r.x = (drawable.w - r.w) / 2;
  } else if (shape < range.narrowest) {
    r.h = std::clamp(static_cast<int>(std::lround(drawable.w / static_cast<double>(range.narrowest))), 1, drawable.h);
    r.y = (drawable.h - r.h) / 2;
  }
  return r;
}

Insets InsetsOnScreen(Insets in, SizeInt drawable, ViewRect view, SizeInt screen) {
  if (view.w <= 0 || view.h <= 0) return {};
  const float vx = static_cast<float>(view.x), vy = static_cast<float>(view.y);
  const float vw = static_cast<float>(view.w), vh = static_cast<float>(view.h);
  const auto part = [](float covered, float limit) { return std::clamp(covered, 0.0f, limit); };
  const float sx = static_cast<float>(screen.w) / vw, sy = static_cast<float>(screen.h) / vh;
  return {part(vy + vh - (static_cast<float>(drawable.h) - in.top), vh) * sy,
          part(vx + vw - (static_cast<float>(drawable.w) - in.right), vw) * sx, part(in.bottom - vy, vh) * sy,
          part(in.left - vx, vw) * sx};
}

SizeInt WindowHost::FitToDisplay(int width, int height) const {
  SDL_Rect usable{};
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver && std::string(driver) == "offscreen";
  if (!options_.fitToDisplay || options_.hidden || offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0)
    return {width, height};
  // The title bar and borders come on top of the usable area the display reports.
  constexpr int kFrame = 48;
  SizeInt fit = FitWithin({width, height}, {usable.w, usable.h - kFrame});
  if (fit.w != width || fit.h != height) {
    Log::Write("window: " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the display, opened at " +
               std::to_string(fit.w) + "x" + std::to_string(fit.h));
  }
  return fit;
}

std::filesystem::path DefaultFontFile() {
  const char* env = std::getenv("TOVARIN_CONTENT_DIR");
  std::filesystem::path content = env && *env ? std::filesystem::path(env) : std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
  return content / "fonts" / "DejaVuSans.ttf";
}

double WindowHost::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

WindowHost::WindowHost(const Options& options) : options_(options) {}

std::unique_ptr<WindowHost> WindowHost::Open(const Options& options, std::string* error) {
  std::unique_ptr<WindowHost> host(new WindowHost(options));
  if (!host->Init(error)) return nullptr;
  return host;
}

bool WindowHost::Init(std::string* error) {
  if (!PreparePlatform(error)) return false;
  // Touches and the mouse each feed the pointer themselves; neither should imitate the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // On a phone the back key comes to the game (as Escape) instead of closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("window: SDL video would not start: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  if (!CreateContext(error)) return false;
  ChooseSwapInterval();
  Log::Write("window: " + gl::DescribeContext());

  std::string why;
  std::unique_ptr<GlesRenderer> renderer = GlesRenderer::Create(&why);
  uiPass_ = renderer ? UiPass::Create(options_.fontFile, &why) : nullptr;
  if (!uiPass_) {
    if (error) *error = "window: " + why;
    return false;
  }
  ChooseSmoothing(*renderer);

  // As the headless host: seed, then the store (it outlives the engine), then the engine.
  Random::InitState(options_.seed ? *options_.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  if (!options_.dataDir.empty()) PrepareDataFolder();
  prefsInstalled_ = true;
  Prefs::Install(PrefsStore::OpenInFolder(options_.dataDir));
  engine_ = std::make_unique<Engine>(options_.threads);
  input_ = &engine_->Module<Input>();
  engine_->Module<SceneChangeWatch>().onUnloading = [this] { UpdateScreenSize(); };
  ReadWindowInsets();
  UpdateScreenSize();
  engine_->Module<UiModule>();
  renderer_ = renderer.get();
  ApplyViewport();
  RenderModule& render = engine_->Module<RenderModule>();
  render.SetRenderer(std::move(renderer));
  render.AddPass("ui", 100, [this](Renderer& r, const DrawList& scene) {
    uiPass_->Draw(r, *engine_, scene.width, scene.height);
  });
  if (options_.sound) UseSound();
  UsePlatformBackends();
  engine_->Module<AdsModule>().UseStandIns({.clock = NetworkThread::Clock::Real,
                                            .settings = options_.ads,
                                            .seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                                            .record = false});
  // Events go to the data folder's event file, as on the headless runs.
  if (!options_.dataDir.empty())
    engine_->Module<AnalyticsModule>().UseBackend(DesktopAnalyticsBackend::InDataFolder(options_.dataDir, options_.threads));
  if (!options_.dataDir.empty() && options_.desktopServices) {
    activatedEvent_ = SDL_RegisterEvents(1);
    if (activatedEvent_ == static_cast<uint32_t>(-1)) activatedEvent_ = 0;  // none left: clicks only open nothing
    const uint32_t type = activatedEvent_;
    InstallDesktopServices(*engine_, {.dataDir = options_.dataDir, .icon = options_.icon, .onActivated = [type] {
                                        // SDL_PushEvent is safe from any thread.
                                        SDL_Event e{};
                                        e.type = type;
                                        SDL_PushEvent(&e);
                                      }});
  }
  return true;
}

void WindowHost::UseSound() {
  AudioModule& audio = engine_->Module<AudioModule>();
  if (options_.threads == Threads::None) return audio.UseBackend(MixerAudioBackend::Open());
  // Off the first frame's path: the device opens on a thread of its own, of low priority
  // as are those that compute the sounds, so that neither slows the start on a busy machine.
  audio.UseBackend(std::make_unique<OpeningAudioBackend>(
      []() -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(); }, LowerThisThreadPriority));
}

void WindowHost::BringToFront() {
  SDL_ShowWindow(window_);
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
  // As a phone brings an app back: the resume runs its checks. A game that was in front
  // goes through a pause first, as it would behind the notification shade.
  if (!paused_) SetPaused(true);
  SetPaused(false);
}

void WindowHost::SetIcon() {
  if (options_.icon.empty()) return;
  RgbaImage& icon = options_.icon;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.bytes().data(), icon.width(), icon.height(), 32,
                                                            icon.width() * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    Log::Write(std::string("window: cannot set the icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

bool WindowHost::CreateContext(std::string* error) {
  struct Attempt {
    int profile, major, minor, samples;
  };
  const int ms = ContextSamples();
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, ms}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0},
                              {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, ms}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0}};
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const SizeInt size = FitToDisplay(options_.width, options_.height);
  for (const Attempt& a : attempts) {
    if (a.samples == 0 && ms == 0 && &a != &attempts[0] && &a != &attempts[2]) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      // Below this the interface's text and buttons stop being usable.
      SDL_SetWindowMinimumSize(window_, 270, 480);
      SetIcon();
      return true;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (error) *error = std::string("window: no OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError();
  return false;
}

AntialiasingChoice WindowHost::PickAntialiasing() const {
  const int samples = std::max(0, options_.multisample);
  if (!options_.antialiasing) return ChooseAntialiasing(gl::RendererName(), samples);
  if (*options_.antialiasing == Antialiasing::Multisample) return {.mode = Antialiasing::Multisample, .samples = samples};
  return {.mode = *options_.antialiasing};
}

WindowHost::~WindowHost() {
  ForgetPlatform();
  // The engine first (its teardown may still store values; its back ends' threads end with
  // it), then the store, then GL.
  engine_.reset();
  if (prefsInstalled_) Prefs::Uninstall();
  uiPass_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void WindowHost::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  drawable_ = {w, h};
  // The game takes the window's shape, within its range; a scene that laid its world out
  // from the screen keeps its shape until the next scene, the picture scaled meanwhile.
  const bool keep = input_->screenShapeKept() && screen_.w > 0 && screen_.h > 0;
  view_ = keep ? Letterbox(drawable_, screen_) : FitShape(drawable_, options_.shapes);
  screen_ = {view_.w, view_.h};
  const int minH = options_.minScreenHeight;
  if (view_.h > 0 && view_.h < minH)
    screen_ = {std::max(1, static_cast<int>(std::lround(static_cast<double>(view_.w) * minH / view_.h))), minH};
  input_->SetScreenSize(screen_.w, screen_.h);
  input_->SetSafeInsets(InsetsOnScreen(DrawableInsets(), drawable_, view_, screen_));
  ApplyViewport();
}

Insets WindowHost::DrawableInsets() const {
  const Insets in = WindowInsets();
  const Vec2 window = windowSize();
  const float sx = static_cast<float>(drawable_.w) / std::max(1.0f, window.x);
  const float sy = static_cast<float>(drawable_.h) / std::max(1.0f, window.y);
  return {in.top * sy, in.right * sx, in.bottom * sy, in.left * sx};
}

void WindowHost::ApplyViewport() {
  if (renderer_) renderer_->SetViewport(view_.x, view_.y, view_.w, view_.h, drawable_.w, drawable_.h);
}

Vec2 WindowHost::WindowToPixels(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(drawable_.w) / static_cast<float>(std::max(1, ww));
  float sy = static_cast<float>(drawable_.h) / static_cast<float>(std::max(1, wh));
  // SDL counts y down from the top; the engine counts up from the bottom of the picture.
  return ToPicture(x * sx, static_cast<float>(drawable_.h) - y * sy);
}

Vec2 WindowHost::PixelsToWindow(Vec2 screen) const {
  const Vec2 window = windowSize();
  const float dx = static_cast<float>(view_.x) + screen.x * static_cast<float>(view_.w) / static_cast<float>(std::max(1, screen_.w));
  const float dy = static_cast<float>(view_.y) + screen.y * static_cast<float>(view_.h) / static_cast<float>(std::max(1, screen_.h));
  return {dx * window.x / static_cast<float>(std::max(1, drawable_.w)),
          (static_cast<float>(drawable_.h) - dy) * window.y / static_cast<float>(std::max(1, drawable_.h))};
}

Vec2 WindowHost::windowSize() const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return {static_cast<float>(ww), static_cast<float>(wh)};
}

Vec2 WindowHost::ToPicture(float x, float y) const {
  // Kept on the picture: a finger on a bar carries nothing past the box's walls.
  const float sx = static_cast<float>(screen_.w) / static_cast<float>(std::max(1, view_.w));
  const float sy = static_cast<float>(screen_.h) / static_cast<float>(std::max(1, view_.h));
  return {std::clamp((x - static_cast<float>(view_.x)) * sx, 0.0f, static_cast<float>(screen_.w)),
          std::clamp((y - static_cast<float>(view_.y)) * sy, 0.0f, static_cast<float>(screen_.h))};
}

void WindowHost::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // A finger on the glass when the game goes to the background never reports its lift.
  if (paused && finger_ >= 0) CancelTouch();
  engine_->SetHeld(Engine::kBackgroundHold, paused);
}

void WindowHost::HandleEvent(const SDL_Event& e) {
  if (activatedEvent_ != 0 && e.type == activatedEvent_) {
    BringToFront();
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
      HandlePlatformWindowEvent(e.window.event);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        Vec2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input_->InjectDown(p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        Vec2 p = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input_->InjectMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        Vec2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input_->InjectUp(p.x, p.y);
      }
      break;
    case SDL_KEYDOWN:
      // Escape on the desktop, the back key on a phone (SDL names it AC_BACK).
      if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        input_->InjectKeyDown(Key::Escape);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down is the pointer until it lifts; other fingers are ignored.
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
      if (e.tfinger.fingerId != finger_) break;
      Vec2 p = ToPicture(e.tfinger.x * static_cast<float>(drawable_.w), (1.0f - e.tfinger.y) * static_cast<float>(drawable_.h));
      float x = p.x, y = p.y;
      if (e.type == SDL_FINGERDOWN) {
        input_->InjectDown(x, y);
        fingerDownAt_ = {x, y};
      } else if (e.type == SDL_FINGERMOTION) {
        input_->InjectMove(x, y);
      } else if (TouchWasCancelled(e.tfinger.fingerId)) {
        CancelTouch();
      } else {
        input_->InjectUp(x, y), finger_ = -1;
      }
      break;
    }
    default:
      break;
  }
}

void WindowHost::CancelTouch() {
  // What the finger carried goes back where it was lifted from: the pointer returns to the
  // press for one frame, and lets go in the next, so nothing is dropped where the finger
  // happened to be when the system took it.
  input_->InjectMove(fingerDownAt_.x, fingerDownAt_.y);
  cancelledUpPending_ = true;
  finger_ = -1;
}

bool WindowHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !closed_;
}

void WindowHost::ShowSaveProblem() {
  // Once, whatever scene is up, and only for a while: the game goes on, in memory.
  if (std::string problem = Prefs::TakeSaveProblem(); !problem.empty()) {
    uiPass_->SetNotice("Progress cannot be saved\n" + problem);
    noticeUntil_ = Now() + options_.saveNoticeSeconds;
  } else if (noticeUntil_ > 0 && Now() >= noticeUntil_) {
    uiPass_->SetNotice({});
    noticeUntil_ = 0;
  }
}

void WindowHost::Frame(float dt, RgbaImage* capture, bool wholeWindow) {
  // Only in a frame of the game: the release must come a frame after the cancel's move.
  if (cancelledUpPending_) {
    input_->InjectUp();
    cancelledUpPending_ = false;
  }
  PumpEvents();
  BeforeFrame();
  ShowSaveProblem();
  const double start = ThreadCpuNow(), wallStart = Now();
  engine_->Frame(dt);
  lastCpu_ = ThreadCpuNow() - start;
  lastWall_ = Now() - wallStart;
  if (capture) *capture = wholeWindow ? renderer_->ReadBuffer() : renderer_->ReadPixels();
  SDL_GL_SwapWindow(window_);
  if (options_.stats) LogStats(dt, lastCpu_, lastWall_);
  if (!firstFrameShown_) FirstFrameShown();
  // The start benchmark waits for this line.
  if (!firstFrameShown_) Log::Write("window: first frame shown");
  if (!firstFrameShown_ && options_.afterFirstFrame) options_.afterFirstFrame();
  firstFrameShown_ = true;
}

float WindowHost::StepAfter(double realSeconds) const {
  if (options_.frameStep > 0) return options_.frameStep;
  return static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(options_.maxFrameTime)));
}

void WindowHost::HoldWhilePaused() {
  // In the background the game holds still, as a phone holds an app that is not in front:
  // no game time passes and the sound waits; the picture is kept drawn.
  WaitWhilePaused();
  PumpEvents();
  if (closed_ || !paused_) return;
  engine_->Module<RenderModule>().OnRender();
  SDL_GL_SwapWindow(window_);
}

void WindowHost::RunSeconds(float seconds, float dt, RgbaImage* capture, bool wholeWindow) {
  if (dt <= 0.0f) return;
  int frames = std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-4f)));
  for (int i = 0; i < frames && !closed_; ++i) Frame(dt, i == frames - 1 ? capture : nullptr, wholeWindow);
}

void WindowHost::LogStats(double frameSeconds, double cpuSeconds, double wallSeconds) {
  const double now = Now();
  if (statFrames_ == 0 && statSince_ == 0) {
    statSince_ = now - frameSeconds;
    statStepsBefore_ = engine_->physicsSteps();
  }
  statSeconds_ += frameSeconds;
  statCpu_ += cpuSeconds;
  statWall_ += wallSeconds;
  statDraws_ += renderer_->stats().drawCalls;
  ++statFrames_;
  // A line a second of game time: "frame" is the game time a frame advanced, "interval"
  // the real time between frames.
  if (statSeconds_ < 1.0) return;
  // "cpu" is the main thread's processor time in the engine frame (in the page, which has no
  // such clock, its wall time); "wall" the engine frame's wall time on both.
  char line[224];
  const uint64_t steps = engine_->physicsSteps();
  std::snprintf(line, sizeof line,
                "stats: %d frames, frame %.2f ms, cpu %.2f ms, wall %.2f ms, interval %.2f ms, %.2f physics steps, %.1f draw "
                "calls, %lld instances",
                statFrames_, 1000.0 * statSeconds_ / statFrames_, 1000.0 * statCpu_ / statFrames_,
                1000.0 * statWall_ / statFrames_, 1000.0 * (now - statSince_) / statFrames_,
                static_cast<double>(steps - statStepsBefore_) / statFrames_,
                static_cast<double>(statDraws_) / statFrames_, static_cast<long long>(renderer_->stats().instances));
  statStepsBefore_ = steps;
  Log::Write(line);
  statSeconds_ = statCpu_ = statWall_ = 0;
  statSince_ = now;
  statDraws_ = 0;
  statFrames_ = 0;
}

}  // namespace tov
