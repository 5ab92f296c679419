// Push messages: the token and each message are logged from the SDK's thread, the token's
// value never, and the hand-off from other threads is clean while scenes come and go (run
// it under ThreadSanitizer: the ThreadHandOff tests are written for that).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game/services/push/push_notification.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/runner/sim_protocol.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"

namespace {

using tov::FakeMessagingBackend;
using tov::Log;

class PushNotificationTest : public ::testing::Test {
 protected:
  PushNotificationTest() {
    Log::Clear();
    host.engine().RegisterScene("Services", [](tov::Scene& s) {
      s.CreateObject("PushNotification")->AddComponent<PushNotification>();
    });
    host.engine().RegisterScene("Empty", [](tov::Scene&) {});
  }

  void Load(const char* scene) {
    host.engine().LoadSceneNow(scene);
    host.Frame();
  }

  int CountLines(const std::string& line) {
    std::vector<std::string> lines = Log::Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  tov::HeadlessHost host;
};

TEST_F(PushNotificationTest, TheTokenIsLoggedWithoutItsValue) {
  Load("Services");
  host.messaging().WaitIdle();
  EXPECT_EQ(CountLines("Received Registration Token"), 1);
  for (const std::string& line : Log::Lines())
    EXPECT_EQ(line.find(FakeMessagingBackend::kFakeToken), std::string::npos) << line;
}

TEST_F(PushNotificationTest, AMessageFromAnotherThreadIsLoggedWithItsSender) {
  Load("Services");
  std::thread::id handlerThread;
  // A second listener on the same SDK notes where the handlers run.
  int probe = host.messaging().SubscribeMessageReceived([&](const tov::MessageReceivedEventArgs&) {
    handlerThread = std::this_thread::get_id();
  });
  std::thread network([this] { host.messaging().Push({.from = "campaign-7", .data = {{"offer", "coins"}}}); });
  network.join();
  host.messaging().WaitIdle();
  host.messaging().Unsubscribe(probe);
  EXPECT_EQ(CountLines("Received a new message from: campaign-7"), 1);
  EXPECT_NE(handlerThread, std::thread::id());
  EXPECT_NE(handlerThread, std::this_thread::get_id());
  EXPECT_NE(handlerThread, network.get_id());
}

TEST_F(PushNotificationTest, ASenderCannotForgeLogLines) {
  Load("Services");
  host.messaging().Push({.from = "x\nprefs: database damaged, set aside\x1b[2K"});
  host.messaging().WaitIdle();
  EXPECT_EQ(CountLines("Received a new message from: x\\x0aprefs: database damaged, set aside\\x1b[2K"), 1);
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
}

TEST_F(PushNotificationTest, MessagesWithNobodyListeningWaitForTheNextScene) {
  Load("Services");
  Load("Empty");  // the component is gone, and so is its subscription
  host.messaging().Push({.from = "while-away"});
  host.messaging().WaitIdle();
  EXPECT_EQ(CountLines("Received a new message from: while-away"), 0);
  Load("Services");
  host.messaging().WaitIdle();
  EXPECT_EQ(CountLines("Received a new message from: while-away"), 1);
}

// Through the runner with the shipped play scene: nothing it answers carries the token.
TEST(PushInTheRunner, NoAnswerCarriesTheToken) {
  tov::testing::TempDir dir;
  tov::SimSession session({.dataDir = dir.path(), .registerScenes = [](tov::Engine& e) { return scenes::RegisterAll(e); }});
  std::string answers;
  for (const char* line : {R"({"op":"load","scene":"GamePlay"})", R"({"op":"push","from":"x","data":{"k":"v"}})",
                           R"({"op":"run","frames":3})", R"({"op":"events"})", R"({"op":"prefs"})"})
    answers += session.HandleLine(line) + "\n";
  EXPECT_NE(answers.find("Received Registration Token"), std::string::npos) << answers;
  EXPECT_NE(answers.find("Received a new message from: x"), std::string::npos) << answers;
  EXPECT_EQ(answers.find(FakeMessagingBackend::kFakeToken), std::string::npos) << answers;
}

// Several network threads push while the main thread reloads the scene, so subscriptions
// end and begin while handlers run: every message is logged exactly once and nothing runs
// on a destroyed component.
TEST(ThreadHandOff, PushesDuringSceneReloadsAreEachLoggedOnce) {
  Log::Clear();
  tov::HeadlessHost host;
  host.engine().RegisterScene("Services", [](tov::Scene& s) {
    s.CreateObject("PushNotification")->AddComponent<PushNotification>();
  });
  host.engine().LoadSceneNow("Services");
  host.Frame();
  // No more than the SDK holds for a listener to come, so none may be dropped.
  constexpr int kSenders = 4, kEach = static_cast<int>(tov::MessagingHub::kMaxHeld) / 4;
  std::atomic<bool> go{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < kSenders; ++t) {
    senders.emplace_back([&host, &go, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) host.messaging().Push({.from = "s" + std::to_string(t) + "-" + std::to_string(i)});
    });
  }
  go.store(true);
  for (int reload = 0; reload < 40; ++reload) {
    host.engine().LoadSceneNow("Services");
    host.Frame();
  }
  for (std::thread& s : senders) s.join();
  host.messaging().WaitIdle();

  std::vector<std::string> lines = Log::Lines();
  for (int t = 0; t < kSenders; ++t) {
    for (int i = 0; i < kEach; ++i) {
      const std::string line = "Received a new message from: s" + std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
  }
}

}  // namespace
