// The stand-in ad networks: loads and videos take time, everything reports on the
// network's own thread, and a video holds the application while it plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads_module.h"
#include "platform/audio/audio.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

// What the notifications said, and whether any came on the main thread.
struct Heard {
  // Guards the fields the callbacks write, since they run on a network's thread while the test's
  // own thread collects the results.
  std::mutex mutex;
  std::vector<std::string> said;
  bool onMainThread = false;
  // Taken when the object is built, so a Heard has to be created on the test's main thread for the
  // comparison in Note to mean anything.
  const std::thread::id main = std::this_thread::get_id();

  // Returns a callback that keeps its own copy of the text but points back at this object, so the
  // Heard must still exist whenever the callback runs.
  auto Note(std::string what) {
    return [this, what] {
      std::lock_guard lock(mutex);
      said.push_back(what);
      // Sticky: one call on the main thread keeps the flag true, whatever thread later calls come
      // on.
      onMainThread = onMainThread || std::this_thread::get_id() == main;
    };
  }
  // Hands over the list and leaves an empty one behind, so each check sees only what arrived since
  // the previous Take.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(said, {});
  }
};

// Hooks up every notification before the caller asks for a load, so even an immediate result is
// heard. Handlers that receive an error or a reward drop it and run Note's callback on the spot,
// which records the same kind of plain word as the others.
std::shared_ptr<RewardedAd> Subscribed(PrimaryAdsSdk& sdk, Heard& heard) {
  auto ad = sdk.CreateRewardedAd("unit-1");
  ad->OnAdLoaded(heard.Note("loaded"));
  ad->OnAdFailedToLoad([&heard](const AdError&) { heard.Note("failedToLoad")(); });
  ad->OnAdOpening(heard.Note("opening"));
  ad->OnAdFailedToShow([&heard](const AdError&) { heard.Note("failedToShow")(); });
  ad->OnUserEarnedReward([&heard](const Reward&) { heard.Note("earned")(); });
  ad->OnAdClosed(heard.Note("closed"));
  return ad;
}

// Flattens each event to "network event", with the unit added only when there is one: "primary
// load unit-1", but "primary loaded".
std::vector<std::string> EventNames(StandInAds& ads) {
  std::vector<std::string> names;
  for (const AdsEvent& e : ads.DrainEvents()) names.push_back(e.network + " " + e.event + (e.unit.empty() ? "" : " " + e.unit));
  return names;
}

class StandInAdsTest : public testing::EngineTest {
 protected:
  AdsModule& ads() { return engine->Module<AdsModule>(); }
  StandInAds& standIn() { return *ads().standIns(); }
  void SetUp() override { LoadScene("S", [](Scene&) {}); }
};

TEST_F(StandInAdsTest, AWatchedVideoHoldsTheGameAndReportsOnTheNetworkThread) {
  Heard heard;
  auto ad = Subscribed(ads().primary(), heard);
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded()) << "a load takes time";
  RunFrames(1);  // reports at the end of the frame it was asked for in
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));

  ad->Show();
  EXPECT_TRUE(engine->held());
  EXPECT_TRUE(engine->Module<AudioModule>().recording()->suspended());
  // Read after Show, when the engine is already held, so the check after the video can ask for
  // exact equality rather than a tolerance.
  const double gameTime = engine->gameTime();
  // 59 frames leave the one-second video a single frame short of its end. The 60th, run separately
  // below, finishes it, which pins down the frame where the hold is released.
  RunFrames(59);
  EXPECT_TRUE(ads().screen().showing());
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"opening"}));
  RunFrames(1);  // the headless video lasts 1 s
  EXPECT_FALSE(engine->held());
  EXPECT_FALSE(engine->Module<AudioModule>().recording()->suspended());
  EXPECT_EQ(engine->gameTime(), gameTime) << "no game time passes behind a video";
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"earned", "closed"}));
  EXPECT_FALSE(ad->IsLoaded()) << "a video shows once";
  EXPECT_FALSE(heard.onMainThread);
  // The log holds the requests (load, show) along with the reports, in the order they happened.
  EXPECT_EQ(EventNames(standIn()), (std::vector<std::string>{"primary load unit-1", "primary loaded", "primary show",
                                                             "primary opening", "primary earnedReward", "primary closed"}));
}

