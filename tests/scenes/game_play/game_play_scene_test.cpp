// The shipped GamePlay scene: its wiring, its buttons, the level templates and heaps, the
// slots and release zone, the door and pointer animations and the theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/content/content.h"
#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/on_release_object.h"
#include "game/play/theme_manager.h"
#include "game/progress/booster_table.h"
#include "platform/input/input.h"
#include "platform/inspect/inspector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "scenes/game_play/level_templates.h"
#include "scenes/shared/play_box_layout.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec3;

class GamePlaySceneTest : public PlaySceneTest {};

// Walks every object in the loaded scene, picks components by type name and reads their fields
// through the inspector, so a field added to one of these types is checked without a change here.
// If code fills the field during play, it belongs in the exception list.
TEST_F(GamePlaySceneTest, EveryReferenceOfTheLevelComponentsIsWired) {
  Load();
  // Set by code during play.
  const std::set<std::string> notFromScene = {"randSelectedObj", "randSelectedObj1", "mPicked", "hit",
                                              "MagnetPower.ObjectParent", "ShopHandler.buttonClickName"};
  const std::set<std::string> types = {"GameManager", "MatchPointManager", "ObjectPicker", "OnReleaseObject",
                                       "ThemeManager", "AudioManager", "LevelFinishTiming", "Authentication",
                                       "MagnetPower", "ShopHandler"};
  // Records which types were met. Without it, a component missing from the scene would have no
  // fields to check and the test would pass.
  std::set<std::string> seen;
  engine().ForEachObject([&](GameObject& obj) {
    for (const auto& c : obj.components()) {
      std::string type(c->TypeName());
      if (!types.count(type)) continue;
      seen.insert(type);
      const tov::InspectJson fields = tov::InspectFields(*c);
      for (const auto& [field, value] : fields.items()) {
        // An exception is either a bare field name, which holds for every type, or "Type.field",
        // which holds for that type alone. `ObjectParent` is excused on MagnetPower but still has
        // to be wired on GameManager.
        if (notFromScene.count(field) || notFromScene.count(type + "." + field)) continue;
        EXPECT_FALSE(value.is_null()) << type << "." << field << " is not wired";
        if (value.is_array()) {
          EXPECT_FALSE(value.empty()) << type << "." << field << " is empty";
        }
      }
    }
  });
  EXPECT_EQ(seen, types);
  const tov::InspectJson gm = tov::InspectFields(*GameManager::instance);
  // The null check above lets an empty string pass, so these sprite fields are compared with "" as
  // well.
  for (const char* sprite : {"timmerBg", "timmerBgFeeze", "rightImg", "plusImg", "planeImg"})
    EXPECT_NE(gm[sprite], "") << sprite;
  EXPECT_EQ(gm["blinkImgs"].size(), 7u);
  EXPECT_EQ(gm["Levels"].size(), 200u);
}

// The button's path in the scene and the method its click must run, written as "Component.Method",
// or as the bare method name when it belongs to GameManager.
struct Binding {
  const char* path;
  const char* method;
};

// Several buttons share a method on purpose: three HomeButtons run `OnClickHome`, and the lose
// pop-up's close button and the last warning's give-up button both run `LevelLoosePopClose`.
const Binding kBindings[] = {
    {"Canvas/InGameUi/TopBar/PauseButton", "OnClickPause"},
    {"Canvas/PausePage/Panel/ResumeButton", "Resume"},
    {"Canvas/PausePage/Panel/RetryButton", "Retry"},
    {"Canvas/PausePage/Panel/HomeButton", "OnClickHome"},
    {"Canvas/LevelCompletePage/Panel/NextButton", "OnClickNext"},
    {"Canvas/LevelCompletePage/Panel/HomeButton", "OnClickHome"},
    {"Canvas/LevelFailPage/Panel/RetryButton", "Retry"},
    {"Canvas/LevelFailPage/Panel/HomeButton", "OnClickHome"},
    {"Canvas/LevelLoosePop/VideoButton", "OnClickExtraTime"},
    {"Canvas/LevelLoosePop/CoinsButton", "Extra_60_SecondsWithCoins"},
    {"Canvas/LevelLoosePop/CloseButton", "LevelLoosePopClose"},
    {"Canvas/LevelLoosePop/WarningSlot/LastWarningPop/GiveUpButton", "LevelLoosePopClose"},
    {"Canvas/RewardVideoPopup/Panel/MultiplierButton", "OnClickEarnedCoins_X2"},
    {"Canvas/RewardVideoPopup/Panel/CloseButton", "CloseRewardVideoPopUp"},
    {"Canvas/InGameUi/MagnetButton", "MagnetPower.UseMagnet"},
    {"Canvas/ShopPanel/ShopBG/ShopPage/Content/WatchButton", "ShopHandler.WatchAd"},
    {"Canvas/ShopPanel/ShopBG/ShopPage/CloseButton", "ShopHandler.CloseShop"},
};

