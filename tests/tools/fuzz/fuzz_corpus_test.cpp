// Every stored fuzz input (fuzz/corpus/NAME: the seeds, and each crash a fuzzer found once it
// was fixed) runs through its target in the normal build: a target aborts on a broken
// promise, and a crash found once stays found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& name) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(TOVARIN_SOURCE_DIR) / "fuzz" / "corpus" / name))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpus, EveryStoredInputRunsCleanThroughItsTarget) {
  for (const char* name : {"content", "runner", "prefs", "inbox", "reminders"}) {
    fuzz::Target target = fuzz::Find(name);
    ASSERT_NE(target, nullptr) << name;
    std::vector<fs::path> files = Inputs(name);
    EXPECT_FALSE(files.empty()) << "no stored inputs for " << name;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
  tov::Log::Clear();
}

}  // namespace