TEST_F(StandInAdsTest, PrimaryOutcomes) {
  struct Case {
    const char* name;
    StandInPrimarySettings settings;
    bool closeByHand;
    std::vector<std::string> heard;
  };
  // A reward is earned only by a video that runs to its end; closing early, by script or by
  // button, gives "closed" without "earned". With no fill the later Show still answers, with
  // "failedToShow", and does not stay silent.
  const Case cases[] = {
      {"watched", {.loadSeconds = 0}, false, {"loaded", "opening", "earned", "closed"}},
      {"scripted close halfway", {.loadSeconds = 0, .viewerCloses = true}, false, {"loaded", "opening", "closed"}},
      {"close button", {.loadSeconds = 0}, true, {"loaded", "opening", "closed"}},
      {"show fails", {.loadSeconds = 0, .showFailRate = 1}, false, {"loaded", "failedToShow"}},
      {"no fill", {.fillRate = 0, .loadSeconds = 0}, false, {"failedToLoad", "failedToShow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies the current settings and swaps only the primary part, so the secondary network keeps
    // its own.
    StandInSettings s = standIn().settings();
    s.primary = c.settings;
    standIn().SetSettings(s);
    Heard heard;
    auto ad = Subscribed(ads().primary(), heard);
    ad->LoadAd({});
    RunFrames(1);
    ad->Show();
    if (c.closeByHand) {
      // Ten frames are about a sixth of the video's second, so the close lands well before the
      // reward.
      RunFrames(10);
      ads().screen().Close();
    }
    // Slightly longer than the one-second video, so a watched one has ended and released the hold
    // by the checks.
    RunSeconds(1.1f);
    EXPECT_FALSE(engine->held());
    EXPECT_EQ(heard.Take(), c.heard);
  }
}

TEST_F(StandInAdsTest, ALoadTakesItsDelayAndTheNewestLoadedVideoIsReported) {
  StandInSettings s = standIn().settings();
  s.primary.loadSeconds = 0.5;
  standIn().SetSettings(s);
  Heard heard;
  auto ad = Subscribed(ads().primary(), heard);
  ad->LoadAd({});
  // 0.45 s is just short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s, just
  // past it.
  RunSeconds(0.45f);
  EXPECT_FALSE(standIn().primaryLoaded());
  RunSeconds(0.1f);
  EXPECT_TRUE(standIn().primaryLoaded());
  // No load is asked for on unit-2, so primaryLoaded turns false although unit-1's video was
  // loaded and never shown.
  auto next = ads().primary().CreateRewardedAd("unit-2");
  EXPECT_FALSE(standIn().primaryLoaded()) << "the newest video is not loaded yet";
}

TEST_F(StandInAdsTest, SecondaryPlacementIsReadyAfterInitialisationAndResultsCome) {
  struct Case {
    const char* name;
    StandInSecondarySettings settings;
    ShowResult result;
  };
  const Case cases[] = {
      {"finished", {.readySeconds = 0}, ShowResult::Finished},
      {"skipped", {.readySeconds = 0, .viewerSkips = true}, ShowResult::Skipped},
      {"failed", {.readySeconds = 0, .showFailRate = 1}, ShowResult::Failed},
  };
  SecondaryAdsSdk& sdk = ads().secondary();
  EXPECT_FALSE(sdk.IsReady("rewardedVideo")) << "not before initialisation";
  sdk.Initialize("game-1", true);
  EXPECT_EQ(standIn().secondaryTestMode(), true);
  RunFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInSettings s = standIn().settings();
    s.secondary = c.settings;
    standIn().SetSettings(s);
    ASSERT_TRUE(sdk.IsReady("rewardedVideo"));
    // Starts at -1 to mean no answer yet. Atomic because the callback writes it from the network's
    // thread.
    std::atomic<int> result{-1};
    std::atomic<bool> onMain{false};
    const std::thread::id main = std::this_thread::get_id();
    // The callback refers to locals of this loop pass, so it has to arrive before the pass ends;
    // the 1.1 s run below leaves room for a full video.
    sdk.Show("rewardedVideo", {.resultCallback = [&](ShowResult r) {
                                 result = static_cast<int>(r);
                                 onMain = std::this_thread::get_id() == main;
                               }});
    // Checked before any frame runs: a show that fails never takes hold of the application.
    EXPECT_EQ(engine->held(), c.result != ShowResult::Failed);
    RunSeconds(1.1f);
    EXPECT_EQ(result, static_cast<int>(c.result));
    EXPECT_FALSE(onMain);
    RunFrames(1);  // the placement loads again
  }
  standIn().SetSecondaryReady(false);
  EXPECT_FALSE(sdk.IsReady("rewardedVideo"));
}

// A phone build installs its own SDKs; once both are replaced the stand-ins are gone.
TEST_F(StandInAdsTest, OtherSdksReplaceTheStandIns) {
  struct Primary : PrimaryAdsSdk {
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetRequestConfiguration(const RequestConfiguration&) override {}
    void Initialize(std::function<void()>) override {}
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string&) override { return nullptr; }
  };
  struct Secondary : SecondaryAdsSdk {
    void Initialize(const std::string&, bool) override {}
    bool IsReady(const std::string&) override { return false; }
    void Show(const std::string&, const ShowOptions&) override {}
  };
  auto primary = std::make_shared<Primary>();
  auto secondary = std::make_shared<Secondary>();
  // A null argument leaves that network as it is, so the first call replaces only the primary and
  // the second only the secondary.
  ads().UseBackends(primary, nullptr);
  EXPECT_EQ(&Ads::Primary(), primary.get());
  ASSERT_NE(ads().standIns(), nullptr) << "still the secondary network";
  EXPECT_EQ(&Ads::Secondary(), ads().standIns()->secondary().get());
  ads().UseBackends(nullptr, secondary);
  EXPECT_EQ(&Ads::Secondary(), secondary.get());
  EXPECT_EQ(ads().standIns(), nullptr);
}

