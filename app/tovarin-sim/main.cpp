// tovarin-sim: the scenario runner. Reads one JSON command per line on standard input and
// writes one JSON answer per line on standard output; see docs/scenarios.md.
//
//   tovarin-sim [--data-dir DIR] [--threads none]
//
// Without --data-dir the stored values live in a new temporary folder, removed at exit.
// --threads none runs the engine's services as a browser page does, with no threads.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/device/data_folder.h"
#include "platform/prefs/prefs.h"
#include "platform/runner/sim_protocol.h"
#include "scenes/registry.h"
#include "tools/autoplay/autoplay_sim.h"
#include "tools/monkey/monkey_sim.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: tovarin-sim [--data-dir DIR] [--threads none]\n";

// A fresh private folder under the system's temporary folder.
std::optional<fs::path> MakeTempFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "tovarin-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return fs::path(pattern);
}

int Serve(const fs::path& dataDir, tov::Threads threads) {
  tov::SimSession session({.dataDir = dataDir,
                           .registerScenes = [](tov::Engine& engine) { return scenes::RegisterAll(engine); },
                           .threads = threads});
  AddAutoplayOp(session);
  AddMonkeyOp(session);
  // Answers never mention it (they must not differ from run to run); the person running
  // the scenarios learns it once here.
  auto tellSaveProblem = [] {
    if (std::string problem = tov::Prefs::TakeSaveProblem(); !problem.empty())
      std::cerr << "tovarin-sim: progress cannot be saved: " << problem << "\n";
  };
  tellSaveProblem();
  std::string line;
  while (!session.quitRequested() && std::getline(std::cin, line)) {
    std::cout << session.HandleLine(line) << '\n' << std::flush;
    tellSaveProblem();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::optional<fs::path> requested;
  tov::Threads threads = tov::Threads::Own;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data-dir") {
      if (i + 1 >= argc) {
        std::cerr << "tovarin-sim: --data-dir wants a folder\n" << kUsage;
        return 2;
      }
      requested = fs::path(argv[++i]);
    } else if (arg == "--threads") {
      if (i + 1 >= argc || std::string(argv[i + 1]) != "none") {
        std::cerr << "tovarin-sim: --threads wants none\n" << kUsage;
        return 2;
      }
      ++i;
      threads = tov::Threads::None;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "tovarin-sim: unknown argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
  }

  if (requested) {
    std::string error;
    fs::path dir = tov::DataFolder::Resolve(requested, &error);
    if (dir.empty()) {
      std::cerr << "tovarin-sim: " << error << "\n";
      return 1;
    }
    return Serve(dir, threads);
  }

  std::optional<fs::path> temp = MakeTempFolder();
  if (!temp) {
    std::cerr << "tovarin-sim: cannot create a temporary data folder\n";
    return 1;
  }
  int status = Serve(*temp, threads);
  std::error_code ec;
  fs::remove_all(*temp, ec);
  return status;
}
