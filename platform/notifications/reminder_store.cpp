/*
 * Keeps the armed notifications as rows of a SQLite table, in memory when the file cannot be
 * opened. Open and OpenInMemory connect and pass the database to Make, which prepares the
 * statements once; later calls run them through a Query, except EraseAll, which sends its own SQL
 * text. Insert numbers its parameters and Row its columns by the order in kColumns, so the three
 * change together. Failures end in ReportFailure, and the failing_ flag it sets is shared by reads
 * and changes.
 */
#include "platform/notifications/reminder_store.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/storage/sqlite_file.h"

namespace tov {
namespace fs = std::filesystem;
using sqlite_file::Query;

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

// The order is a contract: Row reads these columns by position 0 to 10, and Insert binds them as
// parameters 1 to 11.
constexpr const char* kColumns = "id, due_ms, title, message, small_icon, color_r, color_g, color_b, color_a, silent, data";

// Starts the concatenation as a std::string, since two plain C strings cannot be joined with +.
std::string Sql(const std::string& head, const std::string& tail = {}) { return head + tail; }

// Rows due outside the clock's range are damage (edited, or bits gone bad): they read as
// absent and are left in the file, as the preferences' damaged rows are.
const std::string kInRange = "due_ms BETWEEN " + std::to_string(Clock::kEarliestUnixMs) + " AND ";
// kInRange ends right after "AND", so whoever uses it must append an upper bound: this one, or the
// smaller of this and the current time when claiming.
const std::string kLatest = std::to_string(Clock::kLatestUnixMs);

struct Statements {
  // The parameters start at ?2 so that Insert can bind the same numbers for both insert
  // statements; ?1 is the id, which SQLite picks here.
  std::string insert = "INSERT INTO reminders (due_ms, title, message, small_icon, color_r, color_g, color_b, color_a,"
                       " silent, data) VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
  // With OR REPLACE, a row that already has this id is overwritten instead of making the insert
  // fail.
  std::string insertWithId = Sql("INSERT OR REPLACE INTO reminders (") + kColumns +
                             ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
  std::string pending = Sql("SELECT ") + kColumns + " FROM reminders WHERE " + kInRange + kLatest + " ORDER BY due_ms, id";
  // An aggregate without GROUP BY gives one row even when nothing matches, with NULL in it;
  // NextDue relies on this.
  std::string nextDue = "SELECT min(due_ms) FROM reminders WHERE " + kInRange + kLatest;
  std::string outOfRange = "SELECT count(*) FROM reminders WHERE NOT (" + kInRange + kLatest + ")";
  // One statement, so two processes claiming at once never both get a notification.
  std::string claim = Sql("DELETE FROM reminders WHERE ") + kInRange + "min(?1, " + kLatest + ") RETURNING " + kColumns;
};

// Reads the current row of a statement that selects kColumns; q must stand on a row.
ScheduledNotification Row(const Query& q) {
  ScheduledNotification n;
  n.id = static_cast<int>(q.Int(0));
  // In range: every statement that reads rows selects only those.
  n.due = Clock::FromUnixMs(q.Int(1)).value_or(WallTime{});
  n.title = q.Text(2);
  n.message = q.Text(3);
  n.smallIcon = q.Text(4);
  n.smallIconColor = {static_cast<float>(q.Real(5)), static_cast<float>(q.Real(6)), static_cast<float>(q.Real(7)),
                      static_cast<float>(q.Real(8))};
  n.silent = q.Int(9) != 0;
  n.data = q.Text(10);
  return n;
}

// SQLite does not promise an order for the rows of RETURNING, so ClaimDue sorts them here, by the
// same rule as the ORDER BY of the pending statement.
void SortByDue(std::vector<ScheduledNotification>& list) {
  std::sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
}

}  // namespace

