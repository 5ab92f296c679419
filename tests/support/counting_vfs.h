#pragma once
// A SQLite file layer over the system's own that counts the syncs the stores ask for (per
// kind of file) and the bytes they write, and can make writes fail, for tests of durability and its cost. Installed
// as the default for the connections opened while it lives; one at a time.
#include <atomic>

namespace tov::testing {

class CountingVfs {
 public:
  CountingVfs();
  ~CountingVfs();
  CountingVfs(const CountingVfs&) = delete;
  CountingVfs& operator=(const CountingVfs&) = delete;

  /// Syncs of main database files, of write-ahead logs, and of anything.
  int databaseSyncs() const { return databaseSyncs_; }
  int logSyncs() const { return logSyncs_; }
  int syncs() const { return syncs_; }
  /// Bytes written to any file.
  long long bytesWritten() const { return bytesWritten_; }
  void ResetCounts() {
    databaseSyncs_ = logSyncs_ = syncs_ = 0;
    bytesWritten_ = 0;
  }

  /// From now on the first `writes` writes succeed and every later one fails with an I/O
  /// error, until Heal().
  void FailWritesAfter(int writes) { writesLeft_ = writes; }
  void Heal() { writesLeft_ = -1; }

  // Called by the file layer.
  void CountSync(bool database, bool log);
  /// Counts a write of `bytes` that is allowed.
  bool AllowWrite(int bytes);

 private:
  std::atomic<int> databaseSyncs_{0}, logSyncs_{0}, syncs_{0};
  std::atomic<int> writesLeft_{-1};
  std::atomic<long long> bytesWritten_{0};
};

}  // namespace tov::testing
