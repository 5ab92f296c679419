/*
 * Plays the game with random input and records what goes wrong. Run repeats Step until the time or
 * the allowed number of breaks is used up; a step picks an action, lets frames pass and asks the
 * watch for broken rules. Now and then, and after a break, Rescue checks that play can go on and
 * looks for a way if not. Frames advances the host and keeps the clocks, and Note keeps the trail
 * that Break attaches to a finding. The monkey's choices come from one seeded generator, so adding
 * or reordering a draw changes the run a seed gives.
 */
#include "tools/monkey/monkey.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "game/play/game_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/host/headless_host.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "scenes/shared/play_box_layout.h"
#include "tools/autoplay/autoplay_bot.h"
#include "tools/monkey/monkey_watch.h"

namespace {

using tov::GameObject;
using tov::Vec2;

// How long a rescue may take to reach a running level or a page with a way on: a few
// seconds, and the lucky spin's coast of about 10 s after STOP.
constexpr double kRescueSeconds = 20.0;
// A rescue after about this many steps.
constexpr int kRescueEvery = 25;
constexpr size_t kTrail = 14;

using Seen = MonkeyButton;

class Monkey {
 public:
  Monkey(tov::HeadlessHost& host, const MonkeyOptions& options)
      : host_(host), engine_(host.engine()), options_(options), rng_(options.seed * 2654435761u + 1), watch_(host) {}

  MonkeyReport Run();

 private:
  void Frames(int n);
  void Step();
  void Check();
  void Break(const std::string& what);
  void Note(std::string action);

  std::string SceneName() const;
  std::vector<Seen> VisibleButtons();
  bool Reachable(GameObject* obj);
  std::optional<Vec2> ToyPoint();
  /// "" in a running level or on a page with a way on; else what the game shows.
  std::string Standing();

  void Tap(Vec2 at, const std::string& what);
  void TapButton();
  void TapAnywhere();
  void Drag();
  void PressEscape();
  void Background();
  void LetTheBotPlay();
  void Wait();
  void Rescue();

  float Unit() { return rng_.Unit(); }
  int Range(int lo, int hi) { return rng_.Range(lo, hi); }

  tov::HeadlessHost& host_;
  tov::Engine& engine_;
  MonkeyOptions options_;
  tov::Pcg32 rng_;
  MonkeyWatch watch_;
  MonkeyReport report_;
  std::deque<std::string> trail_;
  int framesSinceCheck_ = 0;
  // Game seconds by the host's frame time, not the wall clock; the run's limit and the rescue's
  // are measured in it.
  double played_ = 0;
  // Id of the last level controller seen, so a level is counted when a new one appears.
  uint64_t lastGm_ = 0;
};

std::string Monkey::SceneName() const {
  tov::Scene* s = engine_.activeScene();
  return s ? s->name() : std::string("(none)");
}

void Monkey::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    host_.Frame();
    ++framesSinceCheck_;
    played_ += host_.frameTime();
    if (GameManager::instance && GameManager::instance->InstanceId() != lastGm_) {
      lastGm_ = GameManager::instance->InstanceId();
      ++report_.levelsStarted;
    }
  }
}

void Monkey::Note(std::string action) {
  trail_.push_back(SceneName() + ": " + std::move(action));
  if (trail_.size() > kTrail) trail_.pop_front();
}

void Monkey::Break(const std::string& what) {
  std::string where;
  for (const std::string& t : trail_) where += (where.empty() ? "" : " | ") + t;
  report_.breaks.push_back({.at = played_, .step = report_.steps, .what = what, .where = where});
}

void Monkey::Check() {
  std::vector<std::string> breaks = watch_.Check(framesSinceCheck_);
  // The watch's notes join the trail before the breaks are recorded, so they show up in the trail
  // of those breaks.
  for (std::string& note : watch_.TakeNotes()) Note("(" + note + ")");
  for (const std::string& b : breaks) Break(b);
  framesSinceCheck_ = 0;
}

std::vector<Seen> Monkey::VisibleButtons() { return TappableButtons(engine_); }

// An object is reachable when it, or something below it, is a button that can be tapped now, found
// by climbing from each such button through its parents. A page whose buttons are covered or off
// screen is therefore not reachable.
bool Monkey::Reachable(GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  for (const Seen& s : VisibleButtons())
    for (GameObject* o = s.button->gameObject(); o; o = o->parent())
      if (o == obj) return true;
  return false;
}

