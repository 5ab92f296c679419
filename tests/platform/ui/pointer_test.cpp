// What the pointer hits and when a button clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "ui_test_kit.h"

namespace tov {
namespace {

using testing::Layout;

// Buttons made by MakeButton append their name to `clicks` when they fire, so comparing that list
// shows which handlers ran, how often and in what order. HitName asks the module directly and
// clicks nothing.
class PointerTest : public testing::UiTest {
 protected:
  // The listener keeps the `name` pointer, not a copy, so the text must outlive the button; the
  // string literals passed here do. Panel's image is what the pointer hits.
  GameObject* MakeButton(const char* name, GameObject* parent, const Layout& l) {
    GameObject* obj = Panel(name, parent, l);
    auto* b = obj->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return obj;
  }
  std::string HitName(Vec2 p) {
    GameObject* hit = ui->HitTest(p);
    return hit ? hit->name : "-";
  }
  std::vector<std::string> clicks;
};

// Screen pixels of the centre and of a point 150 px to its left.
constexpr Vec2 kCentre{360, 640};
// 150 px is 225 canvas units at scale 2/3, which is where the click test puts its second button.
constexpr Vec2 kLeft{210, 640};

// Ghost, Hidden and Disabled are all created after the label's text and lie over the probed
// points. They differ in why they must be passed over: no raycast target, inactive object,
// disabled image.
TEST_F(PointerTest, TopMostRaycastTargetIsHit) {
  Panel("Back", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  GameObject* card = Panel("Card", canvas, {.size = {600, 600}});  // pixels 160..560, 440..840
  card->AddComponent<Text>();
  Element("Label", card, {.size = {300, 90}})->AddComponent<Text>()->text = "PLAY";
  Panel("Ghost", card, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
      ->GetComponent<Image>()->raycastTarget = false;
  Panel("Hidden", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})->SetActive(false);
  GameObject* disabled = Panel("Disabled", canvas, {.size = {600, 600}});
  disabled->GetComponent<Image>()->SetEnabled(false);

  struct Probe {
    Vec2 at;
    const char* want;
  };
  // The label is 200 x 60 pixels, 260..460 by 610..670, so (200, 500) misses it and hits the card.
  // The last two probes pin the card's far corner: 559, 839 is inside, 560, 840 is already
  // outside.
  for (Probe p : {Probe{{50, 50}, "Back"}, Probe{{200, 500}, "Card"}, Probe{kCentre, "Label"}, Probe{{559, 839}, "Card"},
                  Probe{{560, 840}, "Back"}})
    EXPECT_EQ(HitName(p.at), p.want) << p.at.x << ", " << p.at.y;
}

// Overlay is created before Late but has the higher sort order, so LeftHalf wins at x = 100. At x
// = 600 Overlay has nothing, and Late beats the first canvas by scene order.
TEST_F(PointerTest, CanvasesStackBySortOrderThenSceneOrder) {
  Panel("Base", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  GameObject* overlay = scene->CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortOrder = 1;
  Panel("LeftHalf", overlay, {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {0, 0}});
  GameObject* late = scene->CreateObject("Late");
  late->AddComponent<Canvas>();
  Panel("Cover", late, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

  EXPECT_EQ(HitName({100, 640}), "LeftHalf");
  EXPECT_EQ(HitName({600, 640}), "Cover");
  // Disabling the canvas component takes its panels out of the hit test, although Cover itself
  // stays active.
  late->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitName({600, 640}), "Base");
}

// Both points are 141 px from the centre and within the turned bar's bounds, which reach about 156
// px each way. The first lies along the axis, within the half length of 200; the second lies
// across it, far beyond the half thickness of 20.
TEST_F(PointerTest, TurnedElementIsHitOnlyWhereItIsDrawn) {
  GameObject* bar = Panel("Bar", canvas, {.size = {600, 60}});  // 400 x 40 pixels
  bar->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(HitName({460, 740}), "Bar") << "on the bar's axis";
  EXPECT_EQ(HitName({460, 540}), "-") << "inside its bounds, off the bar";
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  GameObject* play = MakeButton("Play", canvas, {.size = {300, 150}});
  // Other spans x 170..250 and Play 260..460, so kLeft and kCentre each lie on one button alone.
  MakeButton("Other", canvas, {.position = {-225, 0}, .size = {120, 120}});
  auto* button = play->GetComponent<Button>();

  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

  clicks.clear();
  Press(kCentre);
  Release({50, 50});  // slid off
  Press({50, 50});
  Release(kCentre);  // slid on
  Press(kLeft);
  Release(kCentre);  // from another button
  EXPECT_TRUE(clicks.empty());

  button->interactable = false;
  Tap(kCentre);
  Press(kCentre);
  button->interactable = true;
  Release(kCentre);  // the press did nothing, so neither does its release
  EXPECT_TRUE(clicks.empty());

  // The press starts on a live button here, so this shows that `interactable` counts at the
  // release too.
  Press(kCentre);
  button->interactable = false;
  Release(kCentre);
  EXPECT_TRUE(clicks.empty());
  button->interactable = true;

  // A tap quicker than a frame still clicks once.
  engine->Module<Input>().InjectDown(kCentre.x, kCentre.y);
  // Both events are queued before a frame runs, and the click must be neither lost nor doubled.
  engine->Module<Input>().InjectUp(kCentre.x, kCentre.y);
  RunFrames(2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// The caption is the topmost hit at the centre, so the click has to climb to the button on its
// parent. The popup has no button on itself or its canvas, so it swallows the click instead of
// letting it through to Play.
TEST_F(PointerTest, LabelPassesItsClickToTheButtonAndPopupBlocksIt) {
  GameObject* play = MakeButton("Play", canvas, {.size = {300, 150}});
  Element("Caption", play, {.size = {200, 60}})->AddComponent<Text>();
  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

  clicks.clear();
  GameObject* popup = Panel("Popup", canvas, {.size = {800, 800}});
  Tap(kCentre);
  EXPECT_TRUE(clicks.empty());
  popup->SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(PointerTest, NonInteractableButtonInFrontStillBlocksTheOneBehind) {
  MakeButton("Behind", canvas, {.size = {300, 150}});
  // Same size and place as Behind, but a later sibling, so this one is hit.
  MakeButton("Front", canvas, {.size = {300, 150}})->GetComponent<Button>()->interactable = false;
  Tap(kCentre);
  EXPECT_TRUE(clicks.empty());
}

// A listener owned by a component, unlike the plain functions, so that destroying the owner can be
// tested. `log` must be set before the first Hit, which does not check for null.
class Counter : public Component {
  TOV_COMPONENT(Counter)
 public:
  std::vector<std::string>* log = nullptr;
  void Hit() { log->push_back("counter"); }
};

TEST_F(PointerTest, HandlersRunInOrderAndADestroyedOwnerIsSkipped) {
  GameObject* play = MakeButton("Play", canvas, {.size = {300, 150}});
  auto* counter = scene->CreateObject("Controller")->AddComponent<Counter>();
  counter->log = &clicks;
  auto& onClick = play->GetComponent<Button>()->onClick;
  onClick.AddListener(counter, &Counter::Hit, "Hit");
  onClick.AddListener([this] { clicks.push_back("last"); });
  // Plain functions carry a generic label; a component's listener shows its type and the name
  // given to AddListener.
  EXPECT_EQ(onClick.labels(), (std::vector<std::string>{"function", "Counter.Hit", "function"}));

  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "counter", "last"}));

  clicks.clear();
  // The two plain functions are bound to no component, so they must go on running, in their old
  // order.
  Destroy(counter->gameObject());
  RunFrames(1);
  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "last"}));
}

// Glass covers the whole screen in front of the card but is no raycast target, so the press at
// (50, 50) counts as off the interface.
TEST_F(PointerTest, ReportsWhetherThePressLandedOnUi) {
  Panel("Card", canvas, {.size = {300, 300}});
  Panel("Glass", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
      ->GetComponent<Image>()->raycastTarget = false;
  Press(kCentre);
  EXPECT_TRUE(ui->pressOverUi());
  RunFrames(1);
  EXPECT_FALSE(ui->pressOverUi()) << "only in the frame of the press";
  Release(kCentre);
  Press({50, 50});
  EXPECT_FALSE(ui->pressOverUi());
}

}  // namespace
}  // namespace tov