TEST_F(GamePlaySceneTest, ButtonsRunTheirMethodAfterTheClickSound) {
  Load();
  for (const Binding& b : kBindings) {
    GameObject* obj = Find(b.path);
    ASSERT_NE(obj, nullptr);
    auto* button = obj->GetComponent<tov::Button>();
    ASSERT_NE(button, nullptr) << b.path;
    // A method without its component's name is the level controller's.
    std::string method = b.method;
    if (method.find('.') == std::string::npos) method = "GameManager." + method;
    // `rfind` with position 0 is a starts-with test. "ShopHandler.WatchAd" expects the
    // AudioManager sound, while "MagnetPower.UseMagnet" has a component name too but keeps the
    // GameManager sound.
    std::string sound = method.rfind("ShopHandler.", 0) == 0 ? "AudioManager.ButtonSound" : "GameManager.ButtonClickSound";
    std::vector<std::string> want = {sound, method};
    // Compares the whole list, so a listener that is missing, added, doubled or out of order
    // fails.
    EXPECT_EQ(button->onClick.labels(), want) << b.path;
  }
}

// Opens each page the way the controller does and checks that every live button on it is
// on the screen and takes the pointer at its centre (nothing drawn over it).
TEST_F(GamePlaySceneTest, ButtonsAreOnScreenAndUncoveredWhenTheirPageShows) {
  Load();
  GameManager& gm = *GameManager::instance;
  tov::UiModule& ui = engine().Module<tov::UiModule>();
  // `outOfView`: a panel still waiting off the screen, left out.
  auto check = [&](GameObject* root, GameObject* outOfView = nullptr) {
    std::vector<tov::Button*> buttons;
    // Goes through the children depth first. Returning at `outOfView` skips that panel's whole
    // subtree, not just the panel. It is a `std::function` because the lambda has to call itself
    // by name.
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
      if (o == outOfView) return;
      if (auto* b = o->GetComponent<tov::Button>(); b && b->IsInteractable()) buttons.push_back(b);
      for (size_t i = 0; i < o->childCount(); ++i) collect(o->GetChild(i));
    };
    collect(root);
    // With no buttons found, the loop below would check nothing and pass.
    EXPECT_FALSE(buttons.empty()) << root->name;
    for (tov::Button* b : buttons) {
      auto rect = ui.ScreenRect(b->gameObject());
      // A failed ASSERT returns from this lambda only; the test goes on with the next page.
      ASSERT_TRUE(rect.has_value());
      tov::Vec2 c = rect->center();
      EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < 720 && c.y < 1280) << b->gameObject()->HierarchyPath();
      // The button at that point must be this very one, so a neighbour overlapping its centre
      // fails as well as a cover that yields no button.
      EXPECT_EQ(ui.ButtonAt(c), b) << b->gameObject()->HierarchyPath();
    }
  };
  check(gm.wonPage.inGameUi.get());
  // Pages are shown in one of two ways: `byScale` pages grow from scale zero to one, the others
  // are switched active. Each has to be opened, and closed again, in its own way.
  struct Page {
    GameObject* root;
    bool byScale;
  };
  const Page pages[] = {{gm.PausePage.get(), true}, {gm.wonPage.levelCompletePage.get(), false}, {gm.lostPage.levelFailPage.get(), false},
                        {gm.lostPage.levelLoosePop.get(), true}, {gm.multiplier.RewardVideoPopup.get(), true}};
  for (const Page& p : pages) {
    if (p.byScale) p.root->SetLocalScale(Vec3::One());
    else p.root->SetActive(true);
    // The lose pop-up has a separate background object, which is shown along with it so that the
    // check sees whatever it might cover.
    if (p.root == gm.lostPage.levelLoosePop.get()) gm.lostPage.BG->SetActive(true);
    host().Frame();
    // The last warning is left out here, since its button still lies off the screen and would fail
    // the bounds check.
    check(p.root, gm.lostPage.lastWarningPop.get());
    if (p.root == gm.lostPage.levelLoosePop.get()) {
      // The last warning slides into its slot over the pop-up; its button and the close
      // button both stay free.
      gm.lostPage.lastWarningPop->SetLocalPosition(Vec3::Zero());
      host().Frame();
      check(p.root);
      gm.lostPage.BG->SetActive(false);
    }
    // Each page is closed before the next one opens, or it could cover that page's buttons.
    if (p.byScale) p.root->SetLocalScale(Vec3::Zero());
    else p.root->SetActive(false);
  }
  // The shop panel covers everything, also an open page below it.
  ShopHandler& shop = *ShopHandler::instance;
  // The failed page is left open underneath on purpose: the shop's buttons must win the pointer
  // over it.
  gm.lostPage.levelFailPage->SetActive(true);
  shop.shopBG->SetActive(true);
  shop.shopPage->SetLocalScale(Vec3::One());
  host().Frame();
  check(shop.shopPage.get());
}

