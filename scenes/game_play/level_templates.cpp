#include "scenes/game_play/level_templates.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/play/pickable.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace scenes {
namespace {

// A cell holds one object of the largest kind (0.75 across before the toy scale) in any
// orientation.
constexpr float kCell = 0.8f * box::kToyScale;
constexpr float kFirstLayerY = 0.45f * box::kToyScale;
constexpr float kLayerStep = 0.8f * box::kToyScale;
constexpr float kJitter = 0.08f;
constexpr float kTilt = 12.0f;  // degrees
// Light toys that stop rolling soon after they land.
constexpr float kObjectMass = 1.0f;
constexpr float kObjectDrag = 0.3f;
constexpr float kObjectAngularDrag = 0.8f;

template <class T>
void Shuffle(std::vector<T>& items, tov::Pcg32& rng) {
  for (size_t i = items.size(); i > 1; --i) {
    size_t j = static_cast<size_t>(rng.Range(0, static_cast<int>(i)));
    std::swap(items[i - 1], items[j]);
  }
}

}  // namespace

std::vector<Placement> LayOutHeap(const content::LevelDef& level, const box::HeapArea& area) {
  tov::Pcg32 rng(level.seed);
  std::vector<std::string> kinds;
  for (const std::string& k : level.kinds) {
    kinds.push_back(k);
    kinds.push_back(k);
  }
  Shuffle(kinds, rng);

  const int cols = std::max(1, static_cast<int>((area.maxX - area.minX) / kCell));
  const int rows = std::max(1, static_cast<int>((area.maxZ - area.minZ) / kCell));
  const float cellX = (area.maxX - area.minX) / static_cast<float>(cols);
  const float cellZ = (area.maxZ - area.minZ) / static_cast<float>(rows);
  const size_t perLayer = static_cast<size_t>(cols * rows);

  std::vector<Placement> out;
  std::vector<size_t> cells(perLayer);
  for (size_t i = 0; i < kinds.size(); ++i) {
    size_t inLayer = i % perLayer;
    // Each layer takes its cells in its own order, so a partly filled top layer is spread
    // over the whole area instead of piling up in one corner.
    if (inLayer == 0) {
      std::iota(cells.begin(), cells.end(), size_t{0});
      Shuffle(cells, rng);
    }
    const int layer = static_cast<int>(i / perLayer);
    const int cell = static_cast<int>(cells[inLayer]);
    const float jx = (rng.Unit() - 0.5f) * 2 * kJitter, jz = (rng.Unit() - 0.5f) * 2 * kJitter;
    tov::Vec3 p{area.minX + cellX * (static_cast<float>(cell % cols) + 0.5f) + jx,
                kFirstLayerY + kLayerStep * static_cast<float>(layer),
                area.minZ + cellZ * (static_cast<float>(cell / cols) + 0.5f) + jz};
    // Any heading, tipped a little off the kind's resting side so a heap does not stack
    // like bricks.
    const float tiltX = (rng.Unit() - 0.5f) * 2 * kTilt, yaw = rng.Unit() * 360.0f, tiltZ = (rng.Unit() - 0.5f) * 2 * kTilt;
    tov::Vec3 e{tiltX, yaw, tiltZ};
    out.push_back({kinds[i], p, e});
  }
  return out;
}

tov::GameObject* BuildLevelTemplate(tov::Scene& scene, const content::LevelDef& level, const GamePlayAssets& assets,
                                    const box::HeapArea& area) {
  tov::GameObject* root = scene.CreateTemplate("Level");
  for (const Placement& p : LayOutHeap(level, area)) {
    auto kind = assets.kinds.find(p.kind);
    if (kind == assets.kinds.end()) {
      tov::Log::Write("GamePlay: level object kind \"" + p.kind + "\" has no mesh; left out");
      continue;
    }
    tov::GameObject* obj = scene.CreateObject(p.kind, root);
    obj->tag = kPickableTag;
    obj->layer = kPickableLayer;
    obj->SetLocalPosition(p.position);
    obj->SetLocalEulerAngles(p.euler);
    obj->SetLocalScale(tov::Vec3::One() * box::kToyScale);
    obj->AddComponent<tov::MeshRenderer>(kind->second.mesh, assets.toy);
    obj->AddComponent<tov::ConvexHullCollider>(tov::ConvexHullColliderDef{.points = kind->second.hull});
    obj->AddComponent<tov::Rigidbody>(tov::RigidbodyDef{.mass = kObjectMass, .drag = kObjectDrag, .angularDrag = kObjectAngularDrag});
  }
  return root;
}

}  // namespace scenes