std::unique_ptr<ReminderStore> ReminderStore::Make(std::unique_ptr<sqlite_file::Database> db, fs::path path,
                                                   sqlite_file::OpenFailure* failure) {
  // The store owns the database from here on, so a failed prepare destroys both on return.
  std::unique_ptr<ReminderStore> store(new ReminderStore(std::move(db), std::move(path)));
  Statements sql;
  if (!sqlite_file::PrepareAll(*store->db_,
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
  // May be run on a file other than the first one tried, so it opens `file` but gives the store
  // the `path` that was asked for.
  auto open = [&](const std::string& file, sqlite_file::OpenFailure* failure) {
    std::unique_ptr<sqlite_file::Database> db = sqlite_file::OpenConnection(file, kScheduleKind, failure);
    if (db) store = Make(std::move(db), path, failure);
    // Written once a start, and opened by every `--deliver-due`: its log is not grown ahead.
    if (store) store->db_->SettleLog(false);
    return store != nullptr;
  };
  if (sqlite_file::OpenSettingAside(path, "notifications", open, &why)) {
    // Stays 0 when the count cannot be prepared or read: the check only feeds the log line and
    // does not stop the schedule from opening.
    std::int64_t damaged = 0;
    if (sqlite_file::Statement* count = store->db_->Prepare(Statements().outOfRange.c_str())) {
      Query q(*count);
      if (q.Next()) damaged = q.Int(0);
    }
    if (damaged > 0)
      Log::Write("notifications: " + std::to_string(damaged) + " reminders in " + path.string() +
                 " are due outside the clock's range (" + Clock::kEarliestText + " to " + Clock::kLatestText +
                 "); set aside: left in the file and never shown");
    return store;
  }
  Log::Write("notifications: cannot open " + path.string() + ": " + why + "; keeping the reminders in memory for this run");
  // The in-memory store has an empty path, which is what makes Persistent() false.
  return OpenInMemory();
}

std::unique_ptr<ReminderStore> ReminderStore::OpenInMemory() {
  sqlite_file::OpenFailure failure;
  std::unique_ptr<sqlite_file::Database> db = sqlite_file::OpenConnection(":memory:", kScheduleKind, &failure);
  std::unique_ptr<ReminderStore> store = db ? Make(std::move(db), {}, &failure) : nullptr;
  assert(store && "an in-memory database fails only without memory");
  return store;
}

ReminderStore::ReminderStore(std::unique_ptr<sqlite_file::Database> db, fs::path path)
    : db_(std::move(db)), path_(std::move(path)) {}

ReminderStore::~ReminderStore() = default;

void ReminderStore::ReportFailure(const std::string& what) {
  // One line until a change succeeds again: a full disk would otherwise log on every call.
  if (failing_) return;
  failing_ = true;
  Log::Write("notifications: " + what + ": " + db_->LastError());
}

// Writes *id only on success, so a caller's 0 survives a failure. With keepId the row takes n.id;
// otherwise n.id is ignored.
bool ReminderStore::Insert(const ScheduledNotification& n, bool keepId, int* id) {
  Query q(keepId ? *insertWithId_ : *insert_);
  if (keepId) q.Bind(1, n.id);
  q.Bind(2, Clock::ToUnixMs(n.due)).Bind(3, n.title).Bind(4, n.message).Bind(5, n.smallIcon);
  const float rgba[] = {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a};
  // Red goes to parameter 6, green to 7, blue to 8 and alpha to 9.
  for (int i = 0; i < 4; ++i) q.Bind(6 + i, static_cast<double>(rgba[i]));
  q.Bind(10, n.silent ? 1 : 0).Bind(11, n.data);
  if (!q.Run()) return false;
  *id = static_cast<int>(db_->LastInsertId());
  return true;
}

int ReminderStore::Add(const ScheduledNotification& n) {
  int id = 0;
  if (Insert(n, false, &id)) {
    failing_ = false;
    return id;
  }
  ReportFailure("cannot arm the reminder \"" + n.message + "\"");
  return 0;
}

// ClaimDue deleted the row, so it is inserted again under its old id rather than given a new one
// as Add would do.
bool ReminderStore::Restore(const ScheduledNotification& n) {
  int id = 0;
  if (Insert(n, true, &id)) {
    failing_ = false;
    return true;
  }
  ReportFailure("cannot put back the reminder " + std::to_string(n.id));
  return false;
}

bool ReminderStore::CancelAll() {
  if (Query(*deleteAll_).Run()) {
    failing_ = false;
    return true;
  }
  ReportFailure("cannot cancel the reminders");
  return false;
}

// The delete and the inserts share one transaction, and the first failure skips the rest,
// including the commit. An empty `list` commits just the delete, so an empty result then also
// means success.
std::vector<int> ReminderStore::ReplaceAll(const std::vector<ScheduledNotification>& list) {
  std::vector<int> ids;
  sqlite_file::WriteTransaction write(*db_);
  bool ok = write.ok() && Query(*deleteAll_).Run();
  // emplace_back() appends a 0 and returns a reference to it; Insert fills it in before the next
  // round can move the vector's storage.
  for (size_t i = 0; ok && i < list.size(); ++i) ok = Insert(list[i], false, &ids.emplace_back());
  if (ok && write.Commit()) {
    failing_ = false;
    return ids;
  }
  ReportFailure("cannot replace the reminders");
  return {};
}

bool ReminderStore::EraseAll() {
  // AUTOINCREMENT keeps the highest id used in sqlite_sequence, and a plain delete leaves it
  // there. Dropping that row too makes the next id 1.
  if (db_->Exec("BEGIN IMMEDIATE; DELETE FROM reminders;"
                " DELETE FROM sqlite_sequence WHERE name = 'reminders'; COMMIT;"))
    return true;
  // Reported before the rollback, while LastError still speaks of the statement that failed.
  ReportFailure("cannot erase the reminders");
  db_->Rollback();
  return false;
}

// Next() returns false both at the end and on an error, so q.ok() has to be asked after the loop.
// On an error the rows read so far are still returned: Pending passes them on, ClaimDue drops
// them.
std::vector<ScheduledNotification> ReminderStore::Rows(Query& q, bool* ok) {
  std::vector<ScheduledNotification> out;
  while (q.Next()) out.push_back(Row(q));
  *ok = q.ok();
  return out;
}

std::vector<ScheduledNotification> ReminderStore::Pending() {
  Query q(*pending_);
  bool ok = false;
  std::vector<ScheduledNotification> out = Rows(q, &ok);
  if (!ok) ReportFailure("cannot read the reminders");
  return out;
}

std::optional<WallTime> ReminderStore::NextDue() {
  Query q(*nextDue_);
  // The query yields a row even for an empty table, so no row at all means the read failed.
  if (!q.Next()) {
    ReportFailure("cannot read the reminders");
    return std::nullopt;
  }
  if (q.Type(0) == sqlite_file::ValueType::Null) return std::nullopt;
  return Clock::FromUnixMs(q.Int(0));  // nullopt only if out of range
}

// The upper bound is inclusive: a notification due exactly at `now` is taken, one due a
// millisecond later stays. The rows are gone from the schedule on return, so a caller that cannot
// show one must hand it to Restore.
std::vector<ScheduledNotification> ReminderStore::ClaimDue(WallTime now) {
  Query q(*claim_);
  q.Bind(1, Clock::ToUnixMs(now));
  bool ok = false;
  std::vector<ScheduledNotification> out = Rows(q, &ok);
  if (!ok) {
    // The delete is undone with the statement: nothing was claimed.
    ReportFailure("cannot take the due reminders");
    return {};
  }
  // Claiming is a delete, so it counts as a change that succeeded even when nothing was due.
  failing_ = false;
  SortByDue(out);
  return out;
}

}  // namespace tov
