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

namespace db_files {
class PrefsDb;
}

class PrefsStore {
 public:
  /// The database's name in the game's data folder.
  static constexpr const char* kFileName = "prefs.db";

  /// Opens or creates the database file at `path` (and its parent folders), mode 0600.
  /// A damaged database is renamed aside to "<path>.damaged-<n>" with its -wal and -shm
  /// files, and the store starts empty; a -wal holding frames that cannot be applied is
  /// copied aside the same way (with the database as found) before the values it still
  /// holds are taken in. A file that can be read but not written (read-only file, folder or
  /// mount, full disk) is opened read-only: the stored values show, and changes are kept in
  /// memory and saved once the file can be written again. A file that cannot be used at all
  /// (or a path longer than SQLite opens) leaves the store in memory. Each of these logs one
  /// line; SaveProblem() says why changes are not saved. Never returns null.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& path);
  /// An empty store that lives in memory only.
  static std::unique_ptr<PrefsStore> OpenInMemory();
  /// Open(dir / kFileName), or OpenInMemory() for an empty `dir`.
  static std::unique_ptr<PrefsStore> OpenInFolder(const std::filesystem::path& dir);
  /// Empty if a database can be opened at `path` as far as its length goes, else an error
  /// naming the length and SQLite's limit.
  static std::string PathProblem(const std::filesystem::path& path);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key);
  float GetFloat(std::string_view key);
  std::string GetString(std::string_view key);

  /// Each setter returns true once the value is on disk (one sync of the write-ahead log, so
  /// it survives a kill and a power loss). On a failure (disk full, locked by another process,
  /// read-only) it logs one line (none more until a write succeeds), keeps the value readable
  /// for this run, retries it with the next write, and returns false. Inside a Transaction
  /// setters only record the change and return true; the transaction's Commit tells.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  /// Adds `change` to the stored integer (absent, or of another type, counts as 0), held to
  /// the 32-bit range, in the database itself: a change another process makes in between
  /// is never lost, also when this one is retried after a failure. True once on disk.
  bool AddInt(std::string_view key, std::int32_t change);

  /// True if the key holds a value of any type.
  bool HasKey(std::string_view key);
  /// Removes the key (any type); true once that is on disk.
  bool DeleteKey(std::string_view key);
  /// Removes every key; true once that is on disk.
  bool DeleteAll();
  /// Every stored entry, sorted by key (byte order).
  std::vector<PrefsEntry> All();

  /// Changes made while a Transaction lives reach the disk together or not at all (a kill
  /// in between leaves the values before it), when it commits or ends. Reads see them at
  /// once. The outermost one holds the database's write lock from its start (waiting a
  /// moment for another process that has it), so what it reads stays current and a
  /// read-modify-write inside it is atomic across processes. Transactions nest: only the
  /// outermost one writes. To record a win's coins with the level advance:
  ///   PrefsStore::Transaction t(store); store.AddInt("Coins", 50); store.AddInt("Level", 1);
  class Transaction {
   public:
    explicit Transaction(PrefsStore& store) : store_(&store) { store_->Enter(); }
    ~Transaction() { Commit(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Ends the transaction; true once its changes (and any kept from before) are on disk.
    bool Commit();

   private:
    PrefsStore* store_;
  };

  /// The database file, or an empty path for a store in memory.
  const std::filesystem::path& Path() const { return path_; }
  /// True while changes reach the file; false for a store in memory, one opened read-only,
  /// and one that fell back after the file failed.
  bool Persistent() const;
  /// Why changes are not being saved, one line ("… prefs.db: attempt to write a readonly
  /// database"); empty while they are, and for a store in memory by choice.
  const std::string& SaveProblem() const { return saveProblem_; }
  /// Transactions written to the database so far (each setter outside a Transaction is one).
  uint64_t writes() const { return writes_; }

 private:
  // A change not yet in the database: a value set, a delete (no entry), or a sum to add
  // to whatever the database holds when it is written.
  struct Pending {
    std::optional<PrefsEntry> entry;
    bool adds = false;
    std::int64_t add = 0;
  };
  using Changes = std::map<std::string, Pending, std::less<>>;

  PrefsStore(std::unique_ptr<db_files::PrefsDb> db, std::filesystem::path path);
  void Enter();
  bool Change(std::string_view key, Pending change);
  // What the database holds for `key`, without the unsaved changes.
  bool Stored(std::string_view key, PrefsEntry* out);
  std::int32_t Stored(std::string_view key);
  bool Save();
  bool WriteChanges();
  bool Reconnect();
  bool Lookup(std::string_view key, PrefsEntry* out);
  void ReportFailure(const std::string& what, const std::string& why, bool write);
  void ReportSuccess();

  // Null while the file cannot be used at all.
  std::unique_ptr<db_files::PrefsDb> db_;
  std::filesystem::path path_;
  // Changes not yet in the database, newest per key (in a transaction, or refused by the
  // database). Reads see them first so the game stays consistent.
  Changes unsaved_;
  // DeleteAll not yet in the database: nothing it holds counts.
  bool wipeUnsaved_ = false;
  int depth_ = 0;
  uint64_t writes_ = 0;
  // The path can never be opened (too long): no retry.
  bool hopeless_ = false;
  bool failing_ = false;
  std::string saveProblem_;
};

}  // namespace tov
