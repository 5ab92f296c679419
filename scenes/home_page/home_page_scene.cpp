#include "scenes/home_page/home_page_scene.h"

#include "game/effects/audio_manager.h"
#include "game/services/push/push_notification.h"
#include "game/services/reminders/reminder_scheduler.h"
#include "platform/audio/audio.h"
#include "platform/ui/back_key.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"
#include "scenes/shared/ads_manager.h"
#include "scenes/shared/message_popup.h"
#include "scenes/shared/shop_panel.h"
#include "scenes/shared/sound_board.h"

namespace scenes {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

// The home scene's sound board: the click and the music (which loops from the start).
void BuildSoundBoard(tov::Scene& s, const GamePlayAssets& a) {
  GameObject* board = s.CreateObject("AudioManager");
  auto* audio = board->AddComponent<AudioManager>();
  audio->buttonsound = AddAudioSource(s, board, "buttonsound", a.sounds.button, 1.0f);
  audio->CoinSound = AddAudioSource(s, board, "CoinSound", a.sounds.coin, 0.8f);
  audio->bgMusic = AddAudioSource(s, board, "bgMusic", a.sounds.music, 0.35f);
  audio->bgMusic->loop = true;
  audio->bgMusic->playOnAwake = true;
}

// Gives null when the parent, the child or its Button component is absent. The lookup goes by
// name, so renaming a button in its builder breaks the link without a compile error.
tov::Button* ButtonOf(GameObject* parent, const char* name) {
  GameObject* obj = parent ? parent->FindChild(name) : nullptr;
  return obj ? obj->GetComponent<tov::Button>() : nullptr;
}

}  // namespace

void BuildHomePage(tov::Scene& s, const FrontEndAssets& a) {
  auto* home = s.CreateObject("HomePage")->AddComponent<HomePage>();
  home->storePage = a.config.storePage;
  home->applicationId = a.config.applicationId;
  const GameSprites& sprites = a.play->sprites;
  home->rightImg = sprites.tick;
  home->plusImg = sprites.plus;
  home->planeImg = sprites.badge;
  home->musicOn = a.sprites.musicOn;
  home->musicOff = a.sprites.musicOff;
  home->filledStar = kFilledStar;
  home->emptyStar = kEmptyStar;
  BuildSoundBoard(s, *a.play);

  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<tov::Canvas>();
  home::HomeScreen screen = home::BuildHomeScreen(s, canvas, a, *home);
  home::BoosterCounts counts = home::BuildBoosterPopup(s, canvas, a, *home);
  home::BuildRatePopup(s, canvas, a, *home);
  home::BuildFeedbackPage(s, canvas, a, *home);
  // The daily wheel starts first, so it is the one that takes the day's offer.
  Spinner& daily = home::BuildLuckySpin(s, canvas, a, *home, counts);
  Spinner1& prize = home::BuildPrizeWheel(s, canvas, a, *home);
  // Escape closes the top-most pop-up that offers closing, in the order they are drawn.
  auto* backKey = s.CreateObject("BackKey")->AddComponent<tov::BackKey>();
  GameObject* boosterPanel = home->boosterPopUp->GetChild(0);
  backKey->Add(boosterPanel, ButtonOf(boosterPanel, "CloseButton"));
  backKey->Add(home->RatePopUp.get(), ButtonOf(home->RatePopUp->FindChild("Panel"), "LaterButton"));
  for (LuckyWheel* wheel : {static_cast<LuckyWheel*>(&daily), static_cast<LuckyWheel*>(&prize)})
    backKey->Add(wheel->luckyBG.get(), ButtonOf(wheel->luckySpin.get(), "CloseButton"));
  ShopHandler* shop = PlaceShopPanel(s, canvas, *backKey);
  // The booster pop-up is larger than the shop: its corner, and its X, would show beside the shop's.
  shop->coveredCloseButtons.push_back(ButtonOf(boosterPanel, "CloseButton")->gameObject());
  PlaceAdsManager(s, a.config.ads);
  home::BuildLoadingCover(s, canvas, a, *home);
  // Each visit arms the week of reminders again; a click on one is told in the pop-up.
  s.CreateObject("PushNotification")->AddComponent<PushNotification>();
  s.CreateObject("ReminderScheduler")->AddComponent<ReminderScheduler>();
  PlaceMessagePopup(s, *backKey);

  home::OnClick(screen.boosters, *home, home, &HomePage::BoosterPopUp, "BoosterPopUp");
  home::OnClick<LuckyWheel>(screen.luckySpin, *home, &daily, &LuckyWheel::OpenLuckySpin, "OpenLuckySpin");
  home::OnClick<LuckyWheel>(screen.prizeWheel, *home, &prize, &LuckyWheel::OpenLuckySpin, "OpenLuckySpin");
  home::OnClick(screen.shop, *home, home, &HomePage::OpenShop, "OpenShop");
  home::OnClick(screen.rate, *home, home, &HomePage::OpenRatePopup, "OpenRatePopup");
}

namespace home {

void BuildLoadingCover(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  GameObject* cover = Stretched(s, "LoadingScreen", canvas);
  // AddImage rather than AddDecoration, so the active cover also catches clicks meant for the page
  // below.
  AddImage(cover, a.play->sprites.dim, {0.08f, 0.12f, 0.32f, 0.96f});
  Label(s, "Text", cover, {.position = {0, 0}, .size = {800, 120}}, "Loading...", 72, Color::White());
  cover->SetActive(false);
  home.loadingScreen = cover;
}

}  // namespace home
}  // namespace scenes
