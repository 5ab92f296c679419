// The POSIX back end of folder.h: openat and its relatives with O_NOFOLLOW, O_NONBLOCK for
// the open that checks a file's type, and fstat to check it.
#include "platform/storage/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tov {
namespace fs = std::filesystem;

namespace {

// A link shows up only for a stat that did not follow it, as in Look. The texts are worded to
// stand after "is" in an error line.
Entry EntryOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return {EntryKind::File, "a file"};
  if (S_ISDIR(st.st_mode)) return {EntryKind::Folder, "a folder"};
  if (S_ISLNK(st.st_mode)) return {EntryKind::Link, "a symbolic link"};
  if (S_ISFIFO(st.st_mode)) return {EntryKind::Special, "a named pipe"};
  if (S_ISSOCK(st.st_mode)) return {EntryKind::Special, "a socket"};
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return {EntryKind::Special, "a device"};
  return {EntryKind::Special, "a special file"};
}

// For a link this gives "saves/a.db is a symbolic link, not a plain file; refused (links are not
// followed)".
std::string Refused(const fs::path& path, const Entry& entry, const char* wanted) {
  std::string text = path.string() + " is " + entry.what + ", not " + wanted + "; refused";
  if (entry.kind == EntryKind::Link) text += " (links are not followed)";
  return text;
}

