#include "platform/prefs/prefs_store.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/core/log.h"
#include "platform/prefs/prefs_db.h"
#include "platform/storage/database_files.h"
#include "platform/prefs/wal_check.h"

namespace tov {
namespace fs = std::filesystem;
using db_files::OpenFailure;
using db_files::PrefsDb;

namespace {

// A -wal that holds frames SQLite would drop is copied aside with the database first, so the
// evidence survives SQLite taking in what it can and deleting the log on closing. False if
// it is damaged and could not be copied: then the file must only be read.
bool KeepDamagedLog(const fs::path& path, std::string* why) {
  const fs::path wal = db_files::WithSuffix(path, "-wal");
  std::optional<std::string> damage = db_files::FindWalDamage(wal);
  if (!damage) return true;
  fs::path aside;
  if (!db_files::CopyAside(path, &aside, why)) {
    *why = "its write-ahead log holds frames that cannot be applied (" + *damage + ") and could not be kept aside: " + *why;
    return false;
  }
  Log::Write("prefs: write-ahead log damaged (" + *damage + "), kept as " + db_files::WithSuffix(aside, "-wal").string() +
             " beside the database as it was; the values saved before the damage are kept");
  return true;
}

// Opens the file for writing, setting a damaged one aside once; null with `why` if it
// cannot be written (it may still be readable).
std::unique_ptr<PrefsDb> OpenFile(const fs::path& path, std::string* why) {
  auto cannot = [&](const std::string& reason) {
    *why = reason;
    return nullptr;
  };
  if (!db_files::PrepareFile(path, why)) return cannot(*why);
  OpenFailure failure;
  std::unique_ptr<PrefsDb> db;
  if (PrefsDb::Check(path.string(), &failure)) {
    if (!KeepDamagedLog(path, why)) return cannot(*why);
    // Damage that only a writer meets (a header asking for a newer SQLite) shows here.
    db = PrefsDb::Open(path.string(), PrefsDb::Access::ReadWrite, &failure);
    if (db) return db;
  }
  if (!failure.damaged) return cannot(failure.reason);
  fs::path aside;
  if (!db_files::SetAside(path, &aside, why)) return cannot("database damaged (" + failure.reason + ") and " + *why);
  Log::Write("prefs: database damaged, set aside as " + aside.string() + " (" + failure.reason + ")");
  if (!db_files::PrepareFile(path, why)) return cannot(*why);
  db = PrefsDb::Open(path.string(), PrefsDb::Access::ReadWrite, &failure);
  if (!db) return cannot(failure.reason);
  return db;
}

// How long a transaction waits for another process's write lock.
constexpr int kTransactionWaitMs = 2000;

// A pending sum is kept far inside int64 and far outside any 32-bit change.
constexpr std::int64_t kSumBound = std::int64_t{1} << 40;

// `stored + change`, held to the 32-bit range a stored integer has.
std::int32_t StoredSum(std::int64_t stored, std::int64_t change) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(stored + change, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string_view PrefsTypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int: return "int";
    case PrefsType::Float: return "float";
    case PrefsType::Text: return "text";
  }
  return "int";
}

std::string PrefsStore::PathProblem(const fs::path& path) { return db_files::PathLengthProblem(path); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& path) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(nullptr, path));
  std::string why = PathProblem(path);
  store->hopeless_ = !why.empty();
  if (!store->hopeless_) store->db_ = OpenFile(path, &why);
  if (store->db_) return store;
  store->failing_ = true;
  store->saveProblem_ = path.string() + ": " + why;
  // Read-only only from a plain file: SQLite would wait on a pipe for good.
  if (!store->hopeless_ && db_files::PlainOrMissing(path)) {
    OpenFailure failure;
    store->db_ = PrefsDb::Open(path.string(), PrefsDb::Access::ReadOnly, &failure);
    if (store->db_) {
      Log::Write("prefs: cannot write " + path.string() + ": " + why +
                 "; showing the stored values, keeping changes in memory and retrying with each change");
      return store;
    }
  }
  Log::Write("prefs: cannot open " + path.string() + ": " + why + "; keeping preferences in memory for this run");
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  OpenFailure failure;
  std::unique_ptr<PrefsDb> db = PrefsDb::Open(":memory:", PrefsDb::Access::ReadWrite, &failure);
  assert(db && "an in-memory database fails only without memory");
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(db), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInFolder(const fs::path& dir) {
  return dir.empty() ? OpenInMemory() : Open(dir / kFileName);
}

