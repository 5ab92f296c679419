#include "game/play/game_manager.h"

#include <algorithm>
#include <string>

#include "game/effects/audio_manager.h"
#include "game/frontend/level_finish_timing.h"
#include "game/frontend/shop_handler.h"
#include "game/play/boosters/magnet_power.h"
#include "game/progress/game_data.h"
#include "game/progress/stored_sum.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

using tov::Ease;
using tov::Vec3;

tov::Ref<GameManager> GameManager::instance;

namespace {

constexpr float kPauseTweenSeconds = 0.5f;
// Progress-bar fill gained per level passed.
constexpr float kPercentagePerLevel = 0.024f;

}  // namespace

// --- creation, start, frame step ---

void GameManager::Awake() {
  instance = this;
  relaxed.Awake();
  extraTime.Awake(*this);

  int i = CheckedLevelIndex();
  if (i < 0) return;  // nothing to build: the countdown starts at 0 and the level is lost
  countdown.Awake(i);
  const tov::GameObject* level = Levels[static_cast<size_t>(i)].get();
  tov::GameObject* clone = tov::Instantiate(level, level->position(), tov::Quat::Identity());
  ObjectParent = clone;
  matchObjects = clone;
}

// Returns an index that has both a template and a time, or -1 when none can be used. The shorter
// list sets the limit: with 40 templates and 38 times, indices 0 to 37 are playable and a stored
// 38 falls back to 0. One dead template within that range rejects the whole set.
int GameManager::CheckedLevelIndex() {
  size_t tableSize = LevelFinishTiming::instance ? LevelFinishTiming::instance->LevelFinishTime.size() : 0;
  size_t playable = std::min(Levels.size(), tableSize);
  bool templatesLive = std::all_of(Levels.begin(), Levels.begin() + static_cast<std::ptrdiff_t>(playable),
                                   [](const tov::Ref<tov::GameObject>& t) { return static_cast<bool>(t); });
  if (playable == 0 || !templatesLive) {
    tov::Log::Write("GameManager: no level to build (" + std::to_string(Levels.size()) + " templates, " +
                    std::to_string(tableSize) + " time table entries)");
    return -1;
  }
  int stored = GameData::GetLevel();
  // The sign is tested before the cast, since a negative index turned into size_t would become a
  // huge number.
  if (stored >= 0 && static_cast<size_t>(stored) < playable) return stored;
  tov::Log::Write("GameManager: stored level index " + std::to_string(stored) + " is outside the " +
                  std::to_string(playable) + " playable levels; starting again from index 0");
  // The reset is stored too, so the level label and LevelName, which read the store, agree with
  // the level that gets built.
  GameData::SetLevel(0);
  return 0;
}

void GameManager::Start() {
  hint.Start(*this);
  freeze.Start(*this);
  level_num_ingame->text = "LEVEL " + std::to_string(ShownLevelNumber(GameData::GetLevel()));
  coins_Ingame->text = std::to_string(GameData::GetCoins());
  countdown.Start();
  relaxed.Start(*this);
}

void GameManager::OnDestroy() { tov::Device::KeepScreenOn(false); }

void GameManager::UpdateHindAndFreez() {
  hint.ShowCount(*this);
  freeze.ShowCount(*this);
  // The magnet's badge too: a video can grant a magnet while the level runs.
  if (MagnetPower::instance) MagnetPower::instance->UpdateMagnetCount();
}

void GameManager::Update() {
  // The win test comes first: a board emptied in the frame the time runs out is won.
  if (matchObjects && matchObjects->childCount() == 0 && levelCompleteFg == 0) {
    countdown.timerIsRunning = false;
    levelCompleteFg = 1;
    LevelComplete();
  }
  countdown.Update(*this);
  multiplier.Update();
  // The screen stays awake while the level is played, not on its pause page or wonPage.
  tov::Device::KeepScreenOn(levelCompleteFg == 0 && tov::Time::timeScale() > 0);
}

// --- pause, leaving the level ---

void GameManager::OnClickPause() {
  // The shop holds the level already; a pause taken while it grows would stop its tweens
  // with the clock and leave it over the pause page, its X unable to close it.
  if (ShopHandler::instance && ShopHandler::instance->IsOpen()) return;
  // Held from the press: the clock cannot run out, nor a booster open the shop, under the
  // page while it opens.
  pausing = true;
  tov::Tween::ScaleTo(PausePage.get(), Vec3::One(),
                      {.duration = kPauseTweenSeconds, .ease = Ease::OutCubic, .onComplete = tov::Call(this, &GameManager::Pause)});
}

void GameManager::Pause() { tov::Time::SetTimeScale(0); }