TEST_F(GamePlaySceneTest, TemplatesSleepUntilTheControllerClonesOne) {
  Load(29);
  host().Frame();  // the first physics step builds the bodies
  // Only the clone's objects carry live bodies; the 30 templates hold about 1300 more.
  EXPECT_EQ(engine().Module<tov::PhysicsWorld>().BodyCount(), 80u);
  GameObject* level = Find("Level");
  // An ASSERT, because the loop below would dereference a null level.
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->childCount(), 80u);
  // The body count and the child count agree at 80, which is 40 kinds placed twice. Each object
  // needs all of these parts.
  for (size_t i = 0; i < level->childCount(); ++i) {
    GameObject* o = level->GetChild(i);
    EXPECT_EQ(o->tag, "PickAble");
    EXPECT_EQ(o->layer, 9);
    EXPECT_NE(tov::Rigidbody::Of(o), nullptr);
    EXPECT_NE(o->GetComponent<tov::ConvexHullCollider>(), nullptr);
    EXPECT_NE(o->GetComponent<tov::MeshRenderer>(), nullptr);
  }
}

TEST_F(GamePlaySceneTest, AtEveryShapeTheBarAndBoostersStayInTheSafeAreaAndOffTheTray) {
  struct Shape {
    const char* what;
    int width, height;
    tov::Insets insets;
  };
  // Insets are in pixels, in the order top, right, bottom, left. The phone's {141, 0, 102, 0}
  // leaves y from 102 to 2532 - 141 = 2391 as the safe area.
  const Shape shapes[] = {
      {"9:16, no insets", 720, 1280, {}},
      {"a phone with a notch and a home bar", 1170, 2532, {141, 0, 102, 0}},
      {"9:20", 720, 1600, {60, 0, 40, 0}},
      {"9:21", 540, 1260, {80, 0, 50, 0}},
      {"a tablet", 1536, 2048, {48, 0, 40, 0}},
  };
  // These four are checked against the safe area alone; the boosters in the next list must also
  // clear the tray and the drag caption.
  const char* const edges[] = {"Canvas/InGameUi/TopBar/PauseButton", "Canvas/InGameUi/TopBar/LevelText",
                               "Canvas/InGameUi/TimerBg", "Canvas/InGameUi/CoinBar"};
  const char* const boosters[] = {"Canvas/InGameUi/HintButton", "Canvas/InGameUi/FreezeButton",
                                  "Canvas/InGameUi/MagnetButton"};
  // Half a pixel of slack on each side absorbs rounding, since element rectangles are floats
  // scaled from canvas units.
  auto inside = [](tov::Rect r, tov::PixelRect area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
           r.y + r.height <= area.y + area.height + 0.5f;
  };
  for (const Shape& shape : shapes) {
    tov::Input& input = engine().Module<tov::Input>();
    // Size and insets are set before the scene loads, so everything built during loading already
    // sees this shape.
    input.SetScreenSize(shape.width, shape.height);
    input.SetSafeInsets(shape.insets);
    Load();
    const tov::PixelRect safe = input.safeArea();
    // The tray: the hole and its ring, as the camera shows them.
    const Vec3 hole = Find("PlayBox/MatchZone/Hole")->position();
    // The hole is measured in the floor plane, so the `y` of its size is the depth along world z.
    // The ring's width is added on each side.
    const float halfX = scenes::box::kHoleSize.x * 0.5f + scenes::box::kRingWidth;
    const float halfZ = scenes::box::kHoleSize.y * 0.5f + scenes::box::kRingWidth;
    // Projects two opposite corners at floor height. Larger x must appear further right and larger
    // z further up, or the rectangle built from them would have a negative size.
    const tov::Vec2 lo = ScreenOf({hole.x - halfX, 0, hole.z - halfZ}), hi = ScreenOf({hole.x + halfX, 0, hole.z + halfZ});
    const tov::Rect tray{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    EXPECT_TRUE(inside(tray, safe)) << shape.what << ": the tray reaches out of the safe area";
    auto& ui = engine().Module<tov::UiModule>();
    for (const char* path : edges) {
      auto r = ui.ScreenRect(Find(path));
      ASSERT_TRUE(r) << path;
      EXPECT_TRUE(inside(*r, safe)) << shape.what << ": " << path << " at " << r->x << "," << r->y << " " << r->width << "x"
                                    << r->height;
    }
    for (const char* path : boosters) {
      auto r = ui.ScreenRect(Find(path));
      ASSERT_TRUE(r) << path;
      EXPECT_TRUE(inside(*r, safe)) << shape.what << ": " << path;
      // Two rectangles are apart when one lies wholly beyond the other on at least one side;
      // touching edges count as apart.
      const bool apart = r->x + r->width <= tray.x || r->x >= tray.x + tray.width || r->y + r->height <= tray.y ||
                         r->y >= tray.y + tray.height;
      EXPECT_TRUE(apart) << shape.what << ": " << path << " covers the tray";
      const float scale = tov::Canvas::ScaleFactorFor({static_cast<float>(shape.width), static_cast<float>(shape.height)});
      // The first level's "Drag a toy into the tray" caption lies clear of every booster.
      auto caption = ui.ScreenRect(Find("Canvas/InGameUi/DragCaption"));
      ASSERT_TRUE(caption);
      EXPECT_TRUE(r->x + r->width <= caption->x || r->x >= caption->x + caption->width || r->y + r->height <= caption->y ||
                  r->y >= caption->y + caption->height)
          << shape.what << ": the drag caption covers " << path;
      // 120 canvas units: 43 CSS pixels on a phone 390 wide.
      EXPECT_GE(r->width, 120.0f * scale - 0.5f) << shape.what << ": " << path << " is too small to tap";
    }
  }
}

// Lays out every shipped level directly from the content, without loading a scene, at two screen
// shapes given as width over height. The second, 9:21, is the narrower and leaves less room at the
// sides.
TEST(HeapLayoutTest, EveryShippedLevelStartsInsideTheBoxWithEachKindTwice) {
  auto c = content::LoadContent(content::DefaultContentDir(), kBoosterNames);
  ASSERT_TRUE(c.Ok()) << c.error;
  for (float aspect : {720.0f / 1280.0f, 9.0f / 21.0f}) {
    const scenes::box::HeapArea area = scenes::box::HeapAreaFor(aspect);
    // Half the width in view at one unit above the floor. The heap's right edge has to end more
    // than 0.4 short of it.
    const float wallInside = scenes::box::HalfView(scenes::box::kCameraPosition.y - 1, aspect).x;
    EXPECT_LT(area.maxX, wallInside - 0.4f);
    for (size_t i = 0; i < c.value.levels.size(); ++i) {
      const content::LevelDef& level = c.value.levels[i];
      auto heap = scenes::LayOutHeap(level, area);
      // Together with the count per kind below, this also demands distinct kinds: three kinds give
      // six objects, two of each, while a kind listed twice would be counted four times.
      ASSERT_EQ(heap.size(), 2 * level.kinds.size()) << "level " << i;
      std::map<std::string, int> count;
      for (const auto& p : heap) {
        ++count[p.kind];
        // The bounds are strict, and the height must exceed 0.5 so that objects start above the
        // floor.
        EXPECT_TRUE(p.position.x > area.minX && p.position.x < area.maxX && p.position.z > area.minZ &&
                    p.position.z < area.maxZ && p.position.y > 0.5f)
            << "level " << i << " " << p.kind;
      }
      for (const auto& [kind, n] : count) EXPECT_EQ(n, 2) << "level " << i << " " << kind;
      // No two objects start inside each other.
      float closest = 1e9f;
      // Compares each pair once by starting `b` after `a`; 80 objects make 3160 pairs.
      for (size_t a = 0; a < heap.size(); ++a)
        for (size_t b = a + 1; b < heap.size(); ++b) closest = std::min(closest, tov::Length(heap[a].position - heap[b].position));
      // This is the distance between centres, not surfaces, so the limit grows with the toy scale.
      EXPECT_GT(closest, 0.8f * scenes::box::kToyScale - 0.2f) << "level " << i;
    }
  }
}

TEST(HeapLayoutTest, TheSeedDecidesTheLayout) {
  // The level stays the same throughout and only its seed changes, so any difference between
  // layouts comes from the seed.
  content::LevelDef level{.pairs = 3, .seed = 11, .kinds = {"Apple", "Duck", "Key"}};
  const auto area = scenes::box::HeapAreaFor(0.5625f);
  auto first = scenes::LayOutHeap(level, area);
  auto again = scenes::LayOutHeap(level, area);
  level.seed = 12;
  auto other = scenes::LayOutHeap(level, area);
  // Compares floats exactly, since equal input must repeat bit for bit. It loops over the length
  // of `a` alone, which holds here because both layouts place the same three kinds twice.
  auto same = [](const auto& a, const auto& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].kind != b[i].kind || !(a[i].position == b[i].position) || !(a[i].euler == b[i].euler)) return false;
    return true;
  };
  EXPECT_TRUE(same(first, again));
  EXPECT_FALSE(same(first, other));
}

