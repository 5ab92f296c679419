// The pages and pop-ups of the play scene. Pop-ups that open with a scale tween start at
// scale 0; pages that the controller switches on start inactive.
#include <string>

#include "game/play/multiplier_segments.h"
#include "platform/render/animator.h"
#include "platform/ui/back_key.h"
#include "scenes/game_play/play_ui.h"
#include "scenes/shared/ui_kit.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using tov::Vec3;
using namespace ui;
using namespace palette;

// The pointer sweeps the bar between -kPointerSweep and kPointerSweep; the bar's segments
// are the ones the controller reads it against (multiplier_segments.h).
constexpr float kPointerSweep = 280;
constexpr float kPointerY = 95;
constexpr float kSweepSeconds = 1.1f;
// Where the lose pop-up's last warning waits, right of the screen.
constexpr float kWarningWaits = 1500;

GameObject* Page(tov::Scene& s, const char* name, GameObject* canvas, const GamePlayAssets& a, Color dim) {
  GameObject* page = Stretched(s, name, canvas);
  AddImage(page, a.sprites.dim, dim);
  return page;
}

GameObject* Panel(tov::Scene& s, GameObject* parent, const GamePlayAssets& a, tov::Vec2 size) {
  GameObject* panel = Element(s, "Panel", parent, {.size = size});
  AddImage(panel, a.sprites.panel, kPaper);
  return panel;
}

// "LEVEL" and the number in one size on one line, each in a rect of one height and
// alignment so they share a baseline. The number's width changes, so the row is centred
// for one and a half digits (DejaVu Sans: "LEVEL" 3.06 em, a digit 0.64 em, the gap a
// space): within 12 canvas units of centre for one or two digits. Returns the number.
tov::Text* LevelRow(tov::Scene& s, GameObject* panel, float y) {
  constexpr int kSize = 72;
  constexpr float kSplit = (3.06f - 0.32f - 1.5f * 0.64f) * kSize * 0.5f, kGap = 0.32f * kSize;
  tov::Text* word = Label(s, "LevelLabel", panel, {.position = {kSplit - 200, y}, .size = {400, 100}}, "LEVEL", kSize, kInk);
  word->alignment = tov::TextAnchor::MiddleRight;
  tov::Text* number = Label(s, "LevelNum", panel, {.position = {kSplit + kGap + 100, y}, .size = {200, 100}}, "1", kSize, kInk);
  number->alignment = tov::TextAnchor::MiddleLeft;
  return number;
}

// The bar of the stored progress through the levels, with its caption above it.
tov::Image* ProgressBar(tov::Scene& s, GameObject* parent, const GamePlayAssets& a, tov::Vec2 at) {
  tov::Text* caption = Label(s, "ProgressCaption", parent, {.position = {at.x, at.y + 55}, .size = {620, 56}}, "GAME PROGRESS", 40,
                             kGrey);
  caption->alignment = tov::TextAnchor::MiddleLeft;
  GameObject* bar = Element(s, "Progress", parent, {.position = at, .size = {620, 48}});
  AddDecoration(bar, a.sprites.bar, {0.85f, 0.8f, 0.75f, 1});
  tov::Image* fill = AddDecoration(Stretched(s, "Fill", bar), a.sprites.barFill, kGreen);
  fill->type = tov::Image::Type::Filled;
  fill->SetFillAmount(0);
  return fill;
}

void BuildPausePage(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm, tov::BackKey& backKey) {
  GameObject* page = Page(s, "PausePage", canvas, a, kDim);
  page->SetLocalScale(Vec3::Zero());
  gm.PausePage = page;
  // The title and three buttons with even margins: nothing below the last button.
  GameObject* panel = Panel(s, page, a, {800, 820});
  Label(s, "Title", panel, {.position = {0, 290}, .size = {700, 120}}, "PAUSED", 90, kInk);
  tov::Button* resume = MakeButton(s, "ResumeButton", panel, {.position = {0, 90}, .size = {560, 150}}, a.sprites.button, kGreen,
                                   "RESUME", 64);
  OnClick(resume, gm, &GameManager::Resume, "Resume");
  backKey.Add(page, resume);
  OnClick(MakeButton(s, "RetryButton", panel, {.position = {0, -90}, .size = {560, 150}}, a.sprites.button, kOrange, "RETRY", 64),
          gm, &GameManager::Retry, "Retry");
  OnClick(MakeButton(s, "HomeButton", panel, {.position = {0, -270}, .size = {560, 150}}, a.sprites.button, kBlue, "HOME", 64),
          gm, &GameManager::OnClickHome, "OnClickHome");
}

