#pragma once
// The key-value preferences store: one integer, float or text value per key, kept in a
// SQLite database (WAL mode, synced on every write) or in memory.
//
// Reads of an absent key, or of a key written with another type, give the plain default of
// the type asked: 0, 0.0f or "". Writing a key with a new type replaces the old value.
// Not thread-safe: use it from the main thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

enum class PrefsType { Int, Float, Text };

/// "int", "float" or "text".
std::string_view PrefsTypeName(PrefsType type);

/// One stored value; only the field that matches `type` is meaningful.
struct PrefsEntry {
  std::string key;
  PrefsType type = PrefsType::Int;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string textValue;
};

namespace prefs_detail {
class PrefsDb;
}

class PrefsStore {
 public:
  /// Opens or creates the database file at `path` (and its parent folders), mode 0600.
  /// A damaged database is renamed aside to "<path>.damaged-<n>" with its -wal and -shm
  /// files, and the store starts empty; one log line says so. If the file cannot be used at
  /// all the store keeps its values in memory (Persistent() is false), also with one log line.
  /// Never returns null.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& path);
  /// An empty store that lives in memory only.
  static std::unique_ptr<PrefsStore> OpenInMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key);
  float GetFloat(std::string_view key);
  std::string GetString(std::string_view key);

  /// Each setter returns true once the value is on disk (synced). On a database error (disk
  /// full, locked by another process) it logs one line (none more until a write succeeds),
  /// keeps the value readable for this run, retries it after the next successful write, and
  /// returns false.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// True if the key holds a value of any type.
  bool HasKey(std::string_view key);
  /// Removes the key (any type); true once that is on disk.
  bool DeleteKey(std::string_view key);
  /// Removes every key; true once that is on disk.
  bool DeleteAll();
  /// Every stored entry, sorted by key (byte order).
  std::vector<PrefsEntry> All();

  /// The database file, or an empty path for a store in memory.
  const std::filesystem::path& Path() const { return path_; }
  /// False for a store in memory, including one that fell back after the file failed.
  bool Persistent() const { return !path_.empty(); }

 private:
  PrefsStore(std::unique_ptr<prefs_detail::PrefsDb> db, std::filesystem::path path);
  bool Put(PrefsEntry entry);
  bool Lookup(std::string_view key, PrefsEntry* out);
  void RetryUnsaved();
  void ReportFailure(std::string_view what, bool write);
  void ReportSuccess() { failing_ = false; }

  std::unique_ptr<prefs_detail::PrefsDb> db_;
  std::filesystem::path path_;
  // Writes the database refused, newest per key; nullopt marks a refused delete. Reads see
  // them first so the game stays consistent for this run.
  std::map<std::string, std::optional<PrefsEntry>, std::less<>> unsaved_;
  bool failing_ = false;
};

}  // namespace tov
