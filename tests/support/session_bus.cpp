/*
 * Starts a dbus-daemon as a child process and runs a recording notification service on it, so
 * notification code can be tested over a real bus. The bus must exist first, because its address
 * is what the server connects to. From then on one thread owns the connection: it answers Notify
 * and emits queued clicks, while test threads touch only the mutex-guarded `calls`, `clicks` and
 * `stop`. The condition variable `changed` tells waiting tests that a call was recorded or the
 * click queue was drained. Everything here is compiled only when TOVARIN_HAS_DBUS is defined.
 */
#include "support/session_bus.h"

#ifdef TOVARIN_HAS_DBUS

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>

namespace tov::testing {
namespace {

// Our own configuration rather than the system's session.conf: that one lets the bus start
// whatever notification service is installed, and the tests must meet only ours (or none).
std::string Config(const std::string& socket) {
  // With no service directory listed, the bus has nothing it could start on demand. The policy
  // lets any client own any name and send to any destination.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" + socket + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
  const std::string config = (dir_ / "session.conf").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(config) << Config((dir_ / "bus").string());
  int fds[2];
  if (::pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // --nofork keeps the daemon in this very child, so `pid_` is the process the destructor must
  // stop. If the fork fails, `pid_` is -1 and the read below meets end of file at once.
  pid_ = ::fork();
  const std::string log = (dir_ / "daemon.log").string();
  if (pid_ == 0) {
    ::close(fds[0]);
    // Its complaints (it cannot raise its file limit in a container) go to a file.
    int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, 2);
    std::string print = "--print-address=" + std::to_string(fds[1]);
    std::string configArg = "--config-file=" + config;
    ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile", print.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // This blocks until the daemon prints its address, which also shows that it is up. The parent's
  // write end must be closed before this, or a daemon that dies early would never produce end of
  // file and the loop would hang.
  std::string line;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  if (line.empty()) {
    std::ifstream in(log);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    error_ = "dbus-daemon did not start (is the dbus package installed?): " + said;
    return;
  }
  address_ = line;
}

PrivateSessionBus::~PrivateSessionBus() {
  // Waiting for the exit leaves no zombie and means the daemon is gone before `dir_`, destroyed
  // after this body, takes its folder away.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

struct FakeNotificationServer::Impl {
  sd_bus* bus = nullptr;
  sd_bus_slot* slot = nullptr;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<NotifyCall> calls;
  std::deque<std::pair<uint32_t, std::string>> clicks;
  uint32_t nextId = 1;
  bool stop = false;
  std::thread thread;

  // Turns the variant at the read position into text and moves past it. The signature found by
  // peeking picks the branch: a true boolean gives "1", a byte 2 gives "2", and a type not handled
  // here gives "?".
  static std::string ReadVariant(sd_bus_message* m) {
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(m, &type, &contents) < 0 || !contents) return "?";
    std::string value = "?";
    sd_bus_message_enter_container(m, 'v', contents);
    if (std::string(contents) == "s") {
      const char* s = nullptr;
      sd_bus_message_read(m, "s", &s);
      value = s ? s : "";
    } else if (std::string(contents) == "b") {
      // sd-bus stores a 'b' as an int, so reading into a bool would overwrite neighbouring memory.
      int b = 0;
      sd_bus_message_read(m, "b", &b);
      value = std::to_string(b);
    } else if (std::string(contents) == "y") {
      uint8_t y = 0;
      sd_bus_message_read(m, "y", &y);
      value = std::to_string(y);
    } else if (std::string(contents) == "i") {
      int32_t i = 0;
      sd_bus_message_read(m, "i", &i);
      value = std::to_string(i);
    } else {
      // An unread value would make leaving the container fail and put the reads of later hints out
      // of step.
      sd_bus_message_skip(m, contents);
    }
    sd_bus_message_exit_container(m);
    return value;
  }

  // Reads must follow the signature susssasa{sv}i exactly, since each one advances the message.
  // The strings point into the message, so they are copied into `call`.
  static int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Impl*>(userdata);
    NotifyCall call;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    sd_bus_message_read(m, "susss", &app, &call.replacesId, &icon, &summary, &body);
    call.appName = app ? app : "";
    call.appIcon = icon ? icon : "";
    call.summary = summary ? summary : "";
    call.body = body ? body : "";
    sd_bus_message_enter_container(m, 'a', "s");
    const char* action = nullptr;
    while (sd_bus_message_read(m, "s", &action) > 0) call.actions.emplace_back(action);
    sd_bus_message_exit_container(m);
    sd_bus_message_enter_container(m, 'a', "{sv}");
    // Entering returns 0 after the last dictionary entry, which ends the loop.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      call.hints[key ? key : ""] = ReadVariant(m);
      sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    sd_bus_message_read(m, "i", &call.expireTimeout);
    {
      std::lock_guard lock(self->mutex);
      // Ids count up from 1, and a call that asks to replace an earlier notification gets a fresh
      // one too.
      call.id = self->nextId++;
      self->calls.push_back(call);
    }
    // The call is visible to tests before the reply goes out, so WaitForCalls may return before
    // the client knows its id.
    self->changed.notify_all();
    return sd_bus_reply_method_return(m, "u", call.id);
  }

  static int OnCapabilities(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "as", 3, "actions", "body", "body-markup");
  }

