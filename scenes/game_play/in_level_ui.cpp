#include <algorithm>
#include <cmath>

#include "assets/sprites/sprites.h"
#include "game/play/drag_tutorial.h"
#include "game/progress/coins_label.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "scenes/shared/play_box_layout.h"
#include "scenes/game_play/play_ui.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

constexpr float kBarHeight = 250;
constexpr float kBoosterSize = 170;

// Where the boosters go: hint and freeze beside the hole on the match area's row, the
// magnet below the hint, where the tray leaves room at its sides; on a narrower phone a
// row of the three below the tray, so none covers it. A home bar lifts them by its height.
struct BoosterPlaces {
  tov::Vec2 hint, freeze, magnet;
  float size;
  bool belowTray = false;
};

BoosterPlaces BoosterPlacesFor(tov::Vec2 screen, float bottomInset) {
  const float scale = tov::Canvas::ScaleFactorFor(screen);
  const tov::Vec2 canvas = screen * (1.0f / scale);
  const float room = box::TrayLeftOnScreen(screen.x / screen.y) * canvas.x;
  if (room >= 150 + kBoosterSize * 0.5f + 5) return {{150, 400}, {-150, 400}, {150, 185}, kBoosterSize};
  // The strip between the safe area's bottom and the tray, in canvas units.
  const float strip = box::TrayBottomOnScreen() * canvas.y - bottomInset / scale;
  const float size = std::clamp(strip - 20, 120.0f, 150.0f);
  const float y = std::max(size * 0.5f, strip * 0.5f);
  return {{150, y}, {-150, y}, {150 + size + 40, y}, size, true};
}

// A round booster button with its icon and the count badge in its top-right corner; the
// count label's nearest image is the badge, whose sprite the controller switches.
struct BoosterButtons {
  tov::Button* use = nullptr;
  tov::Button* add = nullptr;
};

struct BoosterButtonDef {
  const char* name = "";
  tov::Vec2 anchor{};
  tov::Vec2 at{};
  float size = kBoosterSize;
  SpritePtr icon;
  Color color = Color::White();
  /// The badge is a button of its own (the "get more" one); without, a press on it goes to
  /// the booster's button.
  bool addButton = false;
};

BoosterButtons BoosterButton(tov::Scene& s, GameObject* parent, const GamePlayAssets& a, const BoosterButtonDef& def,
                             tov::Ref<tov::Text>& count) {
  BoosterButtons out;
  const float size = def.size;
  const float k = size / kBoosterSize;  // the badge and icon keep their proportions
  out.use = MakeButton(s, def.name, parent, {.anchor = def.anchor, .position = def.at, .size = {size, size}, .safeArea = true},
                       a.sprites.round, def.color);
  AddDecoration(Element(s, "Icon", out.use->gameObject(), {.size = tov::Vec2{110, 110} * k}), def.icon, Color::White());
  GameObject* badge = Element(s, "Badge", out.use->gameObject(),
                              {.anchor = kTopRight, .position = tov::Vec2{-12, -12} * k, .size = tov::Vec2{70, 70} * k});
  if (def.addButton) {
    AddImage(badge, a.sprites.badge, kRed);
    out.add = badge->AddComponent<tov::Button>();
  } else {
    AddDecoration(badge, a.sprites.badge, kRed);
  }
  count = AddLabel(Stretched(s, "Count", badge), "", static_cast<int>(std::lround(40 * k)), Color::White());
  return out;
}

}  // namespace

