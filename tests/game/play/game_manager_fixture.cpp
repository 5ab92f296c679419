/*
 * Builds the GamePlay scene in code and drives it for the level controller tests. LoadPlay
 * registers a builder that reads the fixture's options when it runs, so options are set before the
 * load, and a later reload builds from the same ones. The builder makes the objects first and then
 * hands them to the controller's parts, whose starting state (inactive, zero scale, moved away) is
 * what the tests later see change. LoseNow, EmptyBoard and WinNow bring on an ending by changing
 * the running level's state and stepping frames. Stored progress and static counters outlive a
 * scene, so the constructor resets them for each test.
 */
#include "game_manager_fixture.h"

#include <sstream>

#include "game/frontend/level_finish_timing.h"
#include "game/play/match_point_manager.h"
#include "game/progress/game_data.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

using tov::GameObject;
using tov::Scene;

namespace {

// With no parent the object becomes a root of the scene, which is where Find starts its paths.
GameObject* Obj(Scene& s, const std::string& name, GameObject* parent = nullptr) { return s.CreateObject(name, parent); }

tov::Text* Label(Scene& s, const std::string& name, GameObject* parent) {
  return Obj(s, name, parent)->AddComponent<tov::Text>();
}

// The sprite carries a name and no picture, enough for a test to tell which of two sprites a badge
// shows.
std::shared_ptr<tov::Sprite> NamedSprite(const char* name) { return std::make_shared<tov::Sprite>(tov::Sprite{.name = name}); }

// Object names and nesting are part of the contract here: tests look objects up by path, such as
// "Ui/InGame/HindBadge", so a rename or a new parent breaks them.
void BuildPlay(Scene& s, const GameManagerTest::Options& o) {
  Obj(s, "Timing")->AddComponent<LevelFinishTiming>()->LevelFinishTime = o.times;

  std::vector<tov::Ref<GameObject>> levels;
  for (int t = 0; t < o.templates; ++t) {
    GameObject* level = s.CreateTemplate("Level" + std::to_string(t));
    // The template's index becomes its x position. A built level keeps that position, so a test
    // reads x to learn which template was used: x = 2 means the third.
    level->SetLocalPosition({static_cast<float>(t), 0, 0});
    for (int p = 0; p < o.pairs; ++p) {
      // Two objects of the same name form a pair, so the default of 2 pairs gives a level 4
      // children.
      for (int twin = 0; twin < 2; ++twin) {
        GameObject* piece = s.CreateObject("Kind" + std::to_string(p), level);
        piece->tag = "PickAble";
        // Layer 9 is the state of a piece in play; the tests expect 0 once the level has been
        // given up.
        piece->layer = 9;
      }
    }
    levels.push_back(level);
  }

  // The slot manager shows the balance on the coin bar's second child.
  GameObject* ui = Obj(s, "Ui");
  GameObject* coinsBar = Obj(s, "CoinsBar", ui);
  // The icon has to be created before the balance label, or the label would not be the second
  // child.
  Obj(s, "Icon", coinsBar);
  Label(s, "Balance", coinsBar);
  GameObject* slots = Obj(s, "Slots");
  auto* matches = slots->AddComponent<MatchPointManager>();
  matches->placeOne = Obj(s, "Left", slots);
  matches->placeTwo = Obj(s, "Right", slots);
  matches->coinsBar = coinsBar;

  auto* gm = Obj(s, "GameManager")->AddComponent<GameManager>();
  gm->Levels = levels;
  GameObject* bar = Obj(s, "Bar", ui);
  // A segment's place in blinkImgs is the index that pointerStopAt refers to, 0 to 6 from left to
  // right, so the order of creation matters.
  for (int i = 0; i < 7; ++i) {
    GameObject* segment = Obj(s, "Segment" + std::to_string(i), bar);
    segment->AddComponent<tov::Image>();
    gm->multiplier.blinkImgs.push_back(segment);
  }
  gm->lostPage.BG = Obj(s, "BG", ui);
  gm->lostPage.BG->SetActive(false);
  gm->wonPage.inGameUi = Obj(s, "InGame", ui);
  // These objects are shown and hidden by their active flag, so they start inactive.
  for (auto [field, name] : {std::pair{&gm->wonPage.levelCompletePage, "CompletePage"}, std::pair{&gm->lostPage.levelFailPage, "FailPage"},
                             std::pair{&gm->wonPage.levelCompleteEffect, "Celebration"}, std::pair{&gm->multiplier.ShotEffect, "Shot"},
                             std::pair{&gm->extraTime.extraTimeParticele, "ExtraTimeParticles"}}) {
    *field = Obj(s, name, ui);
    (*field)->SetActive(false);
  }
  // These are shown by scaling instead: they stay active at scale zero, and a test takes scale one
  // as fully open.
  for (auto [field, name] : {std::pair{&gm->lostPage.levelLoosePop, "LosePop"}, std::pair{&gm->PausePage, "PausePage"},
                             std::pair{&gm->multiplier.RewardVideoPopup, "RewardPopup"}, std::pair{&gm->extraTime.ExtraTime_Text, "ExtraTime"}}) {
    *field = Obj(s, name, ui);
    (*field)->SetLocalScale(tov::Vec3::Zero());
  }
  gm->lostPage.lastWarningPop = Obj(s, "LastWarning", gm->lostPage.levelLoosePop.get());
  // The warning waits 2000 units above its place; the first close of the lose pop-up brings it to
  // zero.
  gm->lostPage.lastWarningPop->SetLocalPosition({0, 2000, 0});
  gm->lostPage.videoADBtn = Obj(s, "VideoContinue", gm->lostPage.levelLoosePop.get());
  gm->lostPage.coinsBtn = Obj(s, "CoinsContinue", gm->lostPage.levelLoosePop.get());
  gm->doorAnim = Obj(s, "Doors");
  gm->doorAnim->AddComponent<tov::Animator>();
  gm->MatchEffect = Obj(s, "MatchEffect");
  gm->MatchEffect->AddComponent<tov::ParticleSystem>();
  gm->countdown.timmerBg_Obj = Obj(s, "TimerBg", gm->wonPage.inGameUi.get());
  // An off-centre position lets a test tell an extra-time label that has flown to the timer from
  // one still at the origin.
  gm->countdown.timmerBg_Obj->SetLocalPosition({300, 800, 0});
  gm->coint_Text = Obj(s, "Combo", gm->wonPage.inGameUi.get());
  gm->coint_Text->AddComponent<tov::Text>();
  gm->multiplier.pointer = Obj(s, "Pointer", bar);
  // The animator sits on the bar, not on the pointer. Nothing in this scene moves the pointer, so
  // tests can place it and it stays there.
  gm->multiplier.pointerAnim = bar;
  bar->AddComponent<tov::Animator>();

  GameObject* in = gm->wonPage.inGameUi.get();
  gm->countdown.timeText = Label(s, "Timer", in);
  // Each badge is an image with its count as a child label: the sprite is read from the badge, the
  // number from the child.
  GameObject* hindBadge = Obj(s, "HindBadge", in);
  hindBadge->AddComponent<tov::Image>();
  gm->hint.numberOfHinds_text = Label(s, "Count", hindBadge);
  GameObject* freezeBadge = Obj(s, "FreezeBadge", in);
  freezeBadge->AddComponent<tov::Image>();
  gm->freeze.numberOftimeFreeze_text = Label(s, "Count", freezeBadge);
  gm->level_num_ingame = Label(s, "Level", in);
  gm->coins_Ingame = Label(s, "Coins", in);
  gm->wonPage.earnedCoins = Label(s, "Earned", gm->wonPage.levelCompletePage.get());
  gm->wonPage.levelNum_Text = Label(s, "Level", gm->wonPage.levelCompletePage.get());
  gm->wonPage.levelPercentage_img = Obj(s, "Progress", gm->wonPage.levelCompletePage.get())->AddComponent<tov::Image>();
  gm->lostPage.level_num_LevelFail = Label(s, "Level", gm->lostPage.levelFailPage.get());
  gm->lostPage.levelFailNum_Text = Label(s, "BarLevel", gm->lostPage.levelFailPage.get());
  gm->lostPage.levelFailPercentage_img = Obj(s, "Progress", gm->lostPage.levelFailPage.get())->AddComponent<tov::Image>();
  gm->multiplier.pointerText = Label(s, "PointerText", gm->multiplier.RewardVideoPopup.get());
  gm->multiplier.coinsInto = Label(s, "CoinsInto", gm->multiplier.RewardVideoPopup.get());
  gm->plusImg = NamedSprite("plus");
  gm->planeImg = NamedSprite("plane");
}

}  // namespace

