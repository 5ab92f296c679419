#include "platform/messaging/desktop_messaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/random.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/messaging/push_inbox.h"

namespace tov {
namespace fs = std::filesystem;

namespace {

constexpr size_t kTokenBytes = 32;

bool IsToken(const std::string& s) {
  return s.size() == kTokenBytes * 2 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

std::string ReadSmallFile(int fd, size_t limit, bool* tooBig) {
  std::string text;
  char buf[4096];
  *tooBig = false;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > limit) {
      *tooBig = true;
      break;
    }
  }
  return text;
}

std::optional<std::string> NewToken() {
  unsigned char bytes[kTokenBytes];
#ifdef __EMSCRIPTEN__
  // The browser's crypto.getRandomValues underneath.
  if (::getentropy(bytes, sizeof bytes) != 0) return std::nullopt;
#else
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
#endif
  static const char* kHex = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

bool MakeFolder(const fs::path& dir, std::string* why) {
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    *why = dir.string() + " is not a folder";
    return false;
  }
  *why = "cannot create " + dir.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string ReadOrMakePushToken(const fs::path& file, std::string* error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st{};
    bool tooBig = false;
    std::string text = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ReadSmallFile(fd, 256, &tooBig) : std::string();
    // Kept owner-only even when something loosened the mode.
    if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    ::close(fd);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (IsToken(text)) return text;
    Log::Write("messaging: " + file.string() + " holds no token; making a new one");
  }
  std::optional<std::string> token = NewToken();
  if (!token) {
    *error = std::string("no random bytes for a token: ") + std::strerror(errno);
    return {};
  }
  // A new file replaces the old in one rename, so a crash never leaves half a token.
  std::string temp = file.string() + ".new-XXXXXX";
  fd = ::mkstemp(temp.data());
  std::string text = *token + "\n";
  bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
    *error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return {};
  }
  Log::Write("messaging: made a new push token, kept in " + file.string());
  return *token;
}

// The inbox's thread: inotify on the folder, and a full scan at start and on request. In the
// browser, which has neither threads nor inotify, the start's scan is a queued call and later
// scans run on request (a message file written from the page's console, say, then Sync).
class DesktopMessagingBackend::Watcher {
 public:
#ifdef __EMSCRIPTEN__
  Watcher(fs::path inbox, MessagingHub& hub) : inbox_(std::move(inbox)), hub_(hub) {
    MainThreadQueue::Post([alive = std::weak_ptr<bool>(alive_), this] {
      if (alive.lock()) Scan();
    });
  }
  void Sync() { Scan(); }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#else
  Watcher(fs::path inbox, MessagingHub& hub) : inbox_(std::move(inbox)), hub_(hub) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    inotifyFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotifyFd_ >= 0 && ::inotify_add_watch(inotifyFd_, inbox_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      Log::Write("messaging: cannot watch " + inbox_.string() + ": " + std::strerror(errno) +
                 "; messages are picked up every two seconds");
      ::close(inotifyFd_);
      inotifyFd_ = -1;
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~Watcher() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ::eventfd_write(wakeFd_, 1);
    thread_.join();
    if (inotifyFd_ >= 0) ::close(inotifyFd_);
    ::close(wakeFd_);
  }

  // Returns after a full scan that started after this call.
  void Sync() {
    std::unique_lock lock(mutex_);
    const uint64_t wanted = ++scansAsked_;
    ::eventfd_write(wakeFd_, 1);
    scanned_.wait(lock, [&] { return scansDone_ >= wanted || stop_; });
  }

