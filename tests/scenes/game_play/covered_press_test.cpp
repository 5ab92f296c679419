// A press the interface takes lifts no toy: on the shipped play scene, a toy under a
// button, or under any page or pop-up covering the box, stays where it is; a toy in the
// open is lifted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "game/play/object_picker.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_module.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec2;
using tov::Vec3;

class CoveredPressTest : public PlaySceneTest {
 protected:
  /// Lays `toy` still on the floor under the screen point `at`.
  void Under(GameObject* toy, Vec2 at) {
    tov::Camera* cam = tov::Camera::main();
    const float depth = cam->gameObject()->position().y - 0.3f;
    toy->SetPosition(cam->ScreenToWorldPoint({at.x, at.y, depth}));
    toy->SetEulerAngles(Vec3::Zero());
    tov::Rigidbody::Of(toy)->SetVelocity({});
    tov::Rigidbody::Of(toy)->SetAngularVelocity({});
    host().Frame();
  }
  /// Presses on the toy's screen point; true when the picker took it.
  bool PressLifts(GameObject* toy) {
    Vec3 p = tov::Camera::main()->WorldToScreenPoint(toy->position());
    host().input().InjectDown(p.x, p.y);
    host().Frame();
    const bool lifted = ObjectPicker::instance->pickAble && ObjectPicker::instance->heldObject() == toy;
    host().input().InjectUp();
    host().Frame();
    return lifted;
  }
  Vec2 CentreOf(const char* path) {
    auto rect = engine().Module<tov::UiModule>().ScreenRect(Find(path));
    return rect ? rect->center() : Vec2{};
  }
};

TEST_F(CoveredPressTest, APressOnTheInterfaceLiftsNothingBehindIt) {
  struct Case {
    const char* what;
    std::function<void(GameManager&)> open;  // what covers the box, if anything
    const char* under;                      // the element the toy lies under, if any
    bool lifts;
  };
  const Case cases[] = {
      {"nothing in the way", [](GameManager&) {}, nullptr, true},
      {"the hint button", [](GameManager&) {}, "Canvas/InGameUi/HintButton", false},
      {"the timer, which takes no input", [](GameManager&) {}, "Canvas/InGameUi/TimerBg", true},
      {"the pause page, opening", [&](GameManager& gm) { gm.OnClickPause(); host().RunSeconds(0.25f); }, nullptr, false},
      {"the pause page, paused", [&](GameManager& gm) { gm.OnClickPause(); host().RunSeconds(0.6f); }, nullptr, false},
      {"the pause page, closed again",
       [&](GameManager& gm) {
         gm.OnClickPause();
         host().RunSeconds(0.6f);
         gm.Resume();
         host().RunSeconds(0.6f);
       },
       nullptr, true},
      {"the lose pop-up", [&](GameManager& gm) { gm.LevelLoosePop(); host().RunSeconds(0.6f); }, nullptr, false},
      {"the complete page", [](GameManager& gm) { gm.wonPage.levelCompletePage->SetActive(true); }, nullptr, false},
      {"the failed page", [](GameManager& gm) { gm.lostPage.levelFailPage->SetActive(true); }, nullptr, false},
      {"the bonus pop-up", [&](GameManager& gm) { gm.OpenRewardVideoPopUp(); host().RunSeconds(0.3f); }, nullptr, false},
      {"the shop", [&](GameManager&) { ShopHandler::instance->OpenShopFor(ShopHandler::kHind); host().RunSeconds(0.6f); },
       nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(0);
    host().RunSeconds(1.0f);
    GameObject* toy = Find("Level/Apple");
    // Under an element: its middle; else high on the heap, clear of every pop-up's panel,
    // so only a cover over the whole box can take the press.
    Under(toy, c.under ? CentreOf(c.under) : Vec2{360, 1060});
    c.open(*GameManager::instance);
    EXPECT_EQ(PressLifts(toy), c.lifts);
  }
}

}  // namespace