// Returns two entries per object, its position at the even index and its Euler angles at the odd
// one. Callers that want positions only must step by two. Without a "Level" object the list is
// empty.
std::vector<Vec3> LevelPoses(tov::Engine& engine) {
  std::vector<Vec3> out;
  std::string error;
  GameObject* level = tov::ResolvePath(engine, "Level", &error);
  for (size_t i = 0; level && i < level->childCount(); ++i) {
    out.push_back(level->GetChild(i)->position());
    out.push_back(level->GetChild(i)->eulerAngles());
  }
  return out;
}

TEST_F(GamePlaySceneTest, TheSameLevelSettlesTheSameWay) {
  Load(12);
  host().RunSeconds(1.5f);
  std::vector<Vec3> first = LevelPoses(engine());
  // The old host is destroyed before the new one is built; assigning the new one directly would
  // have both alive at once. The second run then starts from a fresh engine, with the scenes
  // registered again.
  host_.reset();
  host_ = std::make_unique<tov::HeadlessHost>();
  ASSERT_EQ(scenes::RegisterAll(engine()), "");
  Load(12);
  host().RunSeconds(1.5f);
  // Exact equality over 1.5 s of simulation: the physics must be repeatable, not merely close.
  // Anything that depends on real time or on an unordered visit could break this.
  EXPECT_EQ(LevelPoses(engine()), first);
  // Settled within the box: nothing fell through the floor or out over the walls.
  for (size_t i = 0; i < first.size(); i += 2) {
    // Reads the even entries only, which are the positions.
    EXPECT_GT(first[i].y, 0.0f);
    EXPECT_LT(std::fabs(first[i].x), 4.0f);
  }
}