 private:
  void Run() {
    bool full = true;  // the first pass reads the whole folder
    for (;;) {
      uint64_t asked;
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        // Drained with the count read under the same lock (Sync writes it under the lock), so
        // a wake left over is always a request this pass has not covered.
        eventfd_t value;
        if (::eventfd_read(wakeFd_, &value) == 0) full = true;
        asked = scansAsked_;
      }
      if (full) {
        Scan();
      } else {
        TakeAll(std::move(closed_));
      }
      closed_.clear();
      {
        std::lock_guard lock(mutex_);
        scansDone_ = asked;
      }
      scanned_.notify_all();
      full = Wait();
    }
  }

  // Until the folder changes or somebody asks; without inotify, two seconds at most. True
  // when the whole folder must be read again; otherwise closed_ names the files that came.
  bool Wait() {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {inotifyFd_, POLLIN, 0}};
    if (inotifyFd_ < 0) {
      ::poll(fds, 1, 2000);
      return true;
    }
    ::poll(fds, 2, -1);
    // Only files whose writer closed them or that were moved in whole: one still being copied
    // in is read after its writer is done, never half.
    bool full = false;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(inotifyFd_, buf, sizeof buf)) > 0;) {
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
        if (event->mask & IN_Q_OVERFLOW) full = true;
        if (event->len > 0) {
          std::string name(event->name);
          if (push_inbox::IsMessageName(name)) closed_.push_back(std::move(name));
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return full;
  }

#endif

  void TakeAll(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) Take(name);
  }

  void Scan() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(inbox_, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (push_inbox::IsMessageName(name)) names.push_back(std::move(name));
    }
    TakeAll(std::move(names));
  }

  void Take(const std::string& name) {
    const fs::path file = inbox_ / name;
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT) SetAside(name, std::string("cannot be read: ") + std::strerror(errno));
      return;
    }
    struct stat st{};
    bool tooBig = false;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string text = regular ? ReadSmallFile(fd, push_inbox::kMaxMessageBytes, &tooBig) : std::string();
    ::close(fd);
    std::string error;
    std::optional<PushMessage> message;
    if (!regular) {
      error = "not a plain file";
    } else if (tooBig) {
      error = "larger than " + std::to_string(push_inbox::kMaxMessageBytes) + " bytes";
    } else {
      message = push_inbox::Parse(text, &error);
    }
    if (!message) {
      SetAside(name, error);
      return;
    }
    // Removed before it is handed over: a message is delivered once or, if the removal
    // fails, not at all (it would come again at every start).
    if (::unlink(file.c_str()) != 0) {
      Log::Write("messaging: cannot remove " + file.string() + " (" + std::strerror(errno) + "); not delivered");
      return;
    }
    message->messageId = name;
    hub_.Deliver(std::move(*message));
  }

  void SetAside(const std::string& name, const std::string& why) {
    std::string problem;
    const fs::path rejected = inbox_ / push_inbox::kRejectedName;
    fs::path target = rejected / name;
    if (MakeFolder(rejected, &problem)) {
      std::error_code ec;
      for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 10000; ++n)
        target = rejected / (name + "." + std::to_string(n));
      if (::rename((inbox_ / name).c_str(), target.c_str()) == 0) {
        Log::Write("messaging: push message " + name + " is malformed (" + why + "); moved aside to " + target.string());
        return;
      }
      problem = std::strerror(errno);
    }
    // Left where it is would be read again at every scan: remove it.
    ::unlink((inbox_ / name).c_str());
    Log::Write("messaging: push message " + name + " is malformed (" + why + ") and could not be moved aside (" +
               problem + "); removed");
  }

  fs::path inbox_;
  MessagingHub& hub_;
#ifndef __EMSCRIPTEN__
  int wakeFd_ = -1;
  int inotifyFd_ = -1;
  std::mutex mutex_;
  std::condition_variable scanned_;
  uint64_t scansAsked_ = 0;
  uint64_t scansDone_ = 0;
  bool stop_ = false;
  std::vector<std::string> closed_;  // the watcher thread's own: files inotify named
  std::thread thread_;
#endif
};

DesktopMessagingBackend::DesktopMessagingBackend(fs::path dataFolder)
    : dataFolder_(std::move(dataFolder)), inbox_(dataFolder_ / push_inbox::kFolderName) {
  std::string error;
  std::string token = ReadOrMakePushToken(dataFolder_ / kTokenFileName, &error);
  if (token.empty()) {
    Log::Write("messaging: " + error + "; no registration token this run");
  } else {
    hub_.SetToken(std::move(token));
  }
  if (!MakeFolder(inbox_, &error)) {
    Log::Write("messaging: " + error + "; no push message can arrive");
    return;
  }
  watcher_ = std::make_unique<Watcher>(inbox_, hub_);
}

DesktopMessagingBackend::~DesktopMessagingBackend() { watcher_.reset(); }

void DesktopMessagingBackend::WaitIdle() {
  if (watcher_) watcher_->Sync();
  hub_.WaitIdle();
}

}  // namespace tov