PrefsStore::PrefsStore(std::unique_ptr<PrefsDb> db, fs::path path) : db_(std::move(db)), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
  depth_ = 0;
  Save();
  // A pending wipe counts as one change: DeleteAll followed by two sets of different keys that
  // cannot be saved reports 3.
  if (!unsaved_.empty() || wipeUnsaved_)
    Log::Write("prefs: " + std::to_string(unsaved_.size() + (wipeUnsaved_ ? 1 : 0)) + " changes could not be saved and are lost");
}

bool PrefsStore::Persistent() const { return !path_.empty() && db_ && db_->writable(); }

std::int32_t PrefsStore::GetInt(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Int ? entry.intValue : 0;
}

float PrefsStore::GetFloat(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Float ? entry.floatValue : 0.0f;
}

std::string PrefsStore::GetString(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Text ? std::move(entry.textValue) : std::string();
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  PrefsEntry entry{.key = std::string(key), .type = PrefsType::Int, .intValue = value};
  return Change(key, {.entry = std::move(entry)});
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  PrefsEntry entry{.key = std::string(key), .type = PrefsType::Float, .floatValue = value};
  return Change(key, {.entry = std::move(entry)});
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  PrefsEntry entry{.key = std::string(key), .type = PrefsType::Text, .textValue = std::string(value)};
  return Change(key, {.entry = std::move(entry)});
}

bool PrefsStore::AddInt(std::string_view key, std::int32_t change) {
  auto it = unsaved_.find(key);
  if (it != unsaved_.end() && it->second.adds) {
    // Kept as one sum to add; bounded far beyond any 32-bit change so it never overflows.
    it->second.add = std::clamp<std::int64_t>(it->second.add + change, -kSumBound, kSumBound);
    return depth_ > 0 || Save();
  }
  // Over a value set here (or everything deleted here) the sum is known now.
  if ((it != unsaved_.end()) || wipeUnsaved_) return SetInt(key, StoredSum(GetInt(key), change));
  return Change(key, {.adds = true, .add = change});
}

bool PrefsStore::HasKey(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry);
}

bool PrefsStore::DeleteKey(std::string_view key) { return Change(key, {}); }

bool PrefsStore::DeleteAll() {
  // Earlier pending changes are dropped because the wipe covers them; later ones collect in
  // unsaved_ again. Setting a, calling DeleteAll, then setting b inside a transaction leaves the
  // wipe and b pending, so only b ends up stored.
  unsaved_.clear();
  wipeUnsaved_ = true;
  return depth_ > 0 || Save();
}

std::vector<PrefsEntry> PrefsStore::All() {
  std::vector<PrefsEntry> rows;
  if (db_ && !wipeUnsaved_ && !db_->All(&rows)) ReportFailure("cannot list keys", db_->LastError(), false);
  if (unsaved_.empty()) return rows;
  std::map<std::string, PrefsEntry> merged;
  for (PrefsEntry& row : rows) merged.emplace(row.key, std::move(row));
  for (const auto& [key, change] : unsaved_) {
    if (change.adds) {
      PrefsEntry& entry = merged[key];
      std::int32_t stored = entry.type == PrefsType::Int ? entry.intValue : 0;
      entry = {.key = key, .type = PrefsType::Int, .intValue = StoredSum(stored, change.add)};
    } else if (change.entry) {
      merged.insert_or_assign(key, *change.entry);
    } else {
      merged.erase(key);
    }
  }
  rows.clear();
  for (auto& [key, entry] : merged) rows.push_back(std::move(entry));
  return rows;
}

void PrefsStore::Enter() {
  // The outermost transaction takes the write lock now, so its reads are the latest values
  // and nobody writes in between; it waits longer than a single write does, since without
  // the lock (busy, read-only) its reads may be stale and its changes wait for Save.
  if (depth_++ == 0 && db_ && db_->writable()) db_->Begin(kTransactionWaitMs);
}

