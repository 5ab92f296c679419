#pragma once
// The process-wide preferences that game code reads and writes without knowing the file.
// The host installs the store it opened; until then (and in unit tests) an empty store in
// memory serves. Main thread only; nothing here throws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace tov {

class Prefs {
 public:
  /// Makes `store` the process-wide store (the previous one is closed); null installs a
  /// fresh empty store in memory.
  static void Install(std::unique_ptr<PrefsStore> store);
  /// Closes the installed store and goes back to a fresh empty one in memory.
  static void Uninstall() { Install(nullptr); }
  /// The store in use.
  static PrefsStore& Store();

  static std::int32_t GetInt(std::string_view key) { return Store().GetInt(key); }
  static float GetFloat(std::string_view key) { return Store().GetFloat(key); }
  static std::string GetString(std::string_view key) { return Store().GetString(key); }
  /// Setters return once the value is on disk (true), or false after logging a failure.
  static bool SetInt(std::string_view key, std::int32_t value) { return Store().SetInt(key, value); }
  static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
  static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
  /// Adds to a stored integer in the database itself (see PrefsStore::AddInt): no other
  /// process's change is lost.
  static bool AddInt(std::string_view key, std::int32_t change) { return Store().AddInt(key, change); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
  static bool DeleteAll() { return Store().DeleteAll(); }
  /// Every stored entry sorted by key.
  static std::vector<PrefsEntry> All() { return Store().All(); }

  /// The installed store's changes made within its scope reach the disk together, and what
  /// it reads and writes meanwhile is atomic across processes (PrefsStore::Transaction).
  class Transaction : public PrefsStore::Transaction {
   public:
    Transaction() : PrefsStore::Transaction(Store()) {}
  };

  /// The installed store's SaveProblem() the first time it has one, then empty until another
  /// store is installed: hosts poll it and tell the player once that progress cannot be
  /// saved, where the player looks (stderr, the window).
  static std::string TakeSaveProblem();
};

}  // namespace tov