// Flat kinds (a star, a cookie, a key) come to rest lying on their broad side, showing
// their outline to the camera instead of an edge; the same seed still settles the same
// way (TheSameLevelSettlesTheSameWay).
TEST_F(GamePlaySceneTest, FlatToysSettleShowingTheirOutline) {
  int flat = 0, showing = 0, edge = 0;
  for (int level : {1, 7, 12, 20, 29}) {
    Load(level);
    host().RunSeconds(3.0f);
    GameObject* objects = Find("Level");
    for (size_t i = 0; i < objects->childCount(); ++i) {
      GameObject* toy = objects->GetChild(i);
      // Starts the bounds inside out, so the first point sets both. The points are the collider's
      // own, which makes this a box in the toy's frame, whatever way it has landed.
      Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (Vec3 p : toy->GetComponent<tov::ConvexHullCollider>()->points()) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      const Vec3 size = hi - lo;
      const float sides[] = {size.x, size.y, size.z};
      // The pointer difference gives the index of the shortest side: 0, 1 or 2 for x, y or z.
      const int thin = static_cast<int>(std::min_element(sides, sides + 3) - sides);
      std::vector<float> others;
      for (int a = 0; a < 3; ++a)
        if (a != thin) others.push_back(sides[a]);
      // Flat means that the shortest side is at most half of the next shortest. Sides of 1.0, 0.8
      // and 0.3 count as flat (0.3 against 0.4); with 0.5 instead of 0.3 the toy is skipped.
      if (sides[thin] > 0.5f * std::min(others[0], others[1])) continue;  // not flat
      ++flat;
      Vec3 axis{thin == 0 ? 1.0f : 0.0f, thin == 1 ? 1.0f : 0.0f, thin == 2 ? 1.0f : 0.0f};
      // The height of the turned unit axis is the cosine of its angle to the vertical. The
      // absolute value makes lying on either face count alike.
      const float up = std::fabs(toy->rotation().Rotate(axis).y);
      if (up > 0.866f) ++showing;  // within 30 degrees of lying flat
      // Cosine 0.5 is 60 degrees from the vertical. Toys between 0.5 and 0.866 lean and are
      // counted neither as showing nor as on an edge.
      if (up < 0.5f) ++edge;       // within 30 degrees of standing on an edge
    }
  }
  // Guards the shares below, which would mean little with only a few flat toys.
  ASSERT_GT(flat, 50);
  // A crowded heap leans a few on their neighbours; left to chance, one in nine stood on
  // an edge.
  EXPECT_GE(showing, flat * 4 / 5) << showing << " of " << flat << " flat toys lie flat";
  // Integer division rounds down: for 60 flat toys at least 48 must lie flat and at most 3 may
  // stand on an edge.
  EXPECT_LE(edge, flat / 20) << edge << " of " << flat << " flat toys stand on an edge";
}

