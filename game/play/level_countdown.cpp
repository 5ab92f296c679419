#include "game/play/level_countdown.h"

#include <cmath>
#include <cstdio>

#include "game/effects/audio_manager.h"
#include "game/frontend/level_finish_timing.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/pickable.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace {

// Whether the board's last pair is on its way out through the tray: nothing else left on
// the board, and the pair going down the hole, its removal due, or the twin of slot one's
// toy promised slot two or lying in it.
bool LastPairUnderWay(const GameManager& gm) {
  const MatchPointManager* slots = MatchPointManager::instance.get();
  if (!gm.matchObjects || !slots) return false;
  size_t rest = 0;
  for (size_t i = 0; i < gm.matchObjects->childCount(); ++i) {
    const tov::GameObject* toy = gm.matchObjects->GetChild(i);
    if (slots->GoingDown(toy)) continue;
    if (!InPlay(toy) || ++rest > 2) return false;
  }
  if (rest == 0) return gm.matchObjects->childCount() > 0;
  const MatchPoint* two = slots->SlotTwo();
  return slots->matchFg == 1 || (two && two->placeReserved);
}

}  // namespace

void LevelCountdown::Awake(int levelIndex) {
  timeRemaining = static_cast<float>(LevelFinishTiming::instance->LevelFinishTime[static_cast<size_t>(levelIndex)]);
}

void LevelCountdown::Start() {
  if (timeText) calmColor_ = timeText->color;
  // The clock shows whole seconds left plus one, so a full 90 s would read 01:31 for no
  // time at all; show it as its first second will (01:30). A level with no time shows the
  // scene's text until the frame step ends it.
  if (timeRemaining > 0) DisplayTime(std::nextafter(timeRemaining, 0.0f));
}

void LevelCountdown::Update(GameManager& gm) {
  if (!timerIsRunning || gm.LevelHeld()) {
    ShowUrgency(false);
    return;
  }
  if (timeRemaining > 0) {
    lastPairWait_ = 0.0f;
    timeRemaining -= tov::Time::deltaTime();
    DisplayTime(timeRemaining);
    ShowUrgency(true);
    return;
  }
  // The last pair let go over the tray with time on the clock wins: the time is up once it
  // has gone down (the win test comes first), or once it has had the time that takes.
  lastPairWait_ += tov::Time::deltaTime();
  if (lastPairWait_ <= kLastPairGrace && LastPairUnderWay(gm)) return;
  TimeUp(gm);
}

void LevelCountdown::ShowUrgency(bool running) {
  if (!timeText) return;
  tov::GameObject* clock = timeText->gameObject();
  const bool urgent = timeRemaining > 0 && timeRemaining <= kUrgentSeconds;
  timeText->color = urgent ? kUrgentColor : calmColor_;
  // The second the clock shows (see DisplayTime), and how much of it is still to run.
  const int second = static_cast<int>(std::floor(timeRemaining)) + 1;
  const float left = timeRemaining - std::floor(timeRemaining);
  const float swell = urgent && running ? kPulse * left * left * left : 0.0f;
  const tov::Vec3 scale = tov::Vec3::One() * (1.0f + swell);
  if (!(clock->localScale() == scale)) clock->SetLocalScale(scale);
  if (urgent && running && second != shownSecond_ && shownSecond_ >= 0 && AudioManager::instance)
    AudioManager::instance->PlayTakSound();
  shownSecond_ = second;
}

void LevelCountdown::TimeUp(GameManager& gm) {
  ++timeOuts;
  gm.LevelLoosePop();
  timeRemaining = 0;
  gm.levelCompleteFg = 1;
  timerIsRunning = false;
}

void LevelCountdown::DisplayTime(float timeToDisplay) {
  float t = timeToDisplay + 1;
  // Past -1 s the sums below would turn negative; a spent clock reads 00:00.
  if (t < 0) t = 0;
  float minutes = std::floor(t / 60);
  float seconds = std::floor(std::fmod(t, 60.0f));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
  timeText->text = buffer;
}

void LevelCountdown::Give(float seconds, const GameManager& gm) {
  // A relaxed level has no clock to add to, nor to start.
  if (gm.relaxed.relaxedLevel) return;
  // A level won while the seconds were on their way keeps its countdown stopped.
  if (gm.levelCompleteFg == 0) timerIsRunning = true;
  timeRemaining += seconds;
}

void LevelCountdown::Reflect(tov::Reflector& r, GameManager& gm) {
  r.Field("timeText", timeText);
  r.Field("timmerBg_Obj", timmerBg_Obj);
  r.Field("timerIsRunning", timerIsRunning);
  r.Field("timeRemaining", timeRemaining);
  r.Bind("DisplayTime", &gm, &GameManager::DisplayTime);
}