// Takes its reason from errno, so it has to be called before anything else that may change errno.
std::string Failed(const std::string& what, const fs::path& path) {
  return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

// --- FileHandle ---

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

// Closes the descriptor held so far before taking the other's. Without the self test, assigning a
// handle to itself would close its descriptor and then keep the dead number.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

// Hands ownership to the caller: the handle is left at -1, which the destructor does not close.
int FileHandle::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// --- PlainFile ---

bool PlainFile::ReadAtMost(size_t limit, std::string* text, bool* tooBig, std::string* error) {
  // Reads from the descriptor's current position. True means only that no read failed, so callers
  // must test tooBig as well; the text then holds limit + 1 bytes.
  text->clear();
  *tooBig = false;
  char buf[8192];
  for (;;) {
    // Never more than one byte past the limit: that byte is what tells "too big".
    const size_t want = std::min(sizeof buf, limit + 1 - text->size());
    ssize_t n = ::read(handle_.fd(), buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Failed("read", path_);
      return false;
    }
    // End of file. A file of exactly limit bytes ends here: the last read asks for one byte more
    // and gets none.
    if (n == 0) return true;
    text->append(buf, static_cast<size_t>(n));
    // With a limit of 10000 the reads ask for at most 8192 and then 1809 bytes; only a file with a
    // 10001st byte gets past the limit.
    if (text->size() > limit) {
      *tooBig = true;
      return true;
    }
  }
}

// One write may take only part of the bytes, so the loop goes on from where it stopped. After a
// failure the part already written stays in the file.
bool PlainFile::WriteAll(std::string_view bytes, std::string* error) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(handle_.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the message.
      if (n == 0) errno = EIO;
      *error = Failed("write", path_);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool PlainFile::Sync(std::string* error) {
  if (::fsync(handle_.fd()) == 0) return true;
  *error = Failed("sync", path_);
  return false;
}

// Works on the open descriptor, so the file changed is the one opened, whatever its name points to
// by now. The mask takes in the setuid, setgid and sticky bits; a file already at exactly 0600 is
// left alone.
bool PlainFile::MakePrivate(std::string* error) {
  struct stat st{};
  if (::fstat(handle_.fd(), &st) == 0 && (st.st_mode & 07777) == 0600) return true;
  if (::fchmod(handle_.fd(), 0600) == 0) return true;
  *error = Failed("restrict", path_);
  return false;
}

// Does not wait: false means another open of the file holds the lock, or flock failed. The lock
// goes when the last descriptor of this open is closed.
bool PlainFile::TryLock() { return ::flock(handle_.fd(), LOCK_EX | LOCK_NB) == 0; }

// True once the open file has no name left. A renamed file still has its link, so it gives false,
// as does a failed fstat.
bool PlainFile::Unlinked() {
  struct stat st{};
  return ::fstat(handle_.fd(), &st) == 0 && st.st_nlink == 0;
}

// --- Folder ---

std::optional<Folder> Folder::Open(const fs::path& path, std::string* error) {
  // A link at this path is followed, unlike in Sub; O_DIRECTORY refuses whatever is not a folder
  // in the end.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = Failed("open the folder", path);
    return std::nullopt;
  }
  return Folder(FileHandle(fd), path);
}

Entry Folder::Look(const std::string& name) const {
  struct stat st{};
  if (::fstatat(handle_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EntryOf(st);
  // Only ENOENT counts as nothing there. Other failures come back as Special, so callers refuse
  // the name instead of taking it as free.
  if (errno == ENOENT) return {};
  return {EntryKind::Special, "something that cannot be looked at"};
}

std::optional<Folder> Folder::Sub(const std::string& name, SubFolderDef def, std::string* error) const {
  const fs::path path = path_ / name;
  Entry entry = Look(name);
  // EEXIST is no failure: another process may have made the folder since Look, and the openat
  // below settles what it is.
  if (entry.kind == EntryKind::Missing && def.create && ::mkdirat(handle_.fd(), name.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = Failed("create", path);
    return std::nullopt;
  }
  if (entry.kind != EntryKind::Missing && entry.kind != EntryKind::Folder) {
    *error = Refused(path, entry, "a folder");
    return std::nullopt;
  }
  int fd = ::openat(handle_.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Replaced by something else since it was looked at.
    entry = Look(name);
    *error = entry.kind == EntryKind::Missing || entry.kind == EntryKind::Folder ? Failed("open the folder", path)
                                                                                 : Refused(path, entry, "a folder");
    return std::nullopt;
  }
  return Folder(FileHandle(fd), path);
}

std::optional<PlainFile> Folder::OpenFile(const std::string& name, FileOpenDef def, std::string* error) const {
  const fs::path path = path_ / name;
  // Looked at before opening, so a device is never opened (some act on it) and a pipe
  // never waited on.
  Entry entry = Look(name);
  if (entry.kind != EntryKind::Missing && entry.kind != EntryKind::File) {
    *error = Refused(path, entry, "a plain file");
    return std::nullopt;
  }
  // O_NOFOLLOW and O_NONBLOCK cover a link or pipe put there after Look. O_NONBLOCK is taken off
  // again once the type is known.
  int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (def.write ? O_RDWR : O_RDONLY);
  if (def.append) flags |= O_APPEND;
  if (def.create) flags |= O_CREAT;
  // O_EXCL has a defined meaning only together with O_CREAT, so exclusive without create is
  // ignored.
  if (def.create && def.exclusive) flags |= O_EXCL;
  if (def.truncate) flags |= O_TRUNC;
  FileHandle handle(::openat(handle_.fd(), name.c_str(), flags, 0600));
  if (handle.fd() < 0) {
    // Look makes a system call of its own, which may overwrite the errno that Failed reports.
    const int err = errno;
    entry = Look(name);
    errno = err;
    *error = entry.kind == EntryKind::Missing || entry.kind == EntryKind::File ? Failed("open", path)
                                                                               : Refused(path, entry, "a plain file");
    return std::nullopt;
  }
  struct stat st{};
  // Checks the opened file itself, since the name may have changed hands between Look and openat.
  if (::fstat(handle.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = Refused(path, EntryOf(st), "a plain file");
    return std::nullopt;
  }
  ::fcntl(handle.fd(), F_SETFL, ::fcntl(handle.fd(), F_GETFL) & ~O_NONBLOCK);
  return PlainFile(std::move(handle), path);
}

// An existing file at toName is replaced. Replace relies on that; SetAside looks for a free name
// first.
bool Folder::Rename(const std::string& from, const Folder& to, const std::string& toName, std::string* error) const {
  if (::renameat(handle_.fd(), from.c_str(), to.handle_.fd(), toName.c_str()) == 0) return true;
  *error = "cannot rename " + (path_ / from).string() + " to " + (to.path_ / toName).string() + ": " + std::strerror(errno);
  return false;
}

bool Folder::Remove(const std::string& name, std::string* error) const {
  if (::unlinkat(handle_.fd(), name.c_str(), 0) == 0) return true;
  *error = Failed("remove", path_ / name);
  return false;
}

std::vector<std::string> Folder::List(std::string* error) const {
  std::vector<std::string> names;
  // The listing gets a descriptor of its own (closedir closes it).
  int fd = ::openat(handle_.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    *error = Failed("list", path_);
    // fdopendir takes over the descriptor only when it succeeds.
    if (fd >= 0) ::close(fd);
    return names;
  }
  // readdir returns null both at the end and on failure; only errno tells them apart, so it is
  // cleared first.
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  // Names read before the failure are still returned. The error is written only on failure, so a
  // caller that tests it must pass it in empty.
  if (errno != 0) *error = Failed("list", path_);
  ::closedir(dir);
  return names;
}

bool Folder::Replace(const std::string& name, std::string_view bytes, std::string* error) const {
  static std::atomic<unsigned> counter{0};
  // The process id and counter keep writers apart: "a.txt" goes through ".a.txt.new-412-0" in
  // process 412. Being in the same folder, it can be renamed over the target in one step.
  const std::string temp = "." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::optional<PlainFile> file = OpenFile(temp, {.write = true, .create = true, .exclusive = true}, error);
  if (!file) return false;
  // The sync comes before the rename, so the name does not move to bytes that are not yet on disk.
  // Until the rename the old file stays whole.
  if (file->WriteAll(bytes, error) && file->Sync(error) && Rename(temp, *this, name, error)) return true;
  // A failed clean-up must not replace the error that stopped the write.
  std::string ignored;
  Remove(temp, &ignored);
  return false;
}

bool Folder::TakesNewFiles(std::string* error) const {
  // A file without a name, where the system has them: a kill leaves nothing behind.
#ifdef O_TMPFILE
  FileHandle probe(::openat(handle_.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  // These three errors mean unnamed files are not supported here, and a named probe is tried.
  // Another error, such as EACCES, is already the folder's answer.
  const bool unnamed = probe.fd() >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL);
#else
  FileHandle probe;
  const bool unnamed = false;
#endif
  static std::atomic<unsigned> counter{0};
  const std::string name = ".probe-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (!unnamed) probe = FileHandle(::openat(handle_.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  // A full disk takes a name, and refuses the byte.
  const bool ok = probe.fd() >= 0 && ::write(probe.fd(), "", 1) == 1;
  // The message is built before unlinkat, which could change errno.
  if (!ok) *error = Failed("make files in", path_);
  if (!unnamed && probe.fd() >= 0) ::unlinkat(handle_.fd(), name.c_str(), 0);
  return ok;
}

// Moves this one name only, without companions, and returns the new name relative to the folder.
// With "a.db.damaged-1" taken, "a.db" becomes "a.db.damaged-2".
std::optional<std::string> Folder::SetAside(const std::string& name, std::string* error) const {
  for (int n = 1; n < 100000; ++n) {
    std::string aside = name + ".damaged-" + std::to_string(n);
    if (Look(aside).kind != EntryKind::Missing) continue;
    if (!Rename(name, *this, aside, error)) return std::nullopt;
    return aside;
  }
  *error = "no free name beside " + (path_ / name).string();
  return std::nullopt;
}

bool Folder::MakePrivate(std::string* error, uint32_t* was) const {
  struct stat st{};
  if (::fstat(handle_.fd(), &st) != 0) {
    *error = Failed("look at", path_);
    return false;
  }
  // A shared folder (sticky, as /tmp is) or one of another user is not ours to close.
  if ((st.st_mode & 07777) == 0700 || (st.st_mode & S_ISVTX) || st.st_uid != ::geteuid()) return true;
  if (::fchmod(handle_.fd(), 0700) != 0) {
    *error = Failed("restrict", path_);
    return false;
  }
  // Set only when the mode was really changed, such as to 0755 for a folder that had it; otherwise
  // the caller's value stays as it was.
  if (was) *was = st.st_mode & 07777;
  return true;
}

std::optional<std::string> ReadFileAtMost(const fs::path& path, size_t limit, std::string* error) {
  FileHandle handle(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (handle.fd() < 0) {
    *error = Failed("read", path);
    return std::nullopt;
  }
  struct stat st{};
  // A folder can be opened for reading and would fail only at the first read, so it gets a plain
  // message here.
  if (::fstat(handle.fd(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *error = path.string() + " is a folder";
    return std::nullopt;
  }
  PlainFile file(std::move(handle), path);
  std::string text;
  bool tooBig = false;
  if (!file.ReadAtMost(limit, &text, &tooBig, error)) return std::nullopt;
  if (tooBig) {
    *error = path.string() + " holds more than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  return text;
}

}  // namespace tov