// A slot carries a kinematic body, so it reports an object that arrives without one; the
// object resting there lies below the release zone, which never sees it.
TEST_F(GamePlaySceneTest, ASlotHoldsAnObjectThatArrivesWithoutABody) {
  Load();
  host().RunSeconds(1.0f);
  GameObject* obj = Find("Level")->GetChild(0);
  GameObject* left = Find("PlayBox/MatchZone/Left");
  // Taking the body away first sets up the case: contact can now be reported only through the
  // slot's own body.
  ASSERT_TRUE(tov::Rigidbody::RemoveFrom(obj));
  obj->SetPosition(left->position());
  obj->SetEulerAngles(Vec3::Zero());
  host().RunSeconds(0.1f);
  MatchPoint* one = MatchPointManager::instance->SlotOne();
  EXPECT_EQ(one->mpickedObject.get(), obj);
  EXPECT_EQ(one->objectName, obj->name);
  EXPECT_NE(tov::Rigidbody::Of(obj), nullptr) << "the slot gives it a body";
  // The object may be taken by one slot only.
  EXPECT_TRUE(MatchPointManager::instance->SlotTwo()->IsEmpty());
  // Waits a further second, so that the release zone would have had time to pick the object up if
  // it could see it.
  host().RunSeconds(1.0f);
  EXPECT_NE(OnReleaseObject::instance->mPicked.get(), obj);
  EXPECT_EQ(OnReleaseObject::instance->flag, 0);
}