// Gives a screen point on a randomly chosen toy that the picker can hold, or nothing when the
// level, camera or picker is missing or no toy can be taken.
std::optional<Vec2> Monkey::ToyPoint() {
  GameManager* gm = GameManager::instance.get();
  tov::Camera* cam = tov::Camera::main();
  if (!gm || !gm->ObjectParent || !cam || !ObjectPicker::instance) return std::nullopt;
  std::vector<GameObject*> toys;
  for (size_t i = 0; i < gm->ObjectParent->childCount(); ++i) {
    GameObject* toy = gm->ObjectParent->GetChild(i);
    if (toy->activeInHierarchy() && ObjectPicker::instance->CanHold(*toy)) toys.push_back(toy);
  }
  if (toys.empty()) return std::nullopt;
  tov::Vec3 p = cam->WorldToScreenPoint(toys[static_cast<size_t>(Range(0, static_cast<int>(toys.size())))]->position());
  return Vec2{p.x, p.y};
}

// The order of the tests matters: a hold is reported before anything else, and in a level the
// result pages are looked for before a stopped clock is, since a page with a working button is a
// way on even then.
std::string Monkey::Standing() {
  const std::string scene = SceneName();
  if (engine_.held()) return "a video or a hold on " + scene;
  if (scene == "Loading") return "";
  if (engine_.timeScale() <= 0.0f && scene != "GamePlay") return "time scale 0 on " + scene;
  if (scene == "HomePage") {
    GameObject* play = nullptr;
    engine_.ForEachObject([&](GameObject& o) {
      if (!play && o.name == "Play" && o.parent() && o.parent()->name == "Home") play = &o;
    });
    if (Reachable(play)) return "";
    // Named by what lies over the play button, to find it again.
    tov::UiModule& ui = engine_.Module<tov::UiModule>();
    std::optional<tov::Rect> rect = play ? ui.ScreenRect(play) : std::nullopt;
    GameObject* over = rect ? ui.HitTest(rect->center()) : nullptr;
    return "a pop-up over the home page (" + (over ? over->HierarchyPath() : std::string("nothing")) + " at the play button)";
  }
  if (scene != "GamePlay") return "scene " + scene;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return "no level controller";
  if (Reachable(gm->wonPage.levelCompletePage.get()) || Reachable(gm->lostPage.levelFailPage.get())) return "";
  if (gm->levelCompleteFg != 0) return "a level over, no result page reachable";
  if (engine_.timeScale() <= 0.0f) return "a level at time scale 0";
  std::optional<Vec2> toy = ToyPoint();
  tov::UiModule& ui = engine_.Module<tov::UiModule>();
  if (toy && !ui.HitTest(*toy)) return "";
  return toy ? "a level under a pop-up" : "a level with no toy to take";
}

void Monkey::Tap(Vec2 at, const std::string& what) {
  Note("tap " + what);
  tov::Input& input = host_.input();
  input.InjectDown(at.x, at.y);
  // The frame between press and release lets the game see the finger down before it goes up.
  Frames(1);
  input.InjectUp(at.x, at.y);
  Frames(1);
}

void Monkey::TapButton() {
  std::vector<Seen> seen = VisibleButtons();
  if (seen.empty()) return TapAnywhere();
  const Seen& s = seen[static_cast<size_t>(Range(0, static_cast<int>(seen.size())))];
  const Vec2 at = s.at;
  const std::string name = s.name;
  Tap(at, name);
  // Now and then a second tap on the same spot, as a hasty finger does.
  if (Unit() < 0.3f) {
    // Tap has already run one frame after the release, so the second press follows 1, 5 or 29
    // frames after it. The point is reused without looking again, so it may hit whatever has
    // replaced the button.
    const int gap = std::vector<int>{0, 4, 28}[static_cast<size_t>(Range(0, 3))];
    Frames(gap);
    Tap(at, name + " again after " + std::to_string(gap + 1) + " frames");
  }
  Frames(Range(1, 30));
}