void GameManager::Resume() {
  pausing = false;
  tov::Time::SetTimeScale(1);
  tov::Tween::ScaleTo(PausePage.get(), Vec3::Zero(), {.duration = kPauseTweenSeconds, .ease = Ease::OutCubic});
}

void GameManager::OnClickHome() {
  StopPausing();
  tov::Time::SetTimeScale(1);
  tov::SceneManager::LoadScene("HomePage");
}

void GameManager::Retry() {
  StopPausing();
  tov::Time::SetTimeScale(1);
  tov::SceneManager::LoadScene(tov::SceneManager::ActiveSceneName());
}

void GameManager::StopPausing() {
  // A pause page still opening would set the time scale to 0 when it has opened, later in
  // this very frame, and the next scene would start standing still.
  if (PausePage) tov::Tween::Cancel(PausePage.get());
  pausing = false;
}

void GameManager::OnClickNext() {
  // The win already stored the next level (RecordLevelPassed): this plays it.
  tov::SceneManager::LoadScene(tov::SceneManager::ActiveSceneName());
}

void GameManager::RecordLevelPassed() {
  GameData::SetPercentageLevel(GameData::GetPercentageLevel() + kPercentagePerLevel);
  GameData::SetLevel(StoredSum(GameData::GetLevel(), 1));
  if (GameData::GetLevel() > static_cast<int>(Levels.size()) - 1) GameData::SetLevel(0);
}

void GameManager::PlayDoorAnim() { doorAnim->GetComponent<tov::Animator>()->SetTrigger("DoorAnim"); }

void GameManager::UpdateCoins() {
  level_num_ingame->text = std::to_string(ShownLevelNumber(GameData::GetLevel()));
  coins_Ingame->text = std::to_string(GameData::GetCoins());
}

void GameManager::ButtonClickSound() {
  if (AudioManager::instance) AudioManager::instance->ButtonSound();
}

// Reaches only the direct children of the level clone. Objects a booster has already moved under
// another parent keep the layer they had.
void GameManager::SetLevelObjectsLayer(int layer) {
  if (!matchObjects) return;
  for (size_t c = 0; c < matchObjects->childCount(); ++c) matchObjects->GetChild(c)->layer = layer;
}

bool GameManager::LevelHeld() const { return pausing || (ShopHandler::instance && ShopHandler::instance->IsOpen()); }

std::string GameManager::RunOccasion() const { return "run " + std::to_string(InstanceId()); }

// Reads the store at the moment of the call, so once OnClickNext has advanced the index this names
// the next level.
std::string GameManager::LevelName() const { return "Tovarin " + std::to_string(GameData::GetLevel()); }

// --- inspector and bindings ---

namespace {
// Sprites are published by name, with an empty string for one that is not set.
std::string SpriteName(const std::shared_ptr<tov::Sprite>& s) { return s ? s->name : std::string(); }
}  // namespace

void GameManager::Reflect(tov::Reflector& r) {
  r.Field("Levels", Levels);
  r.Field("ObjectParent", ObjectParent);
  r.Field("matchObjects", matchObjects);
  r.Field("doorAnim", doorAnim);
  r.Field("MatchEffect", MatchEffect);
  r.Field("PausePage", PausePage);
  r.Field("coint_Text", coint_Text);
  r.Field("level_num_ingame", level_num_ingame);
  r.Field("coins_Ingame", coins_Ingame);
  r.Field("magnetBtn", magnetBtn);
  r.Field("rightImg", SpriteName(rightImg));
  r.Field("plusImg", SpriteName(plusImg));
  r.Field("planeImg", SpriteName(planeImg));
  r.Field("levelCompleteFg", levelCompleteFg);
  r.Field("pausing", pausing);

  r.Bind("OnClickPause", this, &GameManager::OnClickPause);
  r.Bind("Pause", this, &GameManager::Pause);
  r.Bind("Resume", this, &GameManager::Resume);
  r.Bind("OnClickHome", this, &GameManager::OnClickHome);
  r.Bind("Retry", this, &GameManager::Retry);
  r.Bind("OnClickNext", this, &GameManager::OnClickNext);
  r.Bind("RecordLevelPassed", this, &GameManager::RecordLevelPassed);
  r.Bind("PlayDoorAnim", this, &GameManager::PlayDoorAnim);
  r.Bind("UpdateCoins", this, &GameManager::UpdateCoins);
  r.Bind("ButtonClickSound", this, &GameManager::ButtonClickSound);

  countdown.Reflect(r, *this);
  wonPage.Reflect(r, *this);
  multiplier.Reflect(r, *this);
  lostPage.Reflect(r, *this);
  extraTime.Reflect(r, *this);
  hint.Reflect(r, *this);
  freeze.Reflect(r, *this);
  relaxed.Reflect(r);
  r.Bind("UpdateHindAndFreez", this, &GameManager::UpdateHindAndFreez);
}