TEST_F(GamePlaySceneTest, DoorAnimOpensTheHoleWithinTheTrayAndClosesIt) {
  Load();
  GameObject* leftDoor = Find("PlayBox/MatchZone/Doors/LeftDoor");
  GameObject* rightDoor = Find("PlayBox/MatchZone/Doors/RightDoor");
  GameObject* slot = Find("PlayBox/MatchZone/Right");
  const Vec3 leftClosed = leftDoor->localPosition(), rightClosed = rightDoor->localPosition();
  // This works because the closed right door starts at the middle line, x = 0, so its centre lies
  // half a door's width from it.
  const float halfWidth = rightClosed.x;  // a closed door spans [0, 2 · halfWidth]
  // The x extent a door covers, in the doors' frame.
  auto span = [&](GameObject* door) {
    // Scaling shrinks the door about its centre. With a half width of 1, a scale of 0.2 and the
    // centre at 1.8, it covers 1.6 to 2.0.
    float half = halfWidth * door->localScale().x;
    return std::pair{door->localPosition().x - half, door->localPosition().x + half};
  };
  GameManager::instance->PlayDoorAnim();
  // Samples the animation while the doors stand open; the further second below lets it run to its
  // end.
  host().RunSeconds(0.3f);
  auto [rightFrom, rightTo] = span(rightDoor);
  auto [leftFrom, leftTo] = span(leftDoor);
  // Only the right slot is read; the left one is taken as its mirror image at -slotX.
  const float slotX = slot->localPosition().x;
  EXPECT_GT(rightFrom, slotX + 0.3f) << "the right slot lies open";
  EXPECT_LT(leftTo, -slotX - 0.3f) << "the left slot lies open";
  // The outer edge must stay where it was when closed, so an opening door has to shrink and shift
  // together. Moving it without shrinking would push it out past the hole.
  EXPECT_NEAR(rightTo, 2 * halfWidth, 1e-3f) << "no wider than the hole";
  EXPECT_NEAR(leftFrom, -2 * halfWidth, 1e-3f);
  host().RunSeconds(1.0f);
  // Exact equality, so the doors may not stop slightly short of their closed place.
  EXPECT_EQ(leftDoor->localPosition(), leftClosed);
  EXPECT_EQ(rightDoor->localPosition(), rightClosed);
  EXPECT_EQ(rightDoor->localScale(), Vec3::One());
}

TEST_F(GamePlaySceneTest, ThePointerSweepsTheWholeBarAndStaysOnIt) {
  Load();
  GameObject* pointer = GameManager::instance->multiplier.pointer.get();
  float low = 1e9f, high = -1e9f;
  std::set<int> segments;
  for (int f = 0; f < 180; ++f) {
    host().Frame();
    low = std::min(low, pointer->localPosition().x);
    high = std::max(high, pointer->localPosition().x);
    // Read after each frame, so the set gathers every segment the pointer was seen on during the
    // 180 frames.
    segments.insert(GameManager::instance->multiplier.pointerStopAt);
  }
  // The tolerance of 10 allows for sampling once a frame, which can miss the exact turning point.
  EXPECT_NEAR(low, -280.0f, 10.0f);
  EXPECT_NEAR(high, 280.0f, 10.0f);
  // Comparing whole sets proves two things: all seven segments are reached, and no index outside 0
  // to 6 turns up.
  EXPECT_EQ(segments, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GamePlaySceneTest, TheThemeDressesTheWholeBox) {
  Load();
  ThemeManager* theme = nullptr;
  engine().ForEachObject([&](GameObject& o) {
    if (auto* t = o.GetComponent<ThemeManager>()) theme = t;
  });
  ASSERT_NE(theme, nullptr);
  // The lists run in parallel: one theme number indexes them all, so each must be as long as this
  // one or some theme would read past an end.
  const size_t n = theme->backgroundMaterilas.size();
  EXPECT_GE(n, 4u);
  for (const auto* list : {&theme->wallMaterials, &theme->ringMaterial, &theme->doorMaterial, &theme->holeMaterial})
    EXPECT_EQ(list->size(), n);
  const size_t t = static_cast<size_t>(theme->themeNum);
  auto material = [&](const char* path) { return Find(path)->GetComponent<tov::MeshRenderer>()->material(); };
  EXPECT_EQ(material("PlayBox/Floor"), theme->backgroundMaterilas[t]);
  // The four walls share a single entry of the theme, as the two doors do below.
  for (const char* wall : {"PlayBox/RightWall", "PlayBox/LeftWall", "PlayBox/TopWall", "PlayBox/BottomWall"})
    EXPECT_EQ(material(wall), theme->wallMaterials[t]) << wall;
  EXPECT_EQ(material("PlayBox/MatchZone/Hole"), theme->holeMaterial[t]);
  EXPECT_EQ(material("PlayBox/MatchZone/Ring"), theme->ringMaterial[t]);
  EXPECT_EQ(material("PlayBox/MatchZone/Doors/LeftDoor"), theme->doorMaterial[t]);
  EXPECT_EQ(material("PlayBox/MatchZone/Doors/RightDoor"), theme->doorMaterial[t]);
}

}  // namespace
