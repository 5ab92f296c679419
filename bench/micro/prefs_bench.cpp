// Cost of the preferences store: a durable write (one synced WAL commit), which the game pays
// on every coin, stock and level change, and a read through the cached statement, which
// pages do on every refresh. TMPDIR chooses the disk the database file goes on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/runner.h"
#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder in the temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tovarin-prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Each iteration is one SetInt, timed alone so the tail shows: p99_us is the figure that
// matters, since a slow write stalls the frame it happens in.
void BM_PrefsSetIntDurable(benchmark::State& state) {
  ScratchDir dir;
  auto store = tov::PrefsStore::Open(dir.path() / "prefs.db");
  if (dir.path().empty() || !store->Persistent()) {
    state.SkipWithError("cannot create a database file in the temporary folder");
    return;
  }
  std::vector<double> samplesUs;
  samplesUs.reserve(static_cast<size_t>(state.max_iterations));
  std::int32_t coins = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool saved = store->SetInt("Coins", ++coins);
    auto end = std::chrono::steady_clock::now();
    if (!saved) {
      state.SkipWithError("a write failed");
      break;
    }
    samplesUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  tov::bench::FrameStats stats = tov::bench::Summarize(samplesUs);
  state.counters["mean_us"] = stats.meanUs;
  state.counters["p99_us"] = stats.p99Us;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntDurable)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = tov::PrefsStore::Open(dir.path() / "prefs.db");
  store->SetInt("Coins", 150);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Coins"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
