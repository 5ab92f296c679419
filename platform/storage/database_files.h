#pragma once
// A database file and its companions on disk, before and beside SQLite: creating it
// owner-only, setting a damaged one aside, keeping a copy of a damaged log, and the longest
// path SQLite can open. The stores (preferences, reminders) and the file opener share it.
#include <filesystem>
#include <string>
#include <string_view>

namespace tov::db_files {

/// SQLite's companions of a WAL database; they belong to the file and move with it.
inline constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix);

/// Creates the file (and its folders) if needed and makes it and its companions owner-only.
/// Anything but a plain file in the place of the file or a companion (a symbolic link, a
/// named pipe, a device) is never followed or opened: it is set aside as a damaged database
/// is, with one line "<tag>: <file> is a named pipe, …", and a fresh file made.
bool PrepareFile(const std::filesystem::path& path, std::string* why, std::string_view tag = "prefs");

/// True unless the file or a companion is a link or a special file: SQLite may open them (a pipe would block it for good, a link lead out of the folder).
bool PlainOrMissing(const std::filesystem::path& path);

/// Renames the file and its companions to the first free "<path>.damaged-<n>" (companions
/// as "<path>.damaged-<n>-wal", so SQLite would still pair them); never replaces a file.
bool SetAside(const std::filesystem::path& path, std::filesystem::path* aside, std::string* why);

/// Copies the file and its -wal, as they are, to the first free "<path>.damaged-<n>" and
/// "<path>.damaged-<n>-wal"; the originals stay in use.
bool CopyAside(const std::filesystem::path& path, std::filesystem::path* aside, std::string* why);

/// Longest database path, in bytes, that SQLite opens: its Unix limit of 512 less room for
/// the "-journal" it may append.
inline constexpr size_t kMaxDatabasePath = 504;

/// Empty if SQLite can open `path`, else an error naming the length and the limit.
std::string PathLengthProblem(const std::filesystem::path& path);

}  // namespace tov::db_files