// Headless, a network's thread works only while the frame's end moves its clock on, so what
// it delivers never depends on how fast the thread happens to run.
TEST(StandInAdsSteppedClock, NothingIsDeliveredBetweenTheClocksSteps) {
  AdScreen screen;
  auto ads = StandInAds::Create({}, screen);
  Heard heard;
  auto ad = Subscribed(*ads->primary(), heard);
  ad->LoadAd({});
  // Gives the network's thread real time in which it could deliver, so the empty result shows that
  // it waits for the clock.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(heard.Take().empty());
  // Even a step to time zero counts as a step. The load is checked straight afterwards, so its
  // delivery must be complete when AdvanceTo returns.
  ads->AdvanceTo(0.0);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));
}

// A browser page has no threads: the wall-clock networks' work waits for the frame's end.
TEST(StandInAdsWithoutThreads, WorkRunsAtTheFramesEndOnceDue) {
  AdScreen screen;
  auto withLoad = [&](double seconds) {
    StandInSettings settings;
    settings.primary.loadSeconds = seconds;
    return StandInAds::Create({.clock = NetworkThread::Clock::Real, .settings = settings, .threads = Threads::None}, screen);
  };
  {
    auto ads = withLoad(3600);
    Heard heard;
    auto ad = Subscribed(*ads->primary(), heard);
    ad->LoadAd({});
    // Here the wall clock decides what is due, not the time passed in: the same 0.0 delivers
    // nothing for the one-hour load, yet delivers the 0.02 s load further down.
    ads->AdvanceTo(0.0);
    EXPECT_FALSE(ad->IsLoaded()) << "not due yet";
    EXPECT_TRUE(heard.Take().empty());
  }
  auto ads = withLoad(0.02);
  Heard heard;
  auto ad = Subscribed(*ads->primary(), heard);
  const auto asked = std::chrono::steady_clock::now();
  ad->LoadAd({});
  // Waits until 30 ms after the request, past the 20 ms delay, so the load is due and only the
  // missing frame end holds it back.
  std::this_thread::sleep_until(asked + std::chrono::milliseconds(30));
  EXPECT_FALSE(ad->IsLoaded()) << "nothing runs between frames";
  ads->AdvanceTo(0.0);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));
}

// The window's networks run on the wall clock: a load really takes its time.
TEST(StandInAdsRealClock, ALoadCompletesOnItsOwnThreadAfterItsDelay) {
  AdScreen screen;
  StandInSettings settings;
  settings.primary.loadSeconds = 0.05;
  auto ads = StandInAds::Create({.clock = NetworkThread::Clock::Real, .settings = settings}, screen);
  Heard heard;
  auto ad = Subscribed(*ads->primary(), heard);
  // Taken before the request, so the measured time includes the whole delay and cannot come out
  // below 50 ms if the load is honest.
  const auto start = std::chrono::steady_clock::now();
  ad->LoadAd({});
  // Nobody calls AdvanceTo here; the network's thread does the work by itself. The 60 s limit only
  // keeps a load that never completes from hanging the test.
  while (!ad->IsLoaded() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  // The loop ends on IsLoaded, which does not say whether the "loaded" callback has run yet, so
  // the network is shut down before its notifications are read.
  ads->Shutdown();
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));
  EXPECT_FALSE(heard.onMainThread);
}

}  // namespace
}  // namespace tov
