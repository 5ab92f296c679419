/*
 * Keeps armed reminders in one SQLite table, on disk or in memory, so that they can be listed,
 * claimed when due and put back when they could not be shown. Open or OpenInMemory gets a
 * connection and Make prepares the statements, which the methods then reuse, resetting them on
 * exit. ClaimDue removes the rows it returns, so a caller that fails to show one has to hand it to
 * Restore. The statements and the failure flag are shared and there is no mutex here, so callers
 * must not overlap their calls.
 */
#include "platform/notifications/reminder_store.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/storage/sqlite_file.h"

namespace tov {
namespace fs = std::filesystem;
using sqlite_file::BindText;
using sqlite_file::ColumnText;
using sqlite_file::ResetOnExit;

namespace {

// Marks the file as ours ("TovR").
const sqlite_file::Kind kScheduleKind{
    .applicationId = 0x546f7652,
    .schemaVersion = 1,
    .createSql = "CREATE TABLE reminders ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " due_ms INTEGER NOT NULL,"
                 " title TEXT NOT NULL,"
                 " message TEXT NOT NULL,"
                 " small_icon TEXT NOT NULL,"
                 " color_r REAL NOT NULL, color_g REAL NOT NULL, color_b REAL NOT NULL, color_a REAL NOT NULL,"
                 " silent INTEGER NOT NULL,"
                 " data TEXT NOT NULL);"
                 "CREATE INDEX reminders_by_due ON reminders (due_ms, id)",
    .what = "reminder schedule",
};

// Row reads these by position, 0 to 10, and insertWithId binds them as ?1 to ?11. A change of
// order here has to be made in Row, Insert and the insert text too.
constexpr const char* kColumns = "id, due_ms, title, message, small_icon, color_r, color_g, color_b, color_a, silent, data";

std::string Sql(const std::string& head, const std::string& tail = {}) { return head + tail; }

struct Statements {
  // Numbering starts at ?2 so that Insert can bind both insert statements with the same indexes;
  // the id is left to AUTOINCREMENT.
  std::string insert = "INSERT INTO reminders (due_ms, title, message, small_icon, color_r, color_g, color_b, color_a,"
                       " silent, data) VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
  // OR REPLACE: a row that already has this id is overwritten instead of making the insert fail.
  std::string insertWithId = Sql("INSERT OR REPLACE INTO reminders (") + kColumns +
                             ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
  std::string pending = Sql("SELECT ") + kColumns + " FROM reminders ORDER BY due_ms, id";
  std::string nextDue = "SELECT min(due_ms) FROM reminders";
  // One statement, so two processes claiming at once never both get a notification.
  std::string claim = Sql("DELETE FROM reminders WHERE due_ms <= ?1 RETURNING ") + kColumns;
};

ScheduledNotification Row(sqlite3_stmt* s) {
  ScheduledNotification n;
  n.id = sqlite3_column_int(s, 0);
  n.due = Clock::FromUnixMs(sqlite3_column_int64(s, 1));
  n.title = ColumnText(s, 2);
  n.message = ColumnText(s, 3);
  n.smallIcon = ColumnText(s, 4);
  n.smallIconColor = {static_cast<float>(sqlite3_column_double(s, 5)), static_cast<float>(sqlite3_column_double(s, 6)),
                      static_cast<float>(sqlite3_column_double(s, 7)), static_cast<float>(sqlite3_column_double(s, 8))};
  n.silent = sqlite3_column_int(s, 9) != 0;
  n.data = ColumnText(s, 10);
  return n;
}

// SQLite promises no order for the rows of RETURNING, so claimed rows are sorted here, in the same
// order as the pending query.
void SortByDue(std::vector<ScheduledNotification>& list) {
  std::sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
}

}  // namespace

std::unique_ptr<ReminderStore> ReminderStore::Make(sqlite3* db, fs::path path, sqlite_file::OpenFailure* failure) {
  // The store owns the connection from here on: if preparing fails, its destructor closes it.
  std::unique_ptr<ReminderStore> store(new ReminderStore(db, std::move(path)));
  Statements sql;
  if (!sqlite_file::PrepareAll(db,
                               {{&store->insert_, sql.insert.c_str()},
                                {&store->insertWithId_, sql.insertWithId.c_str()},
                                {&store->deleteAll_, "DELETE FROM reminders"},
                                {&store->pending_, sql.pending.c_str()},
                                {&store->nextDue_, sql.nextDue.c_str()},
                                {&store->claim_, sql.claim.c_str()}},
                               failure))
    return nullptr;
  return store;
}

std::unique_ptr<ReminderStore> ReminderStore::Open(const fs::path& path) {
  std::string why;
  std::unique_ptr<ReminderStore> store;
  auto open = [&](const std::string& file, sqlite_file::OpenFailure* failure) {
    sqlite3* db = sqlite_file::OpenConnection(file, kScheduleKind, failure);
    if (db) store = Make(db, path, failure);
    return store != nullptr;
  };
  if (sqlite_file::OpenSettingAside(path, "notifications", open, &why)) return store;
  Log::Write("notifications: cannot open " + path.string() + ": " + why + "; keeping the reminders in memory for this run");
  return OpenInMemory();
}

std::unique_ptr<ReminderStore> ReminderStore::OpenInMemory() {
  sqlite_file::OpenFailure failure;
  sqlite3* db = sqlite_file::OpenConnection(":memory:", kScheduleKind, &failure);
  std::unique_ptr<ReminderStore> store = db ? Make(db, {}, &failure) : nullptr;
  assert(store && "an in-memory database fails only without memory");
  return store;
}

ReminderStore::ReminderStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

ReminderStore::~ReminderStore() {
  // Statements go before the connection, which SQLite would otherwise keep alive until the last of
  // them is finalized.
  for (sqlite3_stmt* s : {insert_, insertWithId_, deleteAll_, pending_, nextDue_, claim_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

void ReminderStore::ReportFailure(const std::string& what) {
  // One line until a change succeeds again: a full disk would otherwise log on every call.
  if (failing_) return;
  // Cleared by a successful Insert, CancelAll or ClaimDue; a successful read leaves it set.
  failing_ = true;
  Log::Write("notifications: " + what + ": " + sqlite3_errmsg(db_));
}

// Writes one row, under its own id when keepId is set and otherwise under a new one. On failure id
// is left untouched, and the caller does the reporting.
bool ReminderStore::Insert(const ScheduledNotification& n, bool keepId, int* id) {
  sqlite3_stmt* s = keepId ? insertWithId_ : insert_;
  ResetOnExit reset{s};
  if (keepId) sqlite3_bind_int(s, 1, n.id);
  sqlite3_bind_int64(s, 2, Clock::ToUnixMs(n.due));
  BindText(s, 3, n.title);
  BindText(s, 4, n.message);
  BindText(s, 5, n.smallIcon);
  const float rgba[] = {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a};
  // Red, green, blue and alpha go to ?6, ?7, ?8 and ?9.
  for (int i = 0; i < 4; ++i) sqlite3_bind_double(s, 6 + i, rgba[i]);
  sqlite3_bind_int(s, 10, n.silent ? 1 : 0);
  BindText(s, 11, n.data);
  if (sqlite3_step(s) != SQLITE_DONE) return false;
  *id = static_cast<int>(sqlite3_last_insert_rowid(db_));
  failing_ = false;
  return true;
}

// 0 can stand for failure because the ids SQLite hands out here start at 1.
int ReminderStore::Add(const ScheduledNotification& n) {
  int id = 0;
  if (Insert(n, false, &id)) return id;
  ReportFailure("cannot arm the reminder \"" + n.message + "\"");
  return 0;
}

// The id survives the round trip: a reminder claimed as 7 comes back as 7, so an id the game was
// given earlier still fits.
bool ReminderStore::Restore(const ScheduledNotification& n) {
  int id = 0;
  if (Insert(n, true, &id)) return true;
  ReportFailure("cannot put back the reminder " + std::to_string(n.id));
  return false;
}

// Leaves the id counter alone: after reminders 1 to 3 are cancelled, the next one armed is 4.
bool ReminderStore::CancelAll() {
  ResetOnExit reset{deleteAll_};
  if (sqlite3_step(deleteAll_) == SQLITE_DONE) {
    failing_ = false;
    return true;
  }
  ReportFailure("cannot cancel the reminders");
  return false;
}

bool ReminderStore::EraseAll() {
  // AUTOINCREMENT keeps its counter in sqlite_sequence, so deleting that row makes ids start at 1
  // again. IMMEDIATE takes the write lock up front, and the transaction makes both deletes take
  // effect together.
  int rc = sqlite3_exec(db_,
                        "BEGIN IMMEDIATE; DELETE FROM reminders;"
                        " DELETE FROM sqlite_sequence WHERE name = 'reminders'; COMMIT;",
                        nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  // Reported before the rollback, which would replace the connection's error message. The
  // rollback's own result is ignored, since there is nothing to undo when BEGIN itself failed.
  ReportFailure("cannot erase the reminders");
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// Reads to the end of the statement. When ok comes back false, the result holds the rows read
// before the error.
std::vector<ScheduledNotification> ReminderStore::Rows(sqlite3_stmt* stmt, bool* ok) {
  std::vector<ScheduledNotification> out;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back(Row(stmt));
  *ok = rc == SQLITE_DONE;
  return out;
}

std::vector<ScheduledNotification> ReminderStore::Pending() {
  ResetOnExit reset{pending_};
  bool ok = false;
  std::vector<ScheduledNotification> out = Rows(pending_, &ok);
  if (!ok) ReportFailure("cannot read the reminders");
  return out;
}

// Gives nullopt both for an empty schedule and for a failed read; the latter is also reported.
std::optional<WallTime> ReminderStore::NextDue() {
  ResetOnExit reset{nextDue_};
  if (sqlite3_step(nextDue_) != SQLITE_ROW) {
    ReportFailure("cannot read the reminders");
    return std::nullopt;
  }
  // min() over an empty table still yields one row, holding NULL. Read as a number that would be
  // 0, a time in 1970, and would look overdue.
  if (sqlite3_column_type(nextDue_, 0) == SQLITE_NULL) return std::nullopt;
  return Clock::FromUnixMs(sqlite3_column_int64(nextDue_, 0));
}

// Takes the reminders due at or before now, soonest first; one due at exactly this millisecond is
// included.
std::vector<ScheduledNotification> ReminderStore::ClaimDue(WallTime now) {
  ResetOnExit reset{claim_};
  sqlite3_bind_int64(claim_, 1, Clock::ToUnixMs(now));
  bool ok = false;
  std::vector<ScheduledNotification> out = Rows(claim_, &ok);
  if (!ok) {
    // The delete is undone with the statement: nothing was claimed.
    ReportFailure("cannot take the due reminders");
    return {};
  }
  failing_ = false;
  SortByDue(out);
  return out;
}

}  // namespace tov
