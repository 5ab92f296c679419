#pragma once
// The pointer (mouse on the desktop, one finger on a phone), the few keys the game reads,
// and the screen size.
//
// Back ends feed raw events between frames; the next frame's first step turns them into
// the snapshot that game code reads for the whole frame. A press and a release that both
// arrive before one frame both show in it (pressed and released this frame), so a quick
// tap is never lost. Positions are in pixels with the origin at the bottom left. A key
// shows as pressed in the one frame after it went down (held keys repeat nothing).
#include <array>

#include "platform/core/engine_module.h"
#include "platform/core/math.h"

namespace tov {

/// How far the screen's edges are covered (a notch, rounded corners, a home bar), in pixels.
struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const Insets&) const = default;
};

/// A rectangle of the screen in pixels; `x`, `y` is its bottom-left corner.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

/// The keys the game reads. The phone's back key arrives as Escape, as desktop players
/// expect the one to do what the other does.
enum class Key { Escape };
inline constexpr int kKeyCount = 1;

class Input : public EngineModule {
 public:
  static constexpr int kDefaultScreenWidth = 720;
  static constexpr int kDefaultScreenHeight = 1280;

  explicit Input(Engine& engine);

  // --- back-end feed ---
  /// The primary button went down at (x, y). A second down without an up only moves.
  void InjectDown(float x, float y);
  void InjectMove(float x, float y);
  /// The primary button went up (at (x, y), or where the pointer last was).
  void InjectUp(float x, float y);
  void InjectUp();
  /// The key went down (a first press, not a held key's repeat).
  void InjectKeyDown(Key key);
  /// Takes effect at once. A size below 1 × 1 (a minimised window) is ignored with a log line.
  void SetScreenSize(int width, int height);
  /// The parts of the screen's edges the interface should keep clear of; negative ones count
  /// as 0, and together they never leave less than a pixel.
  void SetSafeInsets(Insets insets);
  /// Keeps the screen's shape until the scene is unloaded: a host whose window changes shape
  /// meanwhile shows the picture scaled in it, and takes the new shape for the next scene.
  /// For scenes that lay their world out once from the screen.
  void KeepScreenShape() { shapeKept_ = true; }
  bool screenShapeKept() const { return shapeKept_; }

  // --- this frame's snapshot ---
  bool pressedThisFrame() const { return frame_.pressed; }
  bool releasedThisFrame() const { return frame_.released; }
  /// True while the button is down, and in the frame of a press even if it was released too.
  bool held() const { return frame_.held; }
  Vec2 pointerPosition() const { return frame_.position; }
  /// Where the button went down in this frame's press (a finger that pressed and moved on
  /// before the frame began is at pointerPosition); elsewhere pointerPosition.
  Vec2 pressPosition() const { return frame_.pressPosition; }
  bool keyPressedThisFrame(Key key) const { return frame_.keys[static_cast<int>(key)]; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  Insets safeInsets() const { return safeInsets_; }
  /// The screen less its insets, in pixels from the bottom left.
  PixelRect safeArea() const;

  void OnFrameBegin() override;
  void OnSceneUnloading() override { shapeKept_ = false; }

  // --- facade for game code (button 0 is the primary button; others never report) ---
  /// The Input module of the current engine, created on first use.
  static Input& Current();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  /// Pointer position in pixels, z = 0.
  static Vec3 mousePosition();
  /// Where this frame's press went down, z = 0 (see pressPosition).
  static Vec3 mousePressPosition();
  /// Whether `key` went down since the last frame.
  static bool GetKeyDown(Key key);

 private:
  struct Snapshot {
    bool pressed = false;
    bool released = false;
    bool held = false;
    Vec2 position{};
    Vec2 pressPosition{};
    std::array<bool, kKeyCount> keys{};
  };

  Snapshot frame_;
  // Raw state since the last snapshot.
  bool rawHeld_ = false;
  bool sawPress_ = false;
  bool sawRelease_ = false;
  Vec2 rawPosition_{};
  Vec2 rawPressPosition_{};
  std::array<bool, kKeyCount> sawKeys_{};
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  Insets safeInsets_{};
  bool shapeKept_ = false;
};

/// Screen size in pixels, as the current engine's Input module knows it.
struct Screen {
  static int width() { return Input::Current().screenWidth(); }
  static int height() { return Input::Current().screenHeight(); }
  static PixelRect safeArea() { return Input::Current().safeArea(); }
};

}  // namespace tov
