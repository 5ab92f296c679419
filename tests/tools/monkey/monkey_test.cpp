// The monkey's watch on the shipped home scene: each fault it is there to find, planted the
// way the game would make it, is found, and what the game does right is not taken for one;
// the monkey itself, on a game made to stand still, finds no way on, and taps only what is
// on the screen; and its runs repeat.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "scenes/registry.h"
#include "tools/monkey/monkey.h"
#include "tools/monkey/monkey_watch.h"

namespace {

class MonkeyTest : public ::testing::Test {
 protected:
  MonkeyTest() { EXPECT_EQ(scenes::RegisterAll(host_.engine()), ""); }

  void LoadHome() {
    host_.engine().LoadSceneNow("HomePage");
    host_.RunFrames(3);
  }

  tov::HeadlessHost host_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(MonkeyTest, TheWatchFindsEachFaultAndPassesFairPlay) {
  struct Case {
    const char* what;
    std::function<void(tov::HeadlessHost&)> plant;
    const char* found;  // "" when nothing is wrong
  };
  const Case cases[] = {
      {"a grant with its ledger line",
       [](tov::HeadlessHost&) {
         GameData::SetCoins(GameData::GetCoins() + 100);
         LogLedger("Coins", 100, "level won (run 1)");
       },
       ""},
      {"coins with no ledger line", [](tov::HeadlessHost&) { GameData::SetCoins(GameData::GetCoins() + 100); },
       "Coins changed by 100, the ledger says 0"},
      {"a cost logged twice but taken once",
       [](tov::HeadlessHost&) {
         GameData::SetHind(GameData::GetHind() - 1);
         LogLedger("Hind", -1, "hint used");
         LogLedger("Hind", -1, "hint used");
       },
       "Hind changed by -1, the ledger says -2"},
      {"one occasion paid twice",
       [](tov::HeadlessHost&) {
         GameData::SetCoins(GameData::GetCoins() + 200);
         LogLedger("Coins", 100, "multiplier x2 (run 4)");
         LogLedger("Coins", 100, "multiplier x2 (run 4)");
       },
       "paid twice for one occasion"},
      {"a stock below 0",
       [](tov::HeadlessHost&) {
         GameData::SetMagnets(-1);
         LogLedger("magnets", -1, "magnet used");
       },
       "stock magnets is -1"},
      {"an error line", [](tov::HeadlessHost&) { tov::Log::Write("audio: cannot play 'bgMusic', its source is inactive"); },
       "error line"},
      {"a grant with no video", [](tov::HeadlessHost&) { tov::Log::Write("reward granted: Hind"); },
       "granted with no video watched to the end"},
      {"a pop-up tweening at time scale 0",
       [](tov::HeadlessHost& host) {
         host.engine().SetTimeScale(0);
         tov::GameObject* popup = host.engine().activeScene()->FindRoot("Canvas")->GetChild(0);
         tov::Tween::ScaleTo(popup, tov::Vec3::Zero(), {.duration = 0.2f});
       },
       "a pop-up stays mid-tween with the time scale at 0: Canvas/"},
      {"a booster's flight paused with the level",
       [](tov::HeadlessHost& host) {
         host.engine().SetTimeScale(0);
         tov::GameObject* label = host.engine().activeScene()->FindRoot("Canvas")->GetChild(0)->FindChild("CoinBar");
         tov::Tween::MoveTo(label, tov::Vec3::Zero(), {.duration = 0.2f});
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHome();
    GameData::SetHind(2);
    GameData::SetMagnets(0);
    MonkeyWatch watch(host_);
    c.plant(host_);
    std::vector<std::string> found;
    for (int step = 0; step < 5; ++step) {
      host_.RunFrames(30);
      for (std::string& b : watch.Check(30)) found.push_back(std::move(b));
    }
    if (*c.found == '\0') EXPECT_EQ(Joined(found), "");
    else EXPECT_NE(Joined(found).find(c.found), std::string::npos) << Joined(found);
    host_.engine().SetTimeScale(1);
  }
}

// Each planted the way the game would strand a player: the monkey finds no way on.
TEST_F(MonkeyTest, AGameThatStandsStillHasNoWayOn) {
  struct Case {
    const char* what;
    std::function<void(tov::HeadlessHost&)> plant;
    const char* found;
  };
  const Case cases[] = {
      // As a pop-up that never gives the clock back would leave it.
      {"the clock stopped", [](tov::HeadlessHost& host) { host.engine().SetTimeScale(0); },
       "no way on within 20 s: time scale 0 on HomePage"},
      // As a spin whose end never comes would leave the daily wheel: its buttons all inert.
      {"the daily wheel open with its spin never over",
       [](tov::HeadlessHost& host) {
         Spinner::instance->OpenLuckySpin();
         ASSERT_TRUE(Spinner::instance->spinLock->Begin());
         host.RunSeconds(1.5f);
       },
       "no way on within 20 s: a pop-up over the home page (Canvas/LuckySpin at the play button)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHome();
    c.plant(host_);
    MonkeyReport report = RunMonkey(host_, {.seed = 3, .seconds = 60});
    std::string found;
    for (const MonkeyBreak& b : report.breaks) found += b.what + "\n";
    EXPECT_NE(found.find(c.found), std::string::npos) << found;
    host_.engine().SetTimeScale(1);
  }
}

// A panel slid out of sight keeps its buttons; a finger cannot reach them, nor the monkey.
TEST_F(MonkeyTest, TapsOnlyButtonsOnTheScreen) {
  auto names = [&] {
    std::set<std::string> out;
    for (const MonkeyButton& b : TappableButtons(host_.engine())) out.insert(b.button->gameObject()->HierarchyPath());
    return out;
  };
  GameData::SetDate(tov::Clock::Today());  // the day's wheel was offered
  LoadHome();
  host_.RunSeconds(1.5f);
  EXPECT_FALSE(names().contains("Canvas/PrizeWheel/SpinButton")) << "out of sight above the screen";
  EXPECT_TRUE(names().contains("Canvas/Home/Play"));
  Spinner1::instance->OpenLuckySpin();
  host_.RunSeconds(1.5f);
  EXPECT_TRUE(names().contains("Canvas/PrizeWheel/SpinButton"));
  EXPECT_FALSE(names().contains("Canvas/Home/Play")) << "under the wheel's cover";
}

TEST(MonkeyRunTest, ASeedPlaysTheSameEveryTime) {
  auto run = [&] {
    tov::HeadlessHost host;
    EXPECT_EQ(scenes::RegisterAll(host.engine()), "");
    MonkeyReport r = RunMonkey(host, {.seed = 7, .seconds = 40});
    return std::vector<long long>{r.steps, static_cast<long long>(r.seconds * 60), r.rescues, r.videos, r.ledgerLines,
                                  r.levelsStarted, static_cast<long long>(r.breaks.size())};
  };
  const std::vector<long long> first = run();
  EXPECT_GT(first[0], 10);
  EXPECT_EQ(run(), first);
}

}  // namespace
