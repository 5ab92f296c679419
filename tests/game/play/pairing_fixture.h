#pragma once
// A small play box for the picker, the release zone and the match slots: a camera looking
// straight down, a floor, the release zone over the match area, the slots "Left" (slot one)
// and "Right" (slot two) below it, the slot manager with its coin widgets, the sound board,
// and a level of named pairs on layer 9. The level controller is present but switched off:
// it only serves the door animator, the match particles and the coin-rate label.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/effects/audio_manager.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

class PairingTest : public tov::testing::EngineTest {
 protected:
  using GameObject = tov::GameObject;
  using Vec3 = tov::Vec3;
  using Names = std::vector<std::string>;

  static constexpr float kStep = tov::Engine::kFixedStep;
  static constexpr float kPieceSize = 0.6f;
  // Places, chosen so a piece resting in a slot lies outside the release zone.
  static constexpr Vec3 kZone{0.0f, 0.5f, -4.5f};
  static constexpr Vec3 kLeft{-0.7f, 0.6f, -6.3f};
  static constexpr Vec3 kRight{0.7f, 0.6f, -6.3f};

  PairingTest() { tov::Prefs::Uninstall(); }
  ~PairingTest() override { tov::Prefs::Uninstall(); }

  /// Builds and loads the box; `extra` adds to the scene before the build ends.
  void Build(const std::function<void(tov::Scene&)>& extra = {}) {
    LoadScene("Pairing", [&](tov::Scene& s) {
      GameObject* cam = s.CreateObject("Main Camera");
      cam->tag = "MainCamera";
      cam->SetPosition({0, 15, 0});
      cam->SetEulerAngles({90, 0, 0});
      camera = cam->AddComponent<tov::Camera>();

      GameObject* floor = s.CreateObject("Floor");
      floor->SetPosition({0, -0.5f, 0});
      floor->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = {20, 1, 20}});

      BuildBoard(s);
      BuildController(s);
      picker = s.CreateObject("Picker")->AddComponent<ObjectPicker>();
      picker->distance = 15.0f - kPieceSize * 0.5f;  // carried at resting height

      zone = s.CreateObject("ReleaseZone");
      zone->SetPosition(kZone);
      zone->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = {6, 1.4f, 1.6f}, .isTrigger = true});
      release = zone->AddComponent<OnReleaseObject>();

      left = Slot(s, "Left", kLeft);
      right = Slot(s, "Right", kRight);
      BuildManager(s);

      level = s.CreateObject("Level");
      apple1 = Piece(s, "Apple", {-2, 0.3f, 1});
      apple2 = Piece(s, "Apple", {2, 0.3f, 1});
      pear1 = Piece(s, "Pear", {-2, 0.3f, 3});
      pear2 = Piece(s, "Pear", {2, 0.3f, 3});
      if (extra) extra(s);
    });
    RunFrames(1);
    TakeSounds();
  }

  /// A pickable piece of the level: named, tagged, on layer 9, with a collider and a body.
  GameObject* Piece(tov::Scene& s, const std::string& name, Vec3 at) {
    GameObject* o = s.CreateObject(name, level);
    o->tag = "PickAble";
    o->layer = 9;
    o->SetPosition(at);
    o->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = {kPieceSize, kPieceSize, kPieceSize}});
    o->AddComponent<tov::Rigidbody>();
    return o;
  }

  MatchPoint& one() { return *left->GetComponent<MatchPoint>(); }
  MatchPoint& two() { return *right->GetComponent<MatchPoint>(); }
  MatchPointManager& manager() { return *MatchPointManager::instance; }

  /// Puts a piece, as if just let go, at a place and at rest.
  void Drop(GameObject* piece, Vec3 at) {
    piece->SetPosition(at);
    if (auto* body = tov::Rigidbody::Of(piece)) body->SetVelocity(Vec3::Zero());
  }
  /// A spot in the release zone, `dx` along x from its centre, at resting height.
  static Vec3 InZone(float dx) { return {kZone.x + dx, kPieceSize * 0.5f, kZone.z}; }

  /// Runs physics steps (one per frame) until `done` or `maxSteps`; true when done.
  bool StepUntil(const std::function<bool()>& done, int maxSteps = 200) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      RunFrames(1, kStep);
    }
    return done();
  }
  /// Both slots hold their pieces by name.
  bool SlotsHold(const std::string& a, const std::string& b) {
    return one().objectName == a && two().objectName == b;
  }

  // --- pointer ---
  tov::Input& input() { return engine->Module<tov::Input>(); }
  tov::Vec2 ScreenOf(Vec3 world) {
    Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Press(tov::Vec2 at) {
    input().InjectDown(at.x, at.y);
    RunFrames(1);
  }
  void MoveTo(tov::Vec2 at) {
    input().InjectMove(at.x, at.y);
    RunFrames(1);
  }
  void Release() {
    input().InjectUp();
    RunFrames(1);
  }

  // --- what the player hears and feels ---
  /// Sounds played since the last call, by source.
  Names TakeSounds() {
    auto* rec = engine->Module<tov::AudioModule>().recording();
    Names got = rec->PlayedSources();
    rec->ClearRecord();
    return got;
  }
  static int Count(const Names& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  const std::vector<int>& Vibrations() { return engine->Module<tov::DeviceModule>().recording()->vibrations(); }
  const std::vector<std::string>& DoorTriggers() { return doorAnim->firedTriggers(); }

  tov::Camera* camera = nullptr;
  ObjectPicker* picker = nullptr;
  OnReleaseObject* release = nullptr;
  GameObject* zone = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* level = nullptr;
  GameObject* apple1 = nullptr;
  GameObject* apple2 = nullptr;
  GameObject* pear1 = nullptr;
  GameObject* pear2 = nullptr;
  tov::Animator* doorAnim = nullptr;
  tov::ParticleSystem* matchEffect = nullptr;
  tov::Text* rateLabel = nullptr;
  tov::Text* balanceLabel = nullptr;
  tov::Image* bar = nullptr;
  GameObject* coinsBar = nullptr;
  GameObject* canvas = nullptr;

 private:
  // A slot: a trigger with a kinematic body, so it also reports pieces that carry no body.
  GameObject* Slot(tov::Scene& s, const std::string& name, Vec3 at) {
    GameObject* o = s.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = {1, 1, 1}, .isTrigger = true});
    o->AddComponent<tov::Rigidbody>(tov::RigidbodyDef{.isKinematic = true});
    o->AddComponent<MatchPoint>();
    return o;
  }

  void BuildBoard(tov::Scene& s) {
    GameObject* board = s.CreateObject("SoundBoard");
    auto* am = board->AddComponent<AudioManager>();
    auto source = [&](const char* name) { return s.CreateObject(name, board)->AddComponent<tov::AudioSource>(); };
    am->ErrorSound = source("ErrorSound");
    am->matchSound = source("matchSound");
    am->CoinSound = source("CoinSound");
    am->buttonsound = source("buttonsound");
  }

  void BuildController(tov::Scene& s) {
    GameObject* obj = s.CreateObject("GameManager");
    auto* gm = obj->AddComponent<GameManager>();
    gm->SetEnabled(false);
    GameObject* door = s.CreateObject("Doors");
    doorAnim = door->AddComponent<tov::Animator>();
    gm->doorAnim = door;
    GameObject* fx = s.CreateObject("MatchEffect");
    matchEffect = fx->AddComponent<tov::ParticleSystem>();
    matchEffect->playOnAwake = false;
    gm->MatchEffect = fx;
    GameObject* rate = s.CreateObject("CoinRate");
    rateLabel = rate->AddComponent<tov::Text>();
    gm->coint_Text = rate;
  }

  void BuildManager(tov::Scene& s) {
    GameObject* obj = s.CreateObject("MatchPointManager");
    auto* m = obj->AddComponent<MatchPointManager>();
    m->placeOne = left;
    m->placeTwo = right;
    canvas = s.CreateObject("Canvas");
    canvas->AddComponent<tov::Canvas>();
    GameObject* barParent = s.CreateObject("RateBar", canvas);
    barParent->SetPosition({200, 1500, 0});
    GameObject* barObj = s.CreateObject("Fill", barParent);
    bar = barObj->AddComponent<tov::Image>();
    bar->type = tov::Image::Type::Filled;
    m->barImg = barObj;
    coinsBar = s.CreateObject("CoinsBar", canvas);
    coinsBar->SetPosition({600, 1800, 0});
    s.CreateObject("Icon", coinsBar);
    balanceLabel = s.CreateObject("Balance", coinsBar)->AddComponent<tov::Text>();
    m->coinsBar = coinsBar;
    m->canvas = canvas;
    GameObject* coin = s.CreateTemplate("Coin");
    m->mcoinPrefeb = coin;
  }
};