GameObject* BuildInLevelUi(tov::Scene& s, const GamePlayAssets& a, GameManager& gm, MatchPointManager& matches,
                           MagnetPower& magnet) {
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<tov::Canvas>();
  matches.canvas = canvas;

  GameObject* inGame = Stretched(s, "InGameUi", canvas);
  gm.wonPage.inGameUi = inGame;

  GameObject* bar = Element(s, "TopBar", inGame,
                            {.anchor = kTopLeft, .size = {0, kBarHeight}, .pivot = {0.5f, 1}, .anchorMax = tov::Vec2{1, 1},
                             .safeArea = true});
  AddDecoration(bar, a.sprites.dim, {0.05f, 0.05f, 0.15f, 0.28f});
  tov::Button* pause = MakeButton(s, "PauseButton", bar, {.anchor = {0, 0.5f}, .position = {105, 0}, .size = {130, 130}},
                                  a.sprites.pause, Color::White());
  OnClick(pause, gm, &GameManager::OnClickPause, "OnClickPause");
  gm.level_num_ingame = Label(s, "LevelText", bar, {.anchor = kTop, .position = {0, -50}, .size = {420, 70}}, "LEVEL 1", 50,
                              Color::White());

  // The timer and the extra-time label share a parent centred on the screen: the label
  // pops up in the middle and flies to the timer's local position.
  GameObject* timer =
      Element(s, "TimerBg", inGame, {.anchor = kTop, .position = {0, -150}, .size = {300, 96}, .safeArea = true});
  // Untinted: the normal and the frozen panel carry their own colours. Like every panel of
  // the bar that takes no input, the pointer passes through it to the toys below.
  AddDecoration(timer, a.sprites.timer, Color::White());
  gm.countdown.timmerBg_Obj = timer;
  gm.freeze.timmerBg = a.sprites.timer;
  gm.freeze.timmerBgFeeze = a.sprites.timerFrozen;
  gm.countdown.timeText = AddLabel(Stretched(s, "TimeText", timer), "00:00", 60, Color::White());
  // In the clock's place in a relaxed level: the calm icon and the mode's name.
  GameObject* calm = Stretched(s, "Relaxed", timer);
  AddDecoration(Element(s, "CalmIcon", calm, {.anchor = {0, 0.5f}, .position = {52, 0}, .size = {84, 84}}), a.sprites.calm,
                Color::White());
  Label(s, "Text", calm, {.position = {46, 0}, .size = {200, 70}}, "RELAXED", 38, Color::White());
  calm->SetActive(false);
  gm.relaxed.calmIcon = calm;
  GameObject* extra = Element(s, "ExtraTimeText", inGame, {.size = {420, 160}});
  // Outlined: gold alone is lost on the light themes' floors.
  tov::Text* extraLabel = AddLabel(extra, "+60 s", 110, kGold);
  extraLabel->outlineColor = kInk;
  extraLabel->outlineWidth = 6;
  extra->SetLocalScale(tov::Vec3::Zero());
  gm.extraTime.ExtraTime_Text = extra;

  GameObject* coins =
      Element(s, "CoinBar", inGame, {.anchor = kTopRight, .position = {-175, -100}, .size = {280, 90}, .safeArea = true});
  AddDecoration(coins, a.sprites.pill, kNight);
  AddDecoration(Element(s, "CoinIcon", coins, {.anchor = {0, 0.5f}, .position = {20, 0}, .size = {100, 100}}), a.sprites.coin,
                Color::White());
  gm.coins_Ingame = Label(s, "CoinText", coins, {.position = {30, 0}, .size = {190, 80}}, "0", 52, Color::White());
  gm.coins_Ingame->gameObject()->AddComponent<CoinsLabel>();
  matches.coinsBar = coins;

  // The coin-rate bar and its "X1" label belong to the coin routines the Parts leave to the
  // scene (CoinForMatchFast, CoinsAnim), and this scene starts neither: a match pays no
  // coins. Shown, they would sit still at X1 and empty for the whole level, so they stay
  // out of view; the routines still have their widgets should anything start them.
  GameObject* rate =
      Element(s, "CoinRate", inGame, {.anchor = kTopRight, .position = {-160, -185}, .size = {240, 26}, .safeArea = true});
  AddDecoration(rate, a.sprites.bar, {0, 0, 0, 0.35f});
  tov::Image* fill = AddDecoration(Stretched(s, "Fill", rate), a.sprites.barFill, kGold);
  fill->type = tov::Image::Type::Filled;
  fill->SetFillAmount(0);
  matches.barImg = fill->gameObject();
  gm.coint_Text = Label(s, "ComboText", inGame,
                        {.anchor = kTopRight, .position = {-325, -185}, .size = {90, 50}, .safeArea = true}, "X1", 40, kGold)
                      ->gameObject();
  rate->SetActive(false);
  gm.coint_Text->SetActive(false);

  // The flying coin, copied onto the canvas by the coin burst.
  GameObject* coin = s.CreateTemplate("Coin");
  coin->AddComponent<tov::RectTransform>()->sizeDelta = {80, 80};
  AddDecoration(coin, a.sprites.coin, Color::White());
  matches.mcoinPrefeb = coin;

  const BoosterPlaces places = BoosterPlacesFor(tov::Canvas::ScreenSize(), tov::Input::Current().safeInsets().bottom);
  BoosterButtons hint = BoosterButton(s, inGame, a,
                                      {.name = "HintButton", .anchor = kBottomLeft, .at = places.hint, .size = places.size,
                                       .icon = a.sprites.BoosterIcon(Booster::Hint), .color = kGold, .addButton = true},
                                      gm.hint.numberOfHinds_text);
  gm.hint.hindBtn = hint.use;
  hint.use->lock = hint.add->lock = gm.hint.lock;
  OnClick(hint.use, gm, &GameManager::OnClickHind, "OnClickHind");
  OnClick(hint.add, gm, &GameManager::HindAddBtn, "HindAddBtn");
  BoosterButtons freeze = BoosterButton(s, inGame, a,
                                        {.name = "FreezeButton", .anchor = kBottomRight, .at = places.freeze, .size = places.size,
                                         .icon = a.sprites.BoosterIcon(Booster::Freeze), .color = kBlue, .addButton = true},
                                        gm.freeze.numberOftimeFreeze_text);
  gm.freeze.timefreezeBtn = freeze.use;
  freeze.use->lock = freeze.add->lock = gm.freeze.lock;
  OnClick(freeze.use, gm, &GameManager::FreezeTime, "FreezeTime");
  OnClick(freeze.add, gm, &GameManager::FreezeAddBtn, "FreezeAddBtn");
  // The magnet works while its button is off.
  BoosterButtons magnetButton = BoosterButton(s, inGame, a,
                                              {.name = "MagnetButton", .anchor = kBottomLeft, .at = places.magnet,
                                               .size = places.size, .icon = a.sprites.BoosterIcon(Booster::Magnet), .color = kRed},
                                              magnet.numberOfMagnets_text);
  gm.magnetBtn = magnetButton.use;
  magnetButton.use->lock = magnet.lock;
  OnClick(magnetButton.use, gm, magnet, &MagnetPower::UseMagnet, "UseMagnet");
  gm.plusImg = a.sprites.plus;
  gm.planeImg = a.sprites.badge;
  gm.rightImg = a.sprites.tick;
  return canvas;
}

