#pragma once
// Dresses the play box in one theme at every level start: background, walls, hole, ring
// and doors each get that theme's material. A level may name its theme (`levelThemes`);
// otherwise one is drawn at random. Nothing is stored.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

class ThemeManager : public tov::Component {
  TOV_COMPONENT(ThemeManager)

 public:
  using Materials = std::vector<std::shared_ptr<tov::Material>>;

  int themeNum = 0;
  tov::Ref<tov::GameObject> mBackground;
  tov::Ref<tov::GameObject> rightWall;
  tov::Ref<tov::GameObject> leftWall;
  tov::Ref<tov::GameObject> topWall;
  tov::Ref<tov::GameObject> bottomWall;
  tov::Ref<tov::GameObject> doorRing;
  tov::Ref<tov::GameObject> rightDoor;
  tov::Ref<tov::GameObject> leftDoor;
  tov::Ref<tov::GameObject> holeObj;
  /// Index-aligned: theme i is entry i of each array. The theme count is the length of
  /// `backgroundMaterilas`.
  Materials backgroundMaterilas;
  Materials wallMaterials;
  Materials ringMaterial;
  Materials doorMaterial;
  Materials holeMaterial;
  /// Per level index: the theme that level is dressed in, or -1 (also for a level past the
  /// end of the list) for one drawn at random.
  std::vector<int> levelThemes;

  void Start() override;
  void Reflect(tov::Reflector& r) override;
};