void Monkey::TapAnywhere() {
  Vec2 at{Unit() * static_cast<float>(tov::Screen::width()), Unit() * static_cast<float>(tov::Screen::height())};
  Tap(at, "at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
  Frames(Range(1, 20));
}

void Monkey::Drag() {
  std::optional<Vec2> from = ToyPoint();
  if (!from) return TapAnywhere();
  Vec2 to{Unit() * static_cast<float>(tov::Screen::width()), Unit() * static_cast<float>(tov::Screen::height())};
  const bool toTray = OnReleaseObject::instance && Unit() < 0.7f;
  if (toTray) {
    tov::Vec3 zone = OnReleaseObject::instance->gameObject()->position();
    // Aims at the tray object's position at the box's hold height; the point then strays by up to
    // 30 pixels across and 20 up or down.
    tov::Vec3 p = tov::Camera::main()->WorldToScreenPoint({zone.x, scenes::box::kHoldHeight, zone.z});
    to = {p.x + (Unit() - 0.5f) * 60.0f, p.y + (Unit() - 0.5f) * 40.0f};
  }
  Note(std::string("drag a toy ") + (toTray ? "to the tray" : "anywhere"));
  tov::Input& input = host_.input();
  input.InjectDown(from->x, from->y);
  Frames(1);
  // From 3 to 23 frames, as Range leaves out its upper bound. The last move has t = 1 and so ends
  // on the target.
  const int frames = Range(3, 24);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    input.InjectMove(from->x + (to.x - from->x) * t, from->y + (to.y - from->y) * t);
    Frames(1);
  }
  input.InjectUp(to.x, to.y);
  Frames(Range(1, 40));
}

void Monkey::PressEscape() {
  Note("Escape");
  host_.input().InjectKeyDown(tov::Key::Escape);
  Frames(Range(1, 30));
}

void Monkey::Background() {
  Note("to the background and back");
  engine_.SetHeld(tov::Engine::kBackgroundHold, true);
  Frames(Range(1, 90));
  engine_.SetHeld(tov::Engine::kBackgroundHold, false);
  Frames(Range(1, 10));
}

void Monkey::LetTheBotPlay() {
  if (SceneName() != "GamePlay" || !GameManager::instance) return TapButton();
  const bool boosters = Unit() < 0.5f;
  Note(std::string("the bot plays") + (boosters ? " with boosters" : ""));
  AutoplayBot bot(engine_, {.clickNextAfterWin = Unit() < 0.5f, .retryAfterLoss = Unit() < 0.5f, .useBoosters = boosters});
  const int frames = tov::HeadlessHost::FramesFor(Unit() * 25.0f + 2.0f, host_.frameTime());
  // The bot stops early when the scene changes or the engine is held, so the time drawn, 2 to 27
  // s, is an upper limit.
  for (int i = 0; i < frames && SceneName() == "GamePlay" && !engine_.held(); ++i) {
    bot.Observe();
    bot.BeforeFrame();
    Frames(1);
    // Checking each 30 frames places a break close to where it happened instead of at the end of
    // the whole stretch.
    if (i % 30 == 29) Check();
  }
  // The bot may be cut off in the middle of a drag, and the next action should start with the
  // finger up.
  bot.ReleasePointer();
  Frames(1);
}

void Monkey::Wait() {
  const int frames = Range(1, 180);
  Note("wait " + std::to_string(frames) + " frames");
  Frames(frames);
}