  static int OnServerInformation(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ssss", "recorder", "tovarin tests", "1", "1.2");
  }

  // Only acknowledges the request: no NotificationClosed signal follows, and recorded calls stay.
  static int OnClose(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

  void Run() {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        if (stop) return;
        // The lock is held until the signals are flushed, so whoever sees `clicks` empty knows
        // they have been sent.
        while (!clicks.empty()) {
          auto [id, action] = clicks.front();
          clicks.pop_front();
          sd_bus_emit_signal(bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked", "us",
                             id, action.c_str());
          sd_bus_emit_signal(bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "NotificationClosed",
                             "uu", id, 2u);
          sd_bus_flush(bus);
        }
      }
      changed.notify_all();
      // Must run unlocked, because OnNotify takes the same mutex from inside sd_bus_process.
      while (sd_bus_process(bus, nullptr) > 0) {
      }
      // The timeout is in microseconds, so 20 ms. Nothing wakes this wait for a new click or for
      // `stop`; they are noticed when it ends.
      sd_bus_wait(bus, 20'000);
    }
  }
};

namespace {

// sd-bus keeps using this table while the slot lives, hence static storage. Each signature must
// match what its handler reads and replies.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationServer::Impl::OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", &FakeNotificationServer::Impl::OnCapabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", &FakeNotificationServer::Impl::OnServerInformation,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", &FakeNotificationServer::Impl::OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ActionInvoked", "us", 0),
    SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
    SD_BUS_VTABLE_END};

}  // namespace

// Any failing step returns early with `ready_` still false. The bus is stored in `impl_` at once
// so the destructor can release it, and the thread starts last, when the name and handlers are in
// place.
FakeNotificationServer::FakeNotificationServer(const std::string& address) : impl_(std::make_unique<Impl>()) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return;
  impl_->bus = bus;
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) return;
  if (sd_bus_add_object_vtable(bus, &impl_->slot, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               kVtable, impl_.get()) < 0)
    return;
  if (sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0) return;
  impl_->thread = std::thread([this] { impl_->Run(); });
  ready_ = true;
}

// The thread has to be joined before the slot and the bus are released, as it uses both.
FakeNotificationServer::~FakeNotificationServer() {
  if (impl_->thread.joinable()) {
    {
      std::lock_guard lock(impl_->mutex);
      impl_->stop = true;
    }
    impl_->thread.join();
  }
  sd_bus_slot_unref(impl_->slot);
  sd_bus_flush_close_unref(impl_->bus);
}

std::vector<NotifyCall> FakeNotificationServer::calls() {
  std::lock_guard lock(impl_->mutex);
  return impl_->calls;
}

namespace {
// Only ends a failing test: a loaded machine may take seconds.
constexpr auto kPatience = std::chrono::seconds(60);
}  // namespace

// `count` is the total since the server started, not the number of new calls: after two calls,
// wait for 3 to see the next. Returns false if the time runs out.
bool FakeNotificationServer::WaitForCalls(size_t count) {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, kPatience, [&] { return impl_->calls.size() >= count; });
}

// Queues the click for the server thread, which alone may use the connection, and waits until it
// is sent. It needs a server that is ready(), or the wait lasts the whole of kPatience. The id is
// not compared with recorded ones.
void FakeNotificationServer::Click(uint32_t id, const std::string& action) {
  std::unique_lock lock(impl_->mutex);
  impl_->clicks.emplace_back(id, action);
  impl_->changed.wait_for(lock, kPatience, [&] { return impl_->clicks.empty(); });
}

}  // namespace tov::testing

#endif  // TOVARIN_HAS_DBUS
