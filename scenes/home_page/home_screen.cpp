// The home screen under every pop-up: sky, top bar (music, coins), the game's name, the big
// play button that shows the level, and a row of buttons with captions.
#include "game/frontend/relaxed_switch.h"
#include "game/progress/coins_label.h"
#include "platform/ui/ui.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"
#include "scenes/shared/title.h"

namespace scenes::home {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

// A round button with an icon and a caption under it.
tov::Button* RoundButton(tov::Scene& s, const char* name, GameObject* parent, tov::Vec2 at, const FrontEndAssets& a,
                         const SpritePtr& icon, Color color, const char* caption) {
  // No click is wired here: the caller gets a button that does nothing until OnClick is called on
  // it.
  tov::Button* button = MakeButton(s, name, parent, {.position = at, .size = {190, 190}}, a.play->sprites.round, color);
  AddDecoration(Element(s, "Icon", button->gameObject(), {.size = {130, 130}}), icon, Color::White());
  // The button ends 95 below its centre and the caption starts at 110, which leaves 15 units
  // between them. The caption is a child, so it moves with the button.
  Label(s, "Caption", button->gameObject(), {.position = {0, -140}, .size = {250, 60}}, caption, 38, Color::White());
  return button;
}

// The relaxed switch under the rate button: the calm icon, the mode's name, a sliding
// switch, and under it a line saying what the setting does.
tov::Button* BuildRelaxedSwitch(tov::Scene& s, GameObject* screen, const FrontEndAssets& a, HomePage& home) {
  const GameSprites& sp = a.play->sprites;
  // The switch lives on an object of its own and reaches the widgets through the fields filled
  // below: the state text, the track, the knob and the line.
  auto* relaxed = s.CreateObject("RelaxedSwitch")->AddComponent<RelaxedSwitch>();
  tov::Button* button = MakeButton(s, "RelaxedButton", screen, {.position = {0, -815}, .size = {660, 120}}, sp.pill, kNight);
  GameObject* b = button->gameObject();
  // The third argument is the object whose method runs, here the switch and not the page.
  OnClick(button, home, relaxed, &RelaxedSwitch::OnClickRelaxed, "OnClickRelaxed");
  AddDecoration(Element(s, "CalmIcon", b, {.anchor = {0, 0.5f}, .position = {70, 0}, .size = {96, 96}}), sp.calm, Color::White());
  Label(s, "Name", b, {.anchor = {0, 0.5f}, .position = {270, 0}, .size = {300, 70}}, "RELAXED", 46, Color::White());
  // Placed from the pill's right edge: in its 660 units the state spans 370 to 480 and the track
  // 480 to 630, so they meet without overlapping.
  relaxed->stateText = Label(s, "State", b, {.anchor = {1, 0.5f}, .position = {-235, 0}, .size = {110, 60}}, "OFF", 38, kGold);
  GameObject* track = Element(s, "Track", b, {.anchor = {1, 0.5f}, .position = {-105, 0}, .size = {150, 72}});
  relaxed->track = AddDecoration(track, sp.pill, kGrey);
  // The knob is a child of the track, so its offset counts from the track's middle. It starts at
  // the off position, in step with the "OFF" text, the grey track and kOffLine; change these four
  // together.
  GameObject* knob = Element(s, "Knob", track, {.position = {relaxed->knobOffX, 0}, .size = {60, 60}});
  AddDecoration(knob, sp.round, Color::White());
  relaxed->knob = knob;
  // The line belongs to the screen, not the button, and starts 7 units under the button's lower
  // edge at -875.
  relaxed->line = Label(s, "RelaxedLine", screen, {.position = {0, -910}, .size = {960, 56}}, RelaxedSwitch::kOffLine, 36,
                        Color::White());
  return button;
}

}  // namespace