// Tries to get from wherever the game is to a state that Standing accepts. Each round waits,
// presses Escape or taps, then lets 24 frames pass, checks and looks again. Running out of time is
// itself a break, and the game is then started again from the home page.
void Monkey::Rescue() {
  ++report_.rescues;
  const double until = played_ + kRescueSeconds;
  int tries = 0;
  std::string standing = Standing();
  while (!standing.empty() && played_ < until) {
    if (engine_.held() && Unit() < 0.7f) {
      Frames(12);  // a video plays to its end by itself
    } else if (tries % 3 == 0) {
      PressEscape();
    } else {
      // Ways out first, then anything the screen offers.
      std::vector<Seen> seen = VisibleButtons();
      // A way out starts no new spin or video: those are more of the same, not a way on.
      std::erase_if(seen, [](const Seen& s) {
        return s.name == "SpinButton" || s.name == "WatchButton" || s.name == "VideoButton" || s.name == "MultiplierButton";
      });
      const Seen* pick = nullptr;
      // The names stand in order of preference, and a match is passed over one time in five so
      // that a button leading nowhere does not hold up the rescue. With one CloseButton and one
      // HomeButton showing, the first is taken 80% of the time, the second 16%, and 4% fall
      // through to a draw among the buttons left.
      for (const char* way : {"CloseButton", "ResumeButton", "NextButton", "RetryButton", "GiveUpButton", "LaterButton",
                              "OkButton", "ClaimButton", "StopButton", "HomeButton", "PlayButton", "Play"}) {
        for (const Seen& s : seen)
          if (!pick && s.name == way && Unit() < 0.8f) pick = &s;
      }
      if (!pick && !seen.empty()) pick = &seen[static_cast<size_t>(Range(0, static_cast<int>(seen.size())))];
      if (pick) Tap(pick->at, pick->name + " (rescue)");
      else Frames(6);
    }
    ++tries;
    Frames(24);
    Check();
    standing = Standing();
  }
  if (!standing.empty()) {
    Break("no way on within " + std::to_string(static_cast<int>(kRescueSeconds)) + " s: " + standing);
    // As a player would: close the game and start again.
    engine_.SetHeld(tov::Engine::kBackgroundHold, false);
    engine_.LoadSceneNow("HomePage");
    engine_.SetTimeScale(1.0f);
    Frames(2);
    watch_.Rebase();
  }
}

void Monkey::Step() {
  ++report_.steps;
  // One roll picks the action by ranges: in a level 40% button, 8% anywhere, 14% drag, 8% Escape,
  // 3% background, 13% bot and 14% wait. Elsewhere the drag share goes to buttons and the bot
  // share to waiting, making them 54% and 27%.
  const float roll = Unit();
  const bool inLevel = SceneName() == "GamePlay";
  if (roll < 0.40f) TapButton();
  else if (roll < 0.48f) TapAnywhere();
  else if (roll < 0.62f) inLevel ? Drag() : TapButton();
  else if (roll < 0.70f) PressEscape();
  else if (roll < 0.73f) Background();
  else if (roll < 0.86f) inLevel ? LetTheBotPlay() : Wait();
  else Wait();
  Check();
  if (report_.steps % kRescueEvery == 0 || Unit() < 0.02f) Rescue();
}

MonkeyReport Monkey::Run() {
  if (!engine_.activeScene()) {
    engine_.LoadSceneNow("Loading");
    watch_.Rebase();
  }
  while (played_ < options_.seconds && static_cast<int>(report_.breaks.size()) < options_.maxBreaks) {
    const size_t before = report_.breaks.size();
    Step();
    if (report_.breaks.size() != before) {
      // One fault is told once: the store as it is now is the start of what follows, and
      // the game is led (or, stuck, started again) to where play goes on.
      watch_.Rebase();
      Rescue();
      watch_.Rebase();
    }
  }
  // Lifts a finger that might still be down, then checks a last time so that the closing frames
  // are covered too.
  host_.input().InjectUp();
  Frames(1);
  Check();
  report_.seconds = played_;
  report_.videos = watch_.videosWatched();
  report_.ledgerLines = watch_.ledgerLines();
  return report_;
}

}  // namespace

MonkeyReport RunMonkey(tov::HeadlessHost& host, const MonkeyOptions& options) { return Monkey(host, options).Run(); }

std::vector<MonkeyButton> TappableButtons(tov::Engine& engine) {
  std::vector<MonkeyButton> out;
  tov::UiModule& ui = engine.Module<tov::UiModule>();
  // Positions are read below, so pending layout must be applied first.
  ui.SettleLayout();
  const tov::Rect screen{.width = static_cast<float>(tov::Screen::width()), .height = static_cast<float>(tov::Screen::height())};
  engine.ForEachObject([&](GameObject& obj) {
    auto* button = obj.GetComponent<tov::Button>();
    if (!button || !button->IsInteractable() || !obj.activeInHierarchy()) return;
    std::optional<tov::Rect> rect = ui.ScreenRect(&obj);
    if (!rect || rect->width < 2 || rect->height < 2) return;
    Vec2 at = rect->center();
    // A finger taps the screen: a panel slid out of sight keeps its buttons, out of reach.
    if (!screen.Contains(at) || ui.ButtonAt(at) != button) return;
    out.push_back({button, at, obj.name});
  });
  return out;
}