void BuildCompletePage(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm) {
  GameObject* page = Page(s, "LevelCompletePage", canvas, a, {0.05f, 0.1f, 0.2f, 0.75f});
  page->SetActive(false);
  gm.wonPage.levelCompletePage = page;
  GameObject* panel = Panel(s, page, a, {880, 1150});
  AddDecoration(Element(s, "Shine", panel, {.position = {0, 420}, .size = {760, 300}}), a.sprites.shine, {1, 0.9f, 0.5f, 0.6f});
  Label(s, "Title", panel, {.position = {0, 440}, .size = {820, 120}}, "LEVEL COMPLETE!", 78, kOrange);
  gm.wonPage.levelNum_Text = LevelRow(s, panel, 300);
  gm.wonPage.levelPercentage_img = ProgressBar(s, panel, a, {0, 150});
  AddDecoration(Element(s, "CoinIcon", panel, {.position = {-290, 30}, .size = {110, 110}}), a.sprites.coin, Color::White());
  gm.wonPage.earnedCoins = Label(s, "EarnedCoins", panel, {.position = {50, 30}, .size = {560, 90}}, "Earned Coins : 0", 56, kInk);
  OnClick(MakeButton(s, "NextButton", panel, {.position = {0, -200}, .size = {600, 170}}, a.sprites.button, kGreen, "NEXT", 72),
          gm, &GameManager::OnClickNext, "OnClickNext");
  tov::Button* home = MakeButton(s, "HomeButton", panel, {.position = {0, -410}, .size = {130, 130}}, a.sprites.round, kBlue);
  AddDecoration(Element(s, "Icon", home->gameObject(), {.size = {80, 80}}), a.sprites.home, Color::White());
  OnClick(home, gm, &GameManager::OnClickHome, "OnClickHome");
}

void BuildFailPage(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm) {
  GameObject* page = Page(s, "LevelFailPage", canvas, a, {0.2f, 0.05f, 0.08f, 0.75f});
  page->SetActive(false);
  gm.lostPage.levelFailPage = page;
  GameObject* panel = Panel(s, page, a, {880, 960});
  Label(s, "Title", panel, {.position = {0, 350}, .size = {820, 120}}, "LEVEL FAILED", 80, kRed);
  gm.lostPage.level_num_LevelFail = LevelRow(s, panel, 220);
  gm.lostPage.levelFailPercentage_img = ProgressBar(s, panel, a, {0, 70});
  // The level number the controller also writes beside the bar would only repeat the row
  // above, without a word to say what it counts: it stays out of view.
  gm.lostPage.levelFailNum_Text = Label(s, "ProgressNum", panel, {.position = {330, 70}, .size = {110, 70}}, "1", 52, kInk);
  gm.lostPage.levelFailNum_Text->gameObject()->SetActive(false);
  tov::Button* retry = MakeButton(s, "RetryButton", panel, {.position = {0, -130}, .size = {600, 170}}, a.sprites.button, kOrange,
                                  "RETRY", 72);
  OnClick(retry, gm, &GameManager::Retry, "Retry");
  tov::Button* home = MakeButton(s, "HomeButton", panel, {.position = {0, -330}, .size = {130, 130}}, a.sprites.round, kBlue);
  AddDecoration(Element(s, "Icon", home->gameObject(), {.size = {80, 80}}), a.sprites.home, Color::White());
  OnClick(home, gm, &GameManager::OnClickHome, "OnClickHome");
}

