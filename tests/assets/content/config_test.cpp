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

TEST(Config, TheShippedFileLoads) {
  Result<GameConfig> c = LoadConfig(std::filesystem::path(TOVARIN_SOURCE_DIR) / "content" / "config.json");
  ASSERT_TRUE(c.Ok()) << c.error;
  EXPECT_EQ(c.value.storePage.rfind("https://", 0), 0u);
  EXPECT_FALSE(c.value.applicationId.empty());
  EXPECT_GE(c.value.feedbackMovetime, 0.8f);
}

TEST(Config, BadValuesAreNamedByTheirPlace) {
  const std::string good = R"("store": {"page": "https://example.org/app", "applicationId": "com.example"})";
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
      {"{" + good + R"(, "feedback": {"movetime": 2}, "ads": {}})", "ads: unknown key"},
      {"[]", "expected a JSON object at the top level"},
  };
  for (const auto& [text, expected] : kCases) {
    SCOPED_TRACE(text);
    tov::testing::TempDir dir;
    std::ofstream(dir / "config.json") << text;
    Result<GameConfig> c = LoadConfig(dir / "config.json");
    ASSERT_FALSE(c.Ok());
    std::string want = (dir / "config.json").generic_string() + ": " + expected;
    EXPECT_EQ(c.error.substr(0, want.size()), want) << c.error;
    EXPECT_TRUE(c.value.storePage.empty() && c.value.applicationId.empty()) << "half-loaded";
  }
}

}  // namespace
