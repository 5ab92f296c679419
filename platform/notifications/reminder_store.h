#pragma once
// The desktop scheduler's schedule: the armed notifications in a SQLite file in the data
// folder ("reminders.db"), with the preferences' durability: owner-only, each change on
// disk before the call returns, a damaged file set aside and a fresh one started (one log
// line). Several processes may share the file (the game and a `tovarin --deliver-due`):
// claiming the due notifications is one statement, so each is shown once.
// Not thread-safe: the owner serialises the calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/notifications.h"

namespace tov {
namespace sqlite_file {
struct OpenFailure;
class Database;
class Query;
class Statement;
}  // namespace sqlite_file

class ReminderStore {
 public:
  static constexpr const char* kFileName = "reminders.db";

  /// Opens or creates the schedule at `path`. A file that cannot be used at all leaves the
  /// schedule in memory for this run (Persistent() false), with one log line. Never null.
  static std::unique_ptr<ReminderStore> Open(const std::filesystem::path& path);
  static std::unique_ptr<ReminderStore> OpenInMemory();
  ~ReminderStore();
  ReminderStore(const ReminderStore&) = delete;
  ReminderStore& operator=(const ReminderStore&) = delete;

  /// Adds a notification (its id is ignored); returns the new id, or 0 (logged) on failure.
  /// Ids keep growing across cancels, as a phone's do.
  int Add(const ScheduledNotification& n);
  /// Puts a claimed notification back under its own id (one that could not be shown).
  bool Restore(const ScheduledNotification& n);
  /// Removes every armed notification; true once that is on disk.
  bool CancelAll();
  /// Replaces every armed notification with `list` (ids ignored) in one transaction: a kill
  /// or a failure leaves the old schedule whole. The new ids in order, or empty (logged).
  std::vector<int> ReplaceAll(const std::vector<ScheduledNotification>& list);
  /// Removes everything and starts the ids again at 1 (a fresh install).
  bool EraseAll();
  /// Soonest first, ties by id.
  std::vector<ScheduledNotification> Pending();
  /// The soonest due time, if anything is armed.
  std::optional<WallTime> NextDue();
  /// Takes the notifications due at `now` out of the schedule, soonest first.
  std::vector<ScheduledNotification> ClaimDue(WallTime now);

  const std::filesystem::path& Path() const { return path_; }
  bool Persistent() const { return !path_.empty(); }

 private:
  ReminderStore(std::unique_ptr<sqlite_file::Database> db, std::filesystem::path path);
  /// Takes over `db` and prepares the statements.
  static std::unique_ptr<ReminderStore> Make(std::unique_ptr<sqlite_file::Database> db, std::filesystem::path path,
                                             sqlite_file::OpenFailure* failure);
  std::vector<ScheduledNotification> Rows(sqlite_file::Query& q, bool* ok);
  bool Insert(const ScheduledNotification& n, bool keepId, int* id);
  void ReportFailure(const std::string& what);

  std::unique_ptr<sqlite_file::Database> db_;
  std::filesystem::path path_;
  sqlite_file::Statement* insert_ = nullptr;
  sqlite_file::Statement* insertWithId_ = nullptr;
  sqlite_file::Statement* deleteAll_ = nullptr;
  sqlite_file::Statement* pending_ = nullptr;
  sqlite_file::Statement* nextDue_ = nullptr;
  sqlite_file::Statement* claim_ = nullptr;
  // One log line until a change succeeds again.
  bool failing_ = false;
};

}  // namespace tov