// Two continue buttons share one spot; the controller shows the one the day allows. The
// last warning waits off to the right inside the pop-up and slides into its slot there.
void BuildLosePopup(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm, tov::BackKey& backKey) {
  GameObject* dimmer = Page(s, "BG", canvas, a, kDim);
  dimmer->SetActive(false);
  gm.lostPage.BG = dimmer;

  GameObject* pop = Element(s, "LevelLoosePop", canvas, {.size = {860, 720}});
  AddImage(pop, a.sprites.panel, kPaper);
  pop->SetLocalScale(Vec3::Zero());
  gm.lostPage.levelLoosePop = pop;
  Label(s, "Title", pop, {.position = {0, 240}, .size = {560, 110}}, "TIME'S UP!", 84, kRed);

  // The day's continue costs a video, not coins: the camera says so.
  tov::Button* video = MakeButton(s, "VideoButton", pop, {.position = {0, -210}, .size = {620, 160}}, a.sprites.button, kGreen,
                                  "+60 s", 64);
  AddDecoration(Element(s, "Icon", video->gameObject(), {.anchor = {0, 0.5f}, .position = {200, 0}, .size = {120, 120}}),
                a.sprites.video, Color::White());
  video->gameObject()->FindChild("Text")->GetComponent<tov::RectTransform>()->SetAnchoredPosition({55, 0});
  OnClick(video, gm, &GameManager::OnClickExtraTime, "OnClickExtraTime");
  video->lock = gm.lostPage.continueLock;
  gm.lostPage.videoADBtn = video->gameObject();

  // "+60 s", the coin and its price as one group in the button's middle, in dark ink on
  // the gold ("+60 s" 2.95 em and "100" 1.9 em of DejaVu Sans at 60).
  tov::Button* coins = MakeButton(s, "CoinsButton", pop, {.position = {0, -210}, .size = {620, 160}}, a.sprites.button, kGold);
  tov::Text* time = Label(s, "Text", coins->gameObject(), {.position = {-132, 0}, .size = {220, 100}}, "+60 s", 60, kInk);
  time->alignment = tov::TextAnchor::MiddleRight;
  AddDecoration(Element(s, "Icon", coins->gameObject(), {.position = {28, 0}, .size = {80, 80}}), a.sprites.coin, Color::White());
  tov::Text* price = Label(s, "Price", coins->gameObject(), {.position = {183, 0}, .size = {200, 100}}, "100", 60, kInk);
  price->alignment = tov::TextAnchor::MiddleLeft;
  OnClick(coins, gm, &GameManager::Extra_60_SecondsWithCoins, "Extra_60_SecondsWithCoins");
  coins->lock = gm.lostPage.continueLock;
  coins->gameObject()->SetActive(false);
  gm.lostPage.coinsBtn = coins->gameObject();

  tov::Button* close = MakeButton(s, "CloseButton", pop, {.anchor = kTopRight, .position = {-15, -15}, .size = {110, 110}, .pivot = {1, 1}},
                                  a.sprites.round, kRed, "X", 60);
  OnClick(close, gm, &GameManager::LevelLoosePopClose, "LevelLoosePopClose");
  close->lock = gm.lostPage.continueLock;
  backKey.Add(pop, close);

  // The question and the last warning share the place between the title and the continue
  // button, one at a time: the warning waits off to the right carrying the question on its
  // left, so as it slides in it pushes the question out, and nothing lies over anything.
  GameObject* slot = Element(s, "WarningSlot", pop, {.position = {0, 45}, .size = {800, 300}});
  GameObject* warning = Element(s, "LastWarningPop", slot, {.position = {kWarningWaits, 0}, .size = {800, 300}});
  GameObject* question = Element(s, "Question", warning, {.position = {-kWarningWaits, 0}, .size = {800, 300}});
  AddDecoration(Element(s, "Clock", question, {.position = {0, 65}, .size = {140, 140}}), a.sprites.clock, kOrange);
  Label(s, "Message", question, {.position = {0, -65}, .size = {760, 100}}, "Keep playing with 60 more seconds?", 46, kInk);
  Label(s, "Title", warning, {.position = {0, 95}, .size = {560, 80}}, "LAST CHANCE!", 64, kOrange);
  Label(s, "Message", warning, {.position = {0, 15}, .size = {760, 60}}, "Give up and lose this level?", 46, kInk);
  tov::Button* giveUp = MakeButton(s, "GiveUpButton", warning, {.position = {0, -90}, .size = {400, 100}}, a.sprites.button, kGrey,
                                  "GIVE UP", 52);
  OnClick(giveUp, gm, &GameManager::LevelLoosePopClose, "LevelLoosePopClose");
  giveUp->lock = gm.lostPage.continueLock;
  gm.lostPage.lastWarningPop = warning;
}

void AddPointerSweep(GameObject* pointer) {
  auto* animator = pointer->AddComponent<tov::Animator>();
  tov::AnimClip sweep{.name = "PointerSweep", .loop = true};
  sweep.tracks.push_back({.keys = {{0, {-kPointerSweep, kPointerY, 0}},
                                   {kSweepSeconds, {kPointerSweep, kPointerY, 0}},
                                   {2 * kSweepSeconds, {-kPointerSweep, kPointerY, 0}}}});
  animator->AddClip(std::move(sweep));
  animator->SetDefaultClip("PointerSweep");
  // Starts the sweep again from the left end.
  animator->MapTrigger("Sweep", "PointerSweep");
}