bool PrefsStore::Transaction::Commit() {
  // The destructor's call after an explicit Commit ends here, so depth_ drops once per
  // Transaction; the true says nothing about the first call's outcome.
  if (!store_) return true;
  PrefsStore& store = *store_;
  store_ = nullptr;
  // With two nested, the inner one takes depth_ from 2 to 1 and returns true unsaved; the outer
  // one reaches 0 and its result covers both.
  return --store.depth_ > 0 || store.Save();
}

bool PrefsStore::Change(std::string_view key, Pending change) {
  unsaved_.insert_or_assign(std::string(key), std::move(change));
  return depth_ > 0 || Save();
}

bool PrefsStore::Save() {
  if (unsaved_.empty() && !wipeUnsaved_) {
    // A transaction that changed nothing lets the lock go without writing.
    if (db_) db_->Rollback();
    return true;
  }
  if (!Reconnect()) return false;
  if (!WriteChanges()) {
    db_->Rollback();
    ReportFailure("cannot save \"" + (unsaved_.empty() ? std::string("all keys") : unsaved_.begin()->first) + "\"",
                  db_->LastError(), true);
    return false;
  }
  unsaved_.clear();
  wipeUnsaved_ = false;
  ++writes_;
  ReportSuccess();
  return true;
}

// Everything kept in one transaction: a retry after a failure is as atomic as the first try.
bool PrefsStore::WriteChanges() {
  if (!db_->InTransaction() && !db_->Begin()) return false;
  if (wipeUnsaved_ && !db_->DeleteAll()) return false;
  for (const auto& [key, change] : unsaved_) {
    bool written = change.adds ? db_->Add(key, change.add) : change.entry ? db_->Put(*change.entry) : db_->Delete(key);
    if (!written) return false;
  }
  return db_->Commit();
}

bool PrefsStore::Reconnect() {
  if (db_ && db_->writable()) return true;
  if (path_.empty() || hopeless_) return false;
  std::string why;
  // db_ is replaced only on success, so a read-only connection goes on serving reads while retries
  // fail.
  std::unique_ptr<PrefsDb> db = OpenFile(path_, &why);
  if (!db) {
    ReportFailure("cannot write " + path_.string(), path_.string() + ": " + why, true);
    return false;
  }
  db_ = std::move(db);
  Log::Write("prefs: " + path_.string() + " can be written again; saving the changes kept in memory");
  return true;
}

bool PrefsStore::Lookup(std::string_view key, PrefsEntry* out) {
  auto it = unsaved_.find(key);
  if (it != unsaved_.end() && it->second.adds) {
    *out = {.key = std::string(key), .type = PrefsType::Int, .intValue = StoredSum(Stored(key), it->second.add)};
    return true;
  }
  if (it != unsaved_.end()) {
    if (!it->second.entry) return false;
    *out = *it->second.entry;
    return true;
  }
  return Stored(key, out);
}

std::int32_t PrefsStore::Stored(std::string_view key) {
  PrefsEntry entry;
  return Stored(key, &entry) && entry.type == PrefsType::Int ? entry.intValue : 0;
}

bool PrefsStore::Stored(std::string_view key, PrefsEntry* out) {
  if (!db_ || wipeUnsaved_) return false;
  switch (db_->Get(key, out)) {
    case PrefsDb::Read::Found: return true;
    case PrefsDb::Read::Missing: return false;
    case PrefsDb::Read::Error: break;
  }
  ReportFailure("cannot read \"" + std::string(key) + "\"", db_->LastError(), false);
  return false;
}

void PrefsStore::ReportFailure(const std::string& what, const std::string& why, bool write) {
  // Updated before the early return, so SaveProblem() gives the latest reason even when the log
  // stays quiet; a failed read leaves it alone.
  if (write) saveProblem_ = why;
  // One line until a write succeeds again: a full disk would otherwise log on every frame.
  if (failing_) return;
  failing_ = true;
  Log::Write("prefs: " + what + ": " + why +
             (write ? "; keeping the change in memory and retrying with the next write" : "; using the default"));
}

void PrefsStore::ReportSuccess() {
  failing_ = false;
  saveProblem_.clear();
}

}  // namespace tov
