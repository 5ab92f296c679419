// tovarin: the game.
//
//   tovarin [--data-dir DIR]                   the game in a window
//   tovarin --headless --autoplay --levels N [--seed S] [--data-dir DIR]
//                                              the bot plays N levels from the stored one on
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/tovarin/headless_autoplay.h"
#include "platform/device/data_folder.h"

namespace {

constexpr const char* kUsage =
    "usage: tovarin [--data-dir DIR]\n"
    "       tovarin --headless --autoplay --levels N [--seed S] [--data-dir DIR]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tovarin: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A whole number from `min` up, or nullopt.
std::optional<long long> WholeNumber(const char* text, long long min) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < min) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, autoplay = false;
  HeadlessAutoplayOptions run;
  std::optional<std::filesystem::path> dataDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--autoplay") {
      autoplay = true;
    } else if (arg == "--levels" && hasValue) {
      auto n = WholeNumber(argv[++i], 1);
      if (!n || *n > 100000) return Usage("--levels wants a whole number from 1 to 100000");
      run.levels = static_cast<int>(*n);
    } else if (arg == "--seed" && hasValue) {
      auto n = WholeNumber(argv[++i], 0);
      if (!n) return Usage("--seed wants a whole number, 0 or more");
      run.seed = static_cast<uint64_t>(*n);
    } else if (arg == "--data-dir" && hasValue) {
      dataDir = std::filesystem::path(argv[++i]);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Usage("unknown argument \"" + arg + "\"");
    }
  }

  std::string error;
  run.dataDir = tov::DataFolder::Resolve(dataDir, &error);
  if (run.dataDir.empty()) {
    std::fprintf(stderr, "tovarin: %s\n", error.c_str());
    return 1;
  }
  if (headless) {
    if (!autoplay) return Usage("--headless runs only with --autoplay (nobody is there to play)");
    return RunHeadlessAutoplay(run);
  }
  std::fprintf(stderr,
               "tovarin: this build has no window mode yet; run \"tovarin --headless --autoplay --levels N\" "
               "to watch the bot play headless\n");
  return 1;
}