// Dims and covers the screen like the other pop-ups, the panel in the middle.
void BuildMultiplierPopup(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm, tov::BackKey& backKey) {
  GameObject* cover = Page(s, "RewardVideoPopup", canvas, a, kDim);
  cover->SetLocalScale(Vec3::Zero());
  gm.multiplier.RewardVideoPopup = cover;
  GameObject* pop = Panel(s, cover, a, {900, 1050});
  Label(s, "Title", pop, {.position = {0, 420}, .size = {800, 120}}, "BONUS COINS!", 80, kOrange);
  Label(s, "Message", pop, {.position = {0, 315}, .size = {800, 80}}, "Stop the arrow to multiply your coins", 42, kInk);

  GameObject* bar = Element(s, "Bar", pop, {.position = {0, 60}, .size = {580, 90}});
  // The best factor in the middle, on gold with dark ink; the others white on colour.
  const Color colours[] = {kGreen, kBlue, {0.66f, 0.4f, 0.95f, 1}, kGold, {0.66f, 0.4f, 0.95f, 1}, kBlue, kGreen};
  for (int i = 0; i < static_cast<int>(std::size(kMultiplierSegments)); ++i) {
    float left = kMultiplierSegments[i].lo, right = kMultiplierSegments[i].hi;
    GameObject* seg = Element(s, "Segment" + std::to_string(i), bar, {.position = {(left + right) * 0.5f, 0}, .size = {right - left - 4, 90}});
    // The blink leaves the chosen segment white, lit up among the coloured ones.
    AddImage(seg, a.sprites.segment, colours[i]);
    const bool best = kMultiplierSegments[i].factor == 5;
    AddLabel(Stretched(s, "Text", seg), "x" + std::to_string(kMultiplierSegments[i].factor), best ? 48 : 40, best ? kInk : Color::White());
    gm.multiplier.blinkImgs.push_back(seg);
  }
  GameObject* pointer = Element(s, "Pointer", bar, {.position = {-kPointerSweep, kPointerY}, .size = {70, 80}});
  AddDecoration(pointer, a.sprites.pointer, kRed);
  gm.multiplier.pointerText = Label(s, "PointerText", pointer, {.position = {0, 60}, .size = {140, 60}}, "X2", 44, kRed);
  AddPointerSweep(pointer);
  gm.multiplier.pointer = pointer;
  gm.multiplier.pointerAnim = pointer;
  gm.multiplier.coinsDoubleInto = 2;
  gm.multiplier.pointerStopAt = 0;

  GameObject* shot = Element(s, "ShotEffect", pop, {.position = {0, 60}, .size = {760, 320}});
  AddDecoration(shot, a.sprites.shine, {1, 0.9f, 0.4f, 0.8f});
  shot->SetActive(false);
  gm.multiplier.ShotEffect = shot;

  tov::Button* multiply = MakeButton(s, "MultiplierButton", pop, {.position = {0, -130}, .size = {660, 160}}, a.sprites.button, kGreen);
  gm.multiplier.coinsInto = AddLabel(Stretched(s, "CoinsInto", multiply->gameObject()), "GET COINS X2", 56, Color::White());
  OnClick(multiply, gm, &GameManager::OnClickEarnedCoins_X2, "OnClickEarnedCoins_X2");
  multiply->lock = gm.multiplier.multiplierLock;
  tov::Button* close = MakeButton(s, "CloseButton", pop, {.position = {0, -330}, .size = {440, 110}}, a.sprites.button, kGrey,
                                  "NO, THANKS", 48);
  OnClick(close, gm, &GameManager::CloseRewardVideoPopUp, "CloseRewardVideoPopUp");
  close->lock = gm.multiplier.multiplierLock;
  backKey.Add(cover, close);
}

}  // namespace

void BuildResultPages(tov::Scene& s, GameObject* canvas, const GamePlayAssets& a, GameManager& gm, tov::BackKey& backKey) {
  BuildPausePage(s, canvas, a, gm, backKey);
  BuildCompletePage(s, canvas, a, gm);
  BuildFailPage(s, canvas, a, gm);
  BuildLosePopup(s, canvas, a, gm, backKey);
  BuildMultiplierPopup(s, canvas, a, gm, backKey);
}

}  // namespace scenes