void BuildDragTutorial(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameObject* tray) {
  auto* lesson = s.CreateObject("DragTutorial")->AddComponent<DragTutorial>();
  lesson->tray = tray;
  GameObject* inGame = canvas->FindChild("InGameUi");
  // Below the tray, or just above it where the boosters take the strip below.
  const bool below = BoosterPlacesFor(tov::Canvas::ScreenSize(), tov::Input::Current().safeInsets().bottom).belowTray;
  const Place place = below ? Place{.anchor = {0.5f, box::TrayTopOnScreen()}, .position = {0, 70}, .size = {600, 84}}
                            : Place{.anchor = kBottom, .position = {40, 95}, .size = {600, 84}};
  GameObject* caption = Element(s, "DragCaption", inGame, place);
  AddDecoration(caption, a.sprites.pill, kNight);
  AddLabel(Stretched(s, "Text", caption), "Drag a toy into the tray", 44, Color::White());
  lesson->caption = caption;
  // Over the toys and the bar, under every page.
  GameObject* hand = Element(s, "DragHand", inGame, {.size = {190, 190}, .pivot = sprites::kHandTip});
  AddDecoration(hand, a.sprites.hand, Color::White());
  hand->SetActive(false);
  lesson->hand = hand;
}

}  // namespace scenes
