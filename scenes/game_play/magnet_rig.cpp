#include "scenes/game_play/magnet_rig.h"

#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "assets/meshes/horseshoe_magnet.h"
#include "scenes/game_play/play_box.h"
#include "scenes/shared/play_box_layout.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using tov::Vec3;

constexpr float kMagnetScale = 0.8f;
// The catch clings to the poles' faces, a little below and beyond them, where the camera
// above sees it.
constexpr float kCatchDrop = 0.45f;
constexpr float kCatchBeyond = 0.45f;

// A looping effect: small bursts (`burst`) every `every` seconds, so it reads as a steady
// stream while active.
tov::ParticleSystem* Stream(GameObject* obj, const BurstDef& burst, float every) {
  tov::ParticleSystem* ps = AddBurst(obj, burst);
  ps->looping = true;
  ps->duration = every;
  ps->speedSpread = 0.4f;
  ps->endSizeScale = 0.2f;
  ps->gravityModifier = 0;
  ps->playOnAwake = true;
  return ps;
}

}  // namespace

MagnetPower* BuildMagnet(tov::Scene& s, const GamePlayAssets& a) {
  const float aspect = static_cast<float>(tov::Screen::width()) / static_cast<float>(tov::Screen::height());
  const box::HeapArea area = box::HeapAreaFor(aspect);
  GameObject* magnet = s.CreateObject("Magnet");
  magnet->SetPosition({kMagnetStartX, kMagnetHeight, (area.minZ + area.maxZ) * 0.5f});
  auto* power = magnet->AddComponent<MagnetPower>();
  power->Pick_NO_Obj = a.magnetPairs;

  // Its three own children: the horseshoe (carrying the effects) and the two carry points.
  GameObject* body = s.CreateObject("Horseshoe", magnet);
  body->SetLocalScale(Vec3::One() * kMagnetScale);
  body->AddComponent<tov::MeshRenderer>(a.magnet, a.toy);
  const float tipZ = -meshes::kMagnetReach * kMagnetScale - kCatchBeyond;
  GameObject* twinPoint = s.CreateObject("Place", magnet);
  twinPoint->SetLocalPosition({meshes::kPoleX * kMagnetScale, -kCatchDrop, tipZ});
  GameObject* firstPoint = s.CreateObject("Place1", magnet);
  firstPoint->SetLocalPosition({-meshes::kPoleX * kMagnetScale, -kCatchDrop, tipZ});
  power->place = twinPoint;
  power->place1 = firstPoint;

  // Sparks fan out from between the poles toward the match zone; a golden twinkle
  // surrounds the whole magnet.
  GameObject* sparks = s.CreateObject("Sparks", body);
  sparks->SetLocalPosition({0, 0, -meshes::kMagnetReach});
  sparks->SetLocalEulerAngles({-90, 0, 0});
  Stream(sparks, {.count = 5, .speed = 3.2f, .cone = 35, .life = 0.45f, .size = 0.14f, .color = {0.6f, 0.9f, 1.0f, 1}}, 0.08f);
  sparks->SetActive(false);
  GameObject* twinkle = s.CreateObject("Twinkle", body);
  Stream(twinkle, {.count = 4, .speed = 1.1f, .cone = 180, .life = 0.7f, .size = 0.28f, .color = {1.0f, 0.85f, 0.3f, 1}}, 0.12f);
  twinkle->SetActive(false);
  power->particle = sparks;
  power->particle1 = twinkle;
  return power;
}

}  // namespace scenes
