#pragma once
// The files of the data folder, reached only through the folder: a `Folder` is held open,
// and every name inside it is looked up relative to it and never followed when it is a
// symbolic link, so nothing reached through it leads out of it. A name that holds a link, a
// pipe, a device or anything else but a plain file (or a folder, where one is asked for) is
// refused by name, and never opened in a way that could block. Files are made owner-only.
//
//   std::string error;
//   std::optional<Folder> data = Folder::Open(dataDir, &error);
//   std::optional<Folder> inbox = data->Sub("push-inbox", {.create = true}, &error);
//   std::optional<PlainFile> f = inbox->OpenFile("x.json", {}, &error);
//
// The back end is POSIX (Linux, the browser's file system, a phone's); it is the only place
// that calls openat and friends.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

/// What a name is, a link not followed.
enum class EntryKind { Missing, File, Folder, Link, Special };

/// What sits at a name, for messages: "a symbolic link", "a named pipe", "a socket", "a device",
/// "a folder", "a file", "nothing".
struct Entry {
  EntryKind kind = EntryKind::Missing;
  const char* what = "nothing";
};

/// An open file descriptor, closed with the object. Moves only.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  int fd() const { return fd_; }
  int Release();

 private:
  int fd_ = -1;
};

/// An open plain file.
class PlainFile {
 public:
  explicit PlainFile(FileHandle handle, std::filesystem::path path) : handle_(std::move(handle)), path_(std::move(path)) {}
  /// Reads from the current place to the end, at most `limit` bytes: with more there,
  /// stops after `limit` + 1 and sets `tooBig`. False with `error` on a read error.
  bool ReadAtMost(size_t limit, std::string* text, bool* tooBig, std::string* error);
  /// Writes all of `bytes` (at the end for a file opened to append).
  bool WriteAll(std::string_view bytes, std::string* error);
  bool Sync(std::string* error);
  /// Keeps the file owner-only (0600) whatever made it looser.
  bool MakePrivate(std::string* error);
  /// Takes the file's advisory lock without waiting: false while another open of it (another
  /// process) holds it. The lock goes with the file, or with its process when that dies.
  bool TryLock();
  /// True once the file's name has been removed (by another process, say).
  bool Unlinked();
  const std::filesystem::path& path() const { return path_; }

 private:
  FileHandle handle_;
  std::filesystem::path path_;
};

/// How OpenFile opens a file; reading by default.
struct FileOpenDef {
  bool write = false;
  /// Writes go to the end.
  bool append = false;
  /// Makes the file (owner-only) when it is missing.
  bool create = false;
  /// Refuses a name that exists already (with `create`).
  bool exclusive = false;
  bool truncate = false;
};

struct SubFolderDef {
  /// Makes the folder (owner-only) when it is missing.
  bool create = false;
};

class Folder {
 public:
  /// Opens the folder at `path`, which may itself be reached through a link (that is where
  /// the player or the system put it); what is inside it never is.
  static std::optional<Folder> Open(const std::filesystem::path& path, std::string* error);

  /// The folder `name` inside this one; refused when `name` is a link or not a folder.
  std::optional<Folder> Sub(const std::string& name, SubFolderDef def, std::string* error) const;
  /// What `name` is, never following it.
  Entry Look(const std::string& name) const;
  /// Opens the plain file `name`; refused (with `error` naming it and what it is) when it is
  /// a link, a folder, a pipe or a device. Never blocks.
  std::optional<PlainFile> OpenFile(const std::string& name, FileOpenDef def, std::string* error) const;
  /// Renames `from` here to `toName` in `to` (this folder or another), replacing a file there.
  bool Rename(const std::string& from, const Folder& to, const std::string& toName, std::string* error) const;
  /// Removes the file (or link: never what it points to) `name`.
  bool Remove(const std::string& name, std::string* error) const;
  /// The names inside, "." and ".." left out, in no particular order.
  std::vector<std::string> List(std::string* error) const;
  /// Writes `bytes` as the file `name`, whole or not at all: an owner-only hidden file beside
  /// it, synced, then renamed over `name` (so a link or a pipe there is replaced, never
  /// followed).
  bool Replace(const std::string& name, std::string_view bytes, std::string* error) const;
  /// Renames `name` (whatever it is: a link itself, never its target) to the first free
  /// "<name>.damaged-<n>" beside it; that name, or nullopt with `error`.
  std::optional<std::string> SetAside(const std::string& name, std::string* error) const;
  /// Whether a new file can be made here and take a byte now: false with `error` on a
  /// read-only folder or mount, or a full disk. Leaves nothing behind.
  bool TakesNewFiles(std::string* error) const;
  /// Makes the folder itself owner-only (0700); `was` gets its mode before when it changed.
  /// A shared folder (sticky, as /tmp is) or another user's is left as it is.
  bool MakePrivate(std::string* error, uint32_t* was = nullptr) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  Folder(FileHandle handle, std::filesystem::path path) : handle_(std::move(handle)), path_(std::move(path)) {}
  FileHandle handle_;
  std::filesystem::path path_;
};

/// Reads the file at `path` (named by the player: links followed), at most `limit` bytes:
/// nullopt with `error` when it cannot be read or holds more (never reading past
/// `limit` + 1, so a device that never ends is refused at once).
std::optional<std::string> ReadFileAtMost(const std::filesystem::path& path, size_t limit, std::string* error);

}  // namespace tov