HomeScreen BuildHomeScreen(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  const GameSprites& sp = a.play->sprites;
  // BuildHomePage builds this before the pop-ups on the same canvas, so they are drawn over it.
  GameObject* screen = Stretched(s, "Home", canvas);
  AddImage(screen, a.sprites.sky, Color::White());

  // The button's own image is the music sprite the page switches; a disc sits behind it.
  GameObject* disc = Element(s, "MusicSwitch", screen, {.anchor = kTopLeft, .position = {110, -100}, .size = {140, 140}, .safeArea = true});
  AddDecoration(disc, sp.round, kNight);
  // At 118 inside the 140 disc, the button leaves a rim of 11 units around it.
  tov::Button* music = MakeButton(s, "MusicButton", disc, {.size = {118, 118}}, a.sprites.musicOn, Color::White());
  home.musicBtn = music->gameObject();
  OnClick(music, home, &home, &HomePage::MusicSwitch, "MusicSwitch");

  GameObject* coins =
      Element(s, "CoinBar", screen, {.anchor = kTopRight, .position = {-175, -100}, .size = {280, 90}, .safeArea = true});
  AddImage(coins, sp.pill, kNight);
  // Centred 20 in from the bar's left edge and 100 wide, the coin hangs 30 units out of the bar.
  AddDecoration(Element(s, "CoinIcon", coins, {.anchor = {0, 0.5f}, .position = {20, 0}, .size = {100, 100}}), sp.coin,
                Color::White());
  // The shift of 30 to the right keeps the number off the coin: the coin ends at -70 from the
  // bar's middle and the text's rect starts at -65.
  home.coind_Text = Label(s, "CoinText", coins, {.position = {30, 0}, .size = {190, 80}}, "0", 52, Color::White());
  home.coind_Text->gameObject()->AddComponent<CoinsLabel>();

  GameTitle(s, screen, {0, 520});

  tov::Button* play = MakeButton(s, "Play", screen, {.position = {0, 40}, .size = {760, 300}}, sp.button, kGreen);
  // The page is given the object rather than the text, so the label sits on that object itself and
  // not on a child.
  GameObject* level = Element(s, "LevelText", play->gameObject(), {.position = {0, 45}, .size = {700, 130}});
  AddLabel(level, "LEVEL 1", 110, Color::White());
  home.levelNumber = level;
  Label(s, "PlayText", play->gameObject(), {.position = {40, -65}, .size = {300, 80}}, "PLAY", 64, {1, 1, 0.85f, 1});
  AddDecoration(Element(s, "PlayIcon", play->gameObject(), {.position = {-100, -65}, .size = {70, 70}}), sp.next, Color::White());
  // The booster pop-up's play button runs the same method, so a change to it shows in both places.
  OnClick(play, home, &home, &HomePage::Play, "Play");

  HomeScreen out{};
  // The centres are 250 apart, exactly a caption's width, so neighbouring captions touch but never
  // overlap. The outer captions reach 500 from the middle, so the row takes 1000 units.
  out.boosters = RoundButton(s, "BoostersButton", screen, {-375, -330}, a, a.sprites.magnet, kNight, "BOOSTERS");
  out.luckySpin = RoundButton(s, "LuckySpinButton", screen, {-125, -330}, a, a.sprites.wheel6, kNight, "LUCKY SPIN");
  out.prizeWheel = RoundButton(s, "PrizeWheelButton", screen, {125, -330}, a, a.sprites.wheel4, kNight, "PRIZES");
  out.shop = RoundButton(s, "ShopButton", screen, {375, -330}, a, sp.plus, kNight, "SHOP");

  // The row's captions end at -500, this button spans -565 to -715 and the relaxed switch begins
  // at -755; a taller button here eats into those gaps.
  out.rate = MakeButton(s, "RateButton", screen, {.position = {0, -640}, .size = {560, 150}}, sp.button, kOrange, "RATE US", 60);
  AddDecoration(Element(s, "Star", out.rate->gameObject(), {.anchor = {0, 0.5f}, .position = {80, 4}, .size = {90, 90}}),
                a.sprites.star, Color::White());
  // The relaxed button comes back already wired. The other five in the result get their clicks in
  // BuildHomePage, after the pop-ups and wheels they open exist.
  out.relaxed = BuildRelaxedSwitch(s, screen, a, home);
  return out;
}

}  // namespace scenes::home
