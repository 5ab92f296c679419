#include "scenes/game_play/game_play_scene.h"

#include <algorithm>

#include "game/effects/audio_manager.h"
#include "game/frontend/level_finish_timing.h"
#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/pickable.h"
#include "game/play/theme_manager.h"
#include "game/services/analytics/analytics_setup.h"
#include "game/services/push/push_notification.h"
#include "platform/input/input.h"
#include "game/services/reminders/reminder_scheduler.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "scenes/game_play/level_templates.h"
#include "scenes/game_play/magnet_rig.h"
#include "scenes/game_play/play_box.h"
#include "scenes/shared/play_box_layout.h"
#include "scenes/game_play/play_ui.h"
#include "scenes/shared/ads_manager.h"
#include "scenes/shared/message_popup.h"
#include "scenes/shared/shop_panel.h"
#include "scenes/shared/sound_board.h"

namespace scenes {
namespace {

using tov::GameObject;

// One source per clip, so each sound can be started and set up apart from the others.
void BuildSoundBoard(tov::Scene& s, const GamePlayAssets& a) {
  GameObject* board = s.CreateObject("AudioManager");
  auto* audio = board->AddComponent<AudioManager>();
  const GameSounds& snd = a.sounds;
  audio->ErrorSound = AddAudioSource(s, board, "ErrorSound", snd.error, 0.7f);
  audio->matchSound = AddAudioSource(s, board, "matchSound", snd.match);
  audio->mLelComtParticleSound = AddAudioSource(s, board, "mLelComtParticleSound", snd.burst, 0.8f);
  audio->levelCompleteSound = AddAudioSource(s, board, "levelCompleteSound", snd.complete);
  audio->takSound = AddAudioSource(s, board, "takSound", snd.tak);
  // The music loops from the moment the scene starts, while the stored sound setting is on.
  audio->bgMusic = AddAudioSource(s, board, "bgMusic", snd.music, 0.35f);
  audio->bgMusic->loop = true;
  audio->bgMusic->playOnAwake = true;
  audio->CoinSound = AddAudioSource(s, board, "CoinSound", snd.coin, 0.8f);
  audio->buttonsound = AddAudioSource(s, board, "buttonsound", snd.button);
}

void BuildTheme(tov::Scene& s, const GamePlayAssets& a, const PlayBox& box) {
  auto* theme = s.CreateObject("ThemeManager")->AddComponent<ThemeManager>();
  theme->mBackground = box.floor;
  theme->rightWall = box.rightWall;
  theme->leftWall = box.leftWall;
  theme->topWall = box.topWall;
  theme->bottomWall = box.bottomWall;
  theme->doorRing = box.ring;
  theme->rightDoor = box.rightDoor;
  theme->leftDoor = box.leftDoor;
  theme->holeObj = box.hole;
  for (const ThemeMaterials& t : a.themes) {
    theme->backgroundMaterilas.push_back(t.background);
    theme->wallMaterials.push_back(t.wall);
    theme->ringMaterial.push_back(t.ring);
    theme->doorMaterial.push_back(t.door);
    theme->holeMaterial.push_back(t.hole);
  }
  for (const content::LevelDef& level : a.levels) {
    auto named = std::find(a.themeNames.begin(), a.themeNames.end(), level.theme);
    theme->levelThemes.push_back(level.theme.empty() || named == a.themeNames.end() ? -1
                                                                                    : static_cast<int>(named - a.themeNames.begin()));
  }
}

void BuildPicker(tov::Scene& s, const PlayBox& box) {
  auto* picker = s.CreateObject("ObjectPicker")->AddComponent<ObjectPicker>();
  picker->rightObj = box.rightWall;
  picker->leftObj = box.leftWall;
  picker->upObj = box.topWall;
  picker->downObj = box.bottomWall;
  picker->matchPoint = box.matchZone;
  // A bit mask, not a layer number: layer 8, for example, would give 256. Assigning the number
  // itself would select different layers.
  picker->IgnoreMe = 1u << kPickableLayer;
  picker->distance = box::kHoldDistance;
}

}  // namespace

void BuildGamePlay(tov::Scene& s, const GamePlayAssets& a) {
  // The level controller reads the table when it is created, so the table comes first.
  auto* timing = s.CreateObject("LevelFinishTiming")->AddComponent<LevelFinishTiming>();
  timing->LevelFinishTime = a.timeTable;
  auto* gm = s.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->countdown.timerIsRunning = true;

  // The box and the heap are laid out for the screen's shape once per level: a window
  // turned or resized meanwhile shows them scaled, and the next level takes its shape.
  tov::Input::Current().KeepScreenShape();
  PlayBox box = BuildPlayBox(s, a);
  const float aspect = static_cast<float>(tov::Screen::width()) / static_cast<float>(tov::Screen::height());
  const box::HeapArea area = box::HeapAreaFor(aspect);
  for (const content::LevelDef& level : a.levels) gm->Levels.push_back(BuildLevelTemplate(s, level, a, area));
  gm->doorAnim = box.doors;
  gm->MatchEffect = box.matchEffect;
  gm->wonPage.levelCompleteEffect = box.celebration;
  gm->extraTime.extraTimeParticele = box.extraTimeEffect;
  gm->hint.place = box.place;
  gm->hint.place1 = box.place1;

  BuildPicker(s, box);
  auto* matches = s.CreateObject("MatchPointManager")->AddComponent<MatchPointManager>();
  matches->placeOne = box.slotLeft;
  matches->placeTwo = box.slotRight;
  BuildTheme(s, a, box);
  BuildSoundBoard(s, a);
  s.CreateObject("Authentication")->AddComponent<Authentication>();
  s.CreateObject("PushNotification")->AddComponent<PushNotification>();
  s.CreateObject("ReminderScheduler")->AddComponent<ReminderScheduler>();

  MagnetPower* magnet = BuildMagnet(s, a);
  GameObject* canvas = BuildInLevelUi(s, a, *gm, *matches, *magnet);
  BuildDragTutorial(s, canvas, a, box.tray);
  // Escape closes the top-most pop-up that offers closing; with none, it pauses a level in play.
  auto* backKey = s.CreateObject("BackKey")->AddComponent<tov::BackKey>();
  backKey->otherwise = [controller = tov::Ref<GameManager>(gm)] {
    if (controller) controller->backKey.Act(*controller);
  };
  BuildResultPages(s, canvas, a, *gm, *backKey);
  // Over everything else: the boosters and the coin continue open it from any page.
  PlaceShopPanel(s, canvas, *backKey);
  // On a canvas of its own, above the pages: where a click on a reminder is told.
  PlaceMessagePopup(s, *backKey);
  PlaceAdsManager(s, a.ads);
}

}  // namespace scenes
