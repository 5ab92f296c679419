// tovarin-bench sync [--writes N] [--dir FOLDER]: what a durable setter costs against the
// floor the disk sets, a bare 4 KB write and fdatasync of a file of our own, taken in turns
// in the same run on the same disk (FOLDER, default the temporary folder), N of each
// (default 500). Prints p50 and p99 of both in microseconds and their ratios. --warm N
// makes N setters before the timed ones; --append has the bare write lengthen its file
// each time (as a log that was not grown ahead would), to show what that costs. --reopen
// closes the store and opens it again before the timed setters, as a returning player's
// start finds it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/runner.h"
#include "platform/prefs/prefs_store.h"

namespace tov::bench {
namespace {

namespace fs = std::filesystem;

double Percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  size_t idx = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(idx, samples.size() - 1)];
}

template <typename Fn>
double TimeUs(Fn&& fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

int RunSync(const std::vector<std::string>& args) {
  const int writes = std::max(10, std::stoi(Option(args, "--writes", "500")));
  std::string pattern = (fs::path(Option(args, "--dir", fs::temp_directory_path().string())) / "tovarin-sync-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "sync: cannot make a folder like %s\n", pattern.c_str());
    return 1;
  }
  const fs::path dir = pattern;
  int fd = ::open((dir / "bare").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  auto store = PrefsStore::Open(dir / "prefs.db");
  if (fd < 0 || !store->Persistent()) {
    std::fprintf(stderr, "sync: cannot write in %s\n", dir.c_str());
    return 1;
  }
  std::vector<char> page(4096, 'p');
  std::vector<double> setter, bare;
  bool ok = true;
  for (int i = std::stoi(Option(args, "--warm", "0")); i > 0 && ok; --i) ok = store->SetInt("Warm", i);
  if (Flag(args, "--reopen")) {
    store.reset();
    store = PrefsStore::Open(dir / "prefs.db");
    ok = ok && store->Persistent();
  }
  const bool append = Flag(args, "--append");
  off_t at = 0;
  for (int i = 0; i < writes && ok; ++i) {
    setter.push_back(TimeUs([&] { ok = store->SetInt("Coins", i); }));
    bare.push_back(TimeUs([&] {
      ok = ok && ::pwrite(fd, page.data(), page.size(), at) == static_cast<ssize_t>(page.size()) && ::fdatasync(fd) == 0;
      if (append) at += 4120;
    }));
  }
  ::close(fd);
  store.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (!ok) {
    std::fprintf(stderr, "sync: a write failed\n");
    return 1;
  }
  const double s50 = Percentile(setter, 0.5), s99 = Percentile(setter, 0.99);
  const double b50 = Percentile(bare, 0.5), b99 = Percentile(bare, 0.99);
  std::printf(
      "{\"run\":\"sync\",\"writes\":%d,\"setter_p50_us\":%.0f,\"setter_p99_us\":%.0f,\"bare_p50_us\":%.0f,"
      "\"bare_p99_us\":%.0f,\"ratio_p50\":%.2f,\"ratio_p99\":%.2f}\n",
      writes, s50, s99, b50, b99, s50 / b50, s99 / b99);
  return 0;
}

TOVARIN_BENCH_RUN("sync", RunSync);

}  // namespace
}  // namespace tov::bench