// The win count and the pending reward are static, so without this reset a win in one test would
// bring the multiplier offer forward in another.
GameManagerTest::GameManagerTest() {
  tov::Prefs::Uninstall();
  LevelWonPage::countLevelComplete = 0;
  GameData::RewardType.clear();
}

GameManagerTest::~GameManagerTest() { tov::Prefs::Uninstall(); }

// The home page needs no content; it exists so that leaving the level has a scene to go to.
void GameManagerTest::LoadPlay() {
  engine->RegisterScene("HomePage", [](Scene& s) { s.CreateObject("Home"); });
  LoadScene("GamePlay", [this](Scene& s) { BuildPlay(s, options); });
}

// The first part of the path names a root and each later part a child of the one before. A missing
// object fails the test with the path in the message and gives null, so TextAt and AnimatorAt need
// a path that exists.
GameObject* GameManagerTest::Find(const std::string& path) const {
  std::stringstream parts(path);
  std::string part;
  std::getline(parts, part, '/');
  GameObject* obj = engine->activeScene()->FindRoot(part);
  while (obj && std::getline(parts, part, '/')) obj = obj->FindChild(part);
  EXPECT_NE(obj, nullptr) << path;
  return obj;
}

tov::Text& GameManagerTest::TextAt(const std::string& path) const { return *Find(path)->GetComponent<tov::Text>(); }

tov::Animator& GameManagerTest::AnimatorAt(const std::string& path) const {
  return *Find(path)->GetComponent<tov::Animator>();
}

void GameManagerTest::LoseNow() {
  // The next frame takes its time off as well, so the clock is below zero when the time-up test
  // sees it.
  gm().countdown.timeRemaining = 0;
  RunFrames(1);
}

void GameManagerTest::EmptyBoard() {
  GameObject* level = gm().matchObjects.get();
  // Destroy takes effect at the end of the frame, so the child count and the indices hold still
  // during this loop.
  for (size_t i = 0; i < level->childCount(); ++i) tov::Destroy(level->GetChild(i));
}

// The first frame ends with the objects gone and the second finds the board empty. After a loss
// the same call empties the board without winning.
void GameManagerTest::WinNow() {
  EmptyBoard();
  RunFrames(2);
}

// Draining empties the recording, so a call whose result is ignored discards the events so far.
std::vector<tov::AnalyticsEvent> GameManagerTest::Events() { return engine->Module<tov::AnalyticsModule>().recording()->Drain(); }
