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
#include <set>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/messaging/push_inbox.h"
#include "platform/storage/folder.h"

namespace tov {
namespace fs = std::filesystem;

namespace {

constexpr size_t kTokenBytes = 32;

bool IsToken(const std::string& s) {
  return s.size() == kTokenBytes * 2 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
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

}  // namespace

std::string ReadOrMakePushToken(const fs::path& file, std::string* error) {
  std::optional<Folder> folder = Folder::Open(file.has_parent_path() ? file.parent_path() : fs::path("."), error);
  if (!folder) return {};
  const std::string name = file.filename().string();
  if (folder->Look(name).kind != EntryKind::Missing) {
    std::string why;
    std::string text;
    bool tooBig = false;
    std::optional<PlainFile> in = folder->OpenFile(name, {}, &why);
    // Kept owner-only even when something loosened the mode.
    if (in && in->ReadAtMost(256, &text, &tooBig, &why) && !tooBig && in->MakePrivate(&why)) {
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
      if (IsToken(text)) return text;
      why = file.string() + " holds no token";
    }
    Log::Write("messaging: " + why + "; making a new one");
  }
  std::optional<std::string> token = NewToken();
  if (!token) {
    *error = std::string("no random bytes for a token: ") + std::strerror(errno);
    return {};
  }
  // A new file replaces the old (or a link or a pipe in its place) in one rename, so a crash
  // never leaves half a token.
  if (!folder->Replace(name, *token + "\n", error)) return {};
  Log::Write("messaging: made a new push token, kept in " + file.string());
  return *token;
}

// Reads the inbox: a full scan at start and on request, and the files that come. A message
// leaves the inbox only once a listener has had it: nothing is read while nobody listens, a
// file is read when it is about to be handed over (at most kInFlight at a time, the rest
// stay on disk), and it is removed after the handlers returned. A kill meanwhile delivers it
// again at the next start rather than losing it. The file is locked while it is handed over,
// so a second game on the same folder leaves it alone.
class DesktopMessagingBackend::Watcher {
 public:
  static constexpr size_t kInFlight = 16;

  Watcher(Folder inbox, MessagingHub& hub) : inbox_(std::move(inbox)), hub_(hub) {}
  virtual ~Watcher() = default;
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Ends the watching; what was handed to the hub settles later (the files stay until then).
  virtual void Stop() = 0;
  virtual void RequestScan() = 0;
  // Returns after a full scan that started after this call.
  virtual void Sync() = 0;

 protected:
  // Whether another message may be handed over now.
  virtual bool WaitForRoom() = 0;
  // A message was settled (handed over or not).
  virtual void Settled(bool handed) = 0;

  // Takes the files in name order; true if any was handed over.
  bool TakeAll(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    bool took = false;
    for (const std::string& name : names) {
      if (!hub_.HasMessageListener()) break;
      if (!WaitForRoom()) break;
      took = Take(name) || took;
    }
    return took;
  }

  bool Scan() {
    std::string error;
    std::vector<std::string> names;
    for (std::string& name : inbox_.List(&error))
      if (push_inbox::IsMessageName(name)) names.push_back(std::move(name));
    return TakeAll(std::move(names));
  }

  // True if the message was handed to the hub.
  bool Take(const std::string& name) {
    {
      std::lock_guard lock(mutex_);
      if (inFlight_.count(name)) return false;
    }
    std::string error;
    std::optional<PlainFile> file = inbox_.OpenFile(name, {}, &error);
    if (!file) {
      if (inbox_.Look(name).kind != EntryKind::Missing) SetAside(name, error);
      return false;
    }
    // Another game on this folder is handing it over, or has done so since it was listed.
    if (!file->TryLock() || file->Unlinked()) return false;
    std::string text;
    bool tooBig = false;
    std::optional<PushMessage> message;
    if (!file->ReadAtMost(push_inbox::kMaxMessageBytes, &text, &tooBig, &error)) {
      // `error` says why.
    } else if (tooBig) {
      error = "larger than " + std::to_string(push_inbox::kMaxMessageBytes) + " bytes";
    } else {
      message = push_inbox::Parse(text, &error);
    }
    if (!message) {
      SetAside(name, error);
      return false;
    }
    message->messageId = name;
    {
      std::lock_guard lock(mutex_);
      inFlight_.insert(name);
    }
    auto held = std::make_shared<PlainFile>(std::move(*file));
    hub_.Deliver(std::move(*message), [this, name, held](bool handed) mutable { Settle(name, handed, std::move(held)); });
    return true;
  }

  // On the hub's thread: the file goes once its message was handed over; unlocked either way.
  void Settle(const std::string& name, bool handed, std::shared_ptr<PlainFile> held) {
    std::string error;
    if (handed && !inbox_.Remove(name, &error))
      Log::Write("messaging: " + error + "; the message " + name + " may come again");
    held.reset();
    {
      std::lock_guard lock(mutex_);
      inFlight_.erase(name);
    }
    Settled(handed);
  }

  void SetAside(const std::string& name, const std::string& why) {
    std::string problem;
    if (std::optional<Folder> rejected = inbox_.Sub(push_inbox::kRejectedName, {.create = true}, &problem)) {
      std::string target = name;
      for (int n = 1; rejected->Look(target).kind != EntryKind::Missing && n < 10000; ++n) target = name + "." + std::to_string(n);
      if (inbox_.Rename(name, *rejected, target, &problem)) {
        Log::Write("messaging: push message " + name + " is malformed (" + why + "); moved aside to " +
                   (rejected->path() / target).string());
        return;
      }
    }
    // Left where it is would be read again at every scan: remove it (a link itself, never
    // what it points to).
    std::string ignored;
    inbox_.Remove(name, &ignored);
    Log::Write("messaging: push message " + name + " is malformed (" + why + ") and could not be moved aside (" +
               problem + "); removed");
  }

