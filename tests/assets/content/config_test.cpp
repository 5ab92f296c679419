// content/config.json: the shipped file loads, and a bad one gets one error naming the
// place, with nothing half-loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/content/config.h"
#include "support/temp_dir.h"

namespace {

using content::GameConfig;
using content::LoadConfig;
using content::Result;

// Reads the real file from the source tree, so a bad edit to the shipped configuration fails here.
TEST(Config, TheShippedFileLoads) {
  Result<GameConfig> c = LoadConfig(std::filesystem::path(TOVARIN_SOURCE_DIR) / "content" / "config.json");
  ASSERT_TRUE(c.Ok()) << c.error;
  EXPECT_EQ(c.value.storePage.rfind("https://", 0), 0u);
  EXPECT_FALSE(c.value.applicationId.empty());
  // 0.8 is also the lowest value the loader accepts, as the range error further down shows.
  EXPECT_GE(c.value.feedbackMovetime, 0.8f);
  const content::AdsConfig& ads = c.value.ads;
  for (const std::string* id : {&ads.rewardedAdUnitId, &ads.testRewardedAdUnitId, &ads.testDeviceId, &ads.secondaryGameId})
    EXPECT_FALSE(id->empty());
  // Catches the same id being pasted into both places.
  EXPECT_NE(ads.rewardedAdUnitId, ads.testRewardedAdUnitId);
  EXPECT_EQ(ads.standIn.primary.fillRate, 1.0);
  EXPECT_EQ(ads.standIn.primary.loadSeconds, 0.5);
}

// Only the ids are required; the stand-ins' numbers keep their defaults when left out.
TEST(Config, AdsStandInSettingsAreOptionalAndChecked) {
  // Left open on purpose: "ads" and the top-level object still lack their closing braces, so each
  // text appended below can add a "standIn" first and then close both.
  const std::string head = R"({"store": {"page": "https://example.org/app", "applicationId": "com.example"},
      "feedback": {"movetime": 2}, "ads": {"primary": {"rewardedAdUnitId": "u/1", "testRewardedAdUnitId": "t-1",
      "testDeviceId": "d1"}, "secondary": {"gameId": "g1", "testMode": false})";
  {
    tov::testing::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadConfig reads it.
    std::ofstream(dir / "config.json") << head + "}}";
    Result<GameConfig> c = LoadConfig(dir / "config.json");
    ASSERT_TRUE(c.Ok()) << c.error;
    EXPECT_FALSE(c.value.ads.secondaryTestMode);
    // The head has no "standIn", so these two numbers can come from the defaults alone.
    EXPECT_EQ(c.value.ads.standIn.secondary.readySeconds, 0.5);
    EXPECT_EQ(c.value.ads.standIn.videoSeconds, 5.0);
  }
  // One case each for a number above its range, a number below it (0 where 1 is the minimum), an
  // unknown key and a wrong type.
  const std::pair<std::string, std::string> kCases[] = {
      {R"(, "standIn": {"primary": {"fillRate": 1.5}}}})", "ads.standIn.primary.fillRate: expected a number from 0 to 1"},
      {R"(, "standIn": {"videoSeconds": 0}}})", "ads.standIn.videoSeconds: expected a number from 1 to 60"},
      {R"(, "standIn": {"secondary": {"ready": true}}}})", "ads.standIn.secondary.ready: unknown key"},
      {R"(, "standIn": []}})", "ads.standIn: expected an object"},
  };
  for (const auto& [tail, expected] : kCases) {
    SCOPED_TRACE(tail);
    tov::testing::TempDir dir;
    std::ofstream(dir / "config.json") << head + tail;
    Result<GameConfig> c = LoadConfig(dir / "config.json");
    ASSERT_FALSE(c.Ok());
    // Searches inside the error because it starts with the temporary folder's path.
    EXPECT_NE(c.error.find(expected), std::string::npos) << c.error;
  }
}

TEST(Config, BadValuesAreNamedByTheirPlace) {
  // A fragment without outer braces, so that each case can put other sections beside it.
  const std::string good = R"("store": {"page": "https://example.org/app", "applicationId": "com.example"})";
  // Several texts have more than one fault and so fix the order of the checks. "moveTime" also
  // leaves "movetime" missing, and "nope" comes with no "ads", yet the unknown key is the one
  // reported. Without both "feedback" and "ads", "feedback" is named.
  const std::pair<std::string, std::string> kCases[] = {
      {"{" + good + "}", "feedback: missing"},
      {R"({"feedback": {"movetime": 2}})", "store: missing"},
      {"{" + good + R"(, "feedback": {"movetime": 0.1}})", "feedback.movetime: expected a number of seconds from 0.8 to 60"},
      {"{" + good + R"(, "feedback": {"movetime": "long"}})", "feedback.movetime: expected a number"},
      {"{" + good + R"(, "feedback": {"moveTime": 2}})", "feedback.moveTime: unknown key"},
      {R"({"store": {"page": "file:///etc/passwd", "applicationId": "a"}, "feedback": {"movetime": 2}})",
       "store.page: expected an http, https or market address"},
      {R"({"store": {"page": "https://x.org/a#b", "applicationId": "a"}, "feedback": {"movetime": 2}})", "store.page: expected"},
      {R"({"store": {"page": "https://x.org/a", "applicationId": ""}, "feedback": {"movetime": 2}})",
       "store.applicationId: expected a text of 1 to 512 characters"},
      {R"({"store": {"page": "https://x.org/a"}, "feedback": {"movetime": 2}})", "store.applicationId: missing"},
      {"{" + good + R"(, "feedback": {"movetime": 2}, "ads": {}})", "ads.primary: missing"},
      {"{" + good + R"(, "feedback": {"movetime": 2}})", "ads: missing"},
      {"{" + good + R"(, "feedback": {"movetime": 2}, "ads": {"primary": {"rewardedAdUnitId": "a b",
          "testRewardedAdUnitId": "t", "testDeviceId": "d"}}})",
       "ads.primary.rewardedAdUnitId: expected an id of 1 to 128 letters, digits and - _ . : / ~"},
      {"{" + good + R"(, "feedback": {"movetime": 2}, "ads": {"primary": {"rewardedAdUnitId": "a",
          "testRewardedAdUnitId": "t", "testDeviceId": "d"}, "secondary": {"gameId": "g", "testMode": "yes"}}})",
       "ads.secondary.testMode: expected true or false"},
      {"{" + good + R"(, "feedback": {"movetime": 2}, "nope": 1})", "nope: unknown key"},
      {"[]", "expected a JSON object at the top level"},
  };
  for (const auto& [text, expected] : kCases) {
    SCOPED_TRACE(text);
    tov::testing::TempDir dir;
    std::ofstream(dir / "config.json") << text;
    Result<GameConfig> c = LoadConfig(dir / "config.json");
    // ASSERT leaves the test at the first text that loads; the trace above says which one it was.
    ASSERT_FALSE(c.Ok());
    std::string want = (dir / "config.json").generic_string() + ": " + expected;
    // Compares just the beginning, so an expected text may stop early, as "store.page: expected"
    // does.
    EXPECT_EQ(c.error.substr(0, want.size()), want) << c.error;
    // Many cases have a valid store section and a fault elsewhere; a loader that returned what it
    // had read so far would be caught here.
    EXPECT_TRUE(c.value.storePage.empty() && c.value.applicationId.empty()) << "half-loaded";
  }
}

}  // namespace