  Folder inbox_;
  MessagingHub& hub_;
  std::mutex mutex_;
  std::set<std::string> inFlight_;  // handed to the hub, not settled yet
};

namespace {

// With no threads (a browser page, which has neither threads nor inotify): scans are queued
// calls, run at the next frame or on request (a message file written from the page's
// console, say, then Sync).
class QueuedWatcher : public DesktopMessagingBackend::Watcher {
 public:
  QueuedWatcher(Folder inbox, MessagingHub& hub) : Watcher(std::move(inbox), hub) { RequestScan(); }
  void Stop() override {}
  void RequestScan() override {
    MainThreadQueue::Post([alive = std::weak_ptr<bool>(alive_), this] {
      if (alive.lock()) Scan();
    });
  }
  // Scans and hands over until nothing more can be taken.
  void Sync() override {
    while (Scan()) hub_.WaitIdle();
  }

 private:
  // Stops at kInFlight: each settled message asks for another scan.
  bool WaitForRoom() override {
    std::lock_guard lock(mutex_);
    return inFlight_.size() < kInFlight;
  }
  // Not handed over: nobody listens any more, and the next subscriber asks for a scan.
  void Settled(bool handed) override {
    if (handed) RequestScan();
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

#ifndef __EMSCRIPTEN__
// The inbox's thread: inotify on the folder, and a full scan at start and on request.
class ThreadWatcher : public DesktopMessagingBackend::Watcher {
 public:
  ThreadWatcher(Folder inbox, MessagingHub& hub) : Watcher(std::move(inbox), hub) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    inotifyFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // Not through a link put there since the folder was opened.
    if (inotifyFd_ >= 0 && ::inotify_add_watch(inotifyFd_, inbox_.path().c_str(),
                                               IN_CLOSE_WRITE | IN_MOVED_TO | IN_DONT_FOLLOW | IN_ONLYDIR) < 0) {
      Log::Write("messaging: cannot watch " + inbox_.path().string() + ": " + std::strerror(errno) +
                 "; messages are picked up every two seconds");
      ::close(inotifyFd_);
      inotifyFd_ = -1;
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~ThreadWatcher() override {
    Stop();
    if (inotifyFd_ >= 0) ::close(inotifyFd_);
    ::close(wakeFd_);
  }

  void Stop() override {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      stop_ = true;
    }
    ::eventfd_write(wakeFd_, 1);
    room_.notify_all();
    thread_.join();
  }

  void RequestScan() override { ::eventfd_write(wakeFd_, 1); }

  void Sync() override {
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

  // Waits while kInFlight messages are handed over (the hub settles them on its own thread).
  bool WaitForRoom() override {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return inFlight_.size() < kInFlight || stop_; });
    return !stop_;
  }
  void Settled(bool) override { room_.notify_all(); }

  std::condition_variable room_;
  int wakeFd_ = -1;
  int inotifyFd_ = -1;
  std::condition_variable scanned_;
  uint64_t scansAsked_ = 0;
  uint64_t scansDone_ = 0;
  bool stop_ = false;
  std::vector<std::string> closed_;  // the watcher thread's own: files inotify named
  std::thread thread_;
};
#endif

std::unique_ptr<DesktopMessagingBackend::Watcher> MakeWatcher(Folder inbox, MessagingHub& hub, Threads threads) {
#ifndef __EMSCRIPTEN__
  if (threads == Threads::Own) return std::make_unique<ThreadWatcher>(std::move(inbox), hub);
#else
  (void)threads;  // a page has no inotify to watch with
#endif
  return std::make_unique<QueuedWatcher>(std::move(inbox), hub);
}

}  // namespace

DesktopMessagingBackend::DesktopMessagingBackend(fs::path dataFolder, Threads threads)
    : dataFolder_(std::move(dataFolder)), inbox_(dataFolder_ / push_inbox::kFolderName), hub_(false, threads) {
  std::string error;
  std::string token = ReadOrMakePushToken(dataFolder_ / kTokenFileName, &error);
  if (token.empty()) {
    Log::Write("messaging: " + error + "; no registration token this run");
  } else {
    hub_.SetToken(std::move(token));
  }
  std::optional<Folder> data = Folder::Open(dataFolder_, &error);
  std::optional<Folder> inbox = data ? data->Sub(push_inbox::kFolderName, {.create = true}, &error) : std::nullopt;
  if (!inbox) {
    Log::Write("messaging: " + error + "; no push message can arrive");
    return;
  }
  watcher_ = MakeWatcher(std::move(*inbox), hub_, threads);
}

// The watcher's thread ends first; then the hub (declared after it) finishes the handler
// running and drops the rest, whose files stay in the inbox; then the watcher goes.
DesktopMessagingBackend::~DesktopMessagingBackend() {
  if (watcher_) watcher_->Stop();
}

int DesktopMessagingBackend::SubscribeMessageReceived(MessageHandler handler) {
  int id = hub_.SubscribeMessageReceived(std::move(handler));
  // What waited on disk for a listener is read now.
  if (watcher_) watcher_->RequestScan();
  return id;
}

void DesktopMessagingBackend::WaitIdle() {
  if (watcher_) watcher_->Sync();
  hub_.WaitIdle();
}

}  // namespace tov
