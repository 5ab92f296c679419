/*
 * Shows reminders through the desktop notification service on D-Bus and reports clicks on them.
 * Show connects on demand, sends Notify and remembers the id the service answers with. Signals are
 * handled only while WaitFor processes the connection, so its caller has to keep calling it for
 * clicks to reach onActivated. A broken connection is dropped, together with the remembered
 * notifications, and the next Show makes a new one. Wake touches just the eventfd, which ends a
 * WaitFor that is blocked in poll.
 */
#include "platform/notifications/dbus/dbus_presenter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

namespace tov {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kDefaultAction = "default";
// Shown notifications remembered for their clicks; the service closes older ones anyway.
constexpr size_t kRemembered = 64;

// Uses the monotonic clock because sd_bus_get_timeout gives its deadline as an absolute time on
// that clock, in microseconds.
uint64_t MonotonicUsec() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1'000'000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

// sd-bus calls report failure as a negative errno value, so the sign is turned before the text is
// looked up.
std::string ErrnoText(int negativeErrno) { return std::strerror(-negativeErrno); }

// Tells a missing service from one that answered with an error, which Show reports as NoService
// and Failed.
bool IsNoService(const sd_bus_error& e) {
  return sd_bus_error_has_name(&e, SD_BUS_ERROR_SERVICE_UNKNOWN) || sd_bus_error_has_name(&e, SD_BUS_ERROR_NAME_HAS_NO_OWNER);
}

}  // namespace

// The connection and what it remembers; touched only by the thread that shows and waits.
struct DbusNotificationPresenter::Bus {
  sd_bus* bus = nullptr;
  sd_bus_slot* invokedSlot = nullptr;
  sd_bus_slot* closedSlot = nullptr;
  bool markup = false;
  // The unique name that answered Notify: signals from anybody else are ignored.
  std::string owner;
  // The service's id of each shown notification, and what a click on it answers.
  std::map<uint32_t, NotificationLaunch> shown;
  std::vector<uint32_t> order;
  DbusNotificationPresenter* presenter = nullptr;

  // The slots go before the connection they belong to. Each of these calls accepts null, so a Bus
  // whose setup stopped halfway is cleaned up the same way.
  ~Bus() {
    sd_bus_slot_unref(invokedSlot);
    sd_bus_slot_unref(closedSlot);
    sd_bus_flush_close_unref(bus);
  }

  // Both containers change together: the map finds a click's launch and the vector keeps the age.
  // The 65th notification pushes out the first, whose click is then ignored.
  void Remember(uint32_t serverId, NotificationLaunch launch) {
    shown[serverId] = std::move(launch);
    order.push_back(serverId);
    if (order.size() > kRemembered) {
      shown.erase(order.front());
      order.erase(order.begin());
    }
  }

  void Forget(uint32_t serverId) {
    shown.erase(serverId);
    order.erase(std::remove(order.begin(), order.end(), serverId), order.end());
  }

  // The owner is empty until the first Notify is answered, and no sender matches it until then.
  bool FromOwner(sd_bus_message* m) const {
    const char* sender = sd_bus_message_get_sender(m);
    return sender && sender == owner;
  }

  // Handles a click. Signals for other programs' notifications arrive here too, so an id that is
  // not in the map is passed over, as is an action other than the default one. Returning 0 lets
  // sd-bus go on with further handlers.
  static int OnActionInvoked(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Bus*>(userdata);
    uint32_t id = 0;
    const char* action = nullptr;
    if (!self->FromOwner(m) || sd_bus_message_read(m, "us", &id, &action) < 0 || !action) return 0;
    auto it = self->shown.find(id);
    if (it == self->shown.end() || std::strcmp(action, kDefaultAction) != 0) return 0;
    // Copied, because Forget erases the map entry that the iterator points to. Forgetting first
    // also means that a repeated signal for the same id does not activate twice.
    NotificationLaunch launch = it->second;
    self->Forget(id);
    if (self->presenter->onActivated) self->presenter->onActivated(launch);
    return 0;
  }

  static int OnClosed(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Bus*>(userdata);
    uint32_t id = 0, reason = 0;
    // The entry goes whatever the reason for closing. After a click the id is already gone, and
    // forgetting it again changes nothing.
    if (self->FromOwner(m) && sd_bus_message_read(m, "uu", &id, &reason) >= 0) self->Forget(id);
    return 0;
  }
};

DbusNotificationPresenter::DbusNotificationPresenter(DbusPresenterOptions options) : options_(std::move(options)) {
  // Non-blocking, so reading a counter that is already zero cannot hang WaitFor.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

DbusNotificationPresenter::~DbusNotificationPresenter() {
  Disconnect();
  if (wakeFd_ >= 0) close(wakeFd_);
}

void DbusNotificationPresenter::Disconnect() { bus_.reset(); }

// Builds the connection in a local Bus and stores it in bus_ only when both signal matches stand;
// an early return destroys the half-made one. An existing connection is reused without a check, as
// ProcessAll and Show drop it when it fails.
bool DbusNotificationPresenter::Connect(std::string* why) {
  if (bus_) return true;
  auto bus = std::make_unique<Bus>();
  bus->presenter = this;
  int r;
  if (options_.address.empty()) {
    r = sd_bus_open_user(&bus->bus);
  } else {
    r = sd_bus_new(&bus->bus);
    if (r >= 0) r = sd_bus_set_address(bus->bus, options_.address.c_str());
    // Makes sd-bus say Hello to the bus daemon and get a unique name, which sd_bus_open_user does
    // by itself.
    if (r >= 0) r = sd_bus_set_bus_client(bus->bus, 1);
    if (r >= 0) r = sd_bus_start(bus->bus);
  }
  if (r < 0) {
    *why = "no notification service: the session bus cannot be reached (" + ErrnoText(r) + ")";
    return false;
  }
  // Every call waits that long at most (sd-bus's own default is 25 s).
  sd_bus_set_method_call_timeout(bus->bus, static_cast<uint64_t>(options_.callTimeout.count()) * 1000u);
  // The handlers get the address of the Bus itself, which stays the same when the unique_ptr is
  // moved into bus_. No sender is given to the match, so FromOwner does the filtering.
  r = sd_bus_match_signal(bus->bus, &bus->invokedSlot, nullptr, kPath, kInterface, "ActionInvoked",
                          &Bus::OnActionInvoked, bus.get());
  if (r >= 0)
    r = sd_bus_match_signal(bus->bus, &bus->closedSlot, nullptr, kPath, kInterface, "NotificationClosed", &Bus::OnClosed,
                            bus.get());
  if (r < 0) {
    *why = "cannot listen to the notification service (" + ErrnoText(r) + ")";
    return false;
  }
  // Must come before ReadCapabilities, which works on bus_.
  bus_ = std::move(bus);
  ReadCapabilities();
  return true;
}

// A failure here does not fail the connection: markup stays false and bodies are sent unescaped.
void DbusNotificationPresenter::ReadCapabilities() {
  // Only a service that reads markup needs the body escaped; the others show it as written.
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  if (sd_bus_call_method(bus_->bus, kService, kPath, kInterface, "GetCapabilities", &error, &reply, "") >= 0 &&
      sd_bus_message_enter_container(reply, 'a', "s") >= 0) {
    const char* capability = nullptr;
    while (sd_bus_message_read(reply, "s", &capability) > 0)
      if (std::strcmp(capability, "body-markup") == 0) bus_->markup = true;
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
}

// sd_bus_process handles at most one message a call and returns a positive number while there may
// be more, so it is repeated until 0. The signal handlers run inside this loop, on the caller's
// thread.
void DbusNotificationPresenter::ProcessAll() {
  if (!bus_) return;
  int r;
  while ((r = sd_bus_process(bus_->bus, nullptr)) > 0) {
  }
  if (r < 0) Disconnect();
}

std::string DbusNotificationPresenter::FileUri(const std::filesystem::path& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  // The bytes are taken as unsigned, since a negative char would give a wrong index into the
  // digits. A space, 0x20, becomes %20, and é in UTF-8 becomes %C3%A9.
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Works in one pass over the input, so the ampersands it adds are not escaped again.
std::string DbusNotificationPresenter::EscapeMarkup(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

namespace {

// Appends the hints: the app's desktop entry, normal urgency, the icon as the large image,
// and the sound (or its absence) as the silent flag says.
int AppendHints(sd_bus_message* m, const DbusPresenterOptions& o, const std::string& icon, bool silent) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  // Does nothing once an append has failed, so r keeps the first error and the calls below need no
  // checks of their own.
  auto entry = [&](const char* key, const char* type, auto value) {
    if (r < 0) return;
    r = sd_bus_message_append(m, "{sv}", key, type, value);
  };
  if (!o.desktopEntry.empty()) entry("desktop-entry", "s", o.desktopEntry.c_str());
  entry("urgency", "y", static_cast<uint8_t>(1));
  if (!icon.empty()) entry("image-path", "s", icon.c_str());
  if (silent) {
    entry("suppress-sound", "b", 1);
  } else {
    entry("sound-name", "s", "message-new-instant");
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

}  // namespace

// Sends one Notify call and blocks until the answer or the call timeout. The arguments must be
// appended in the order of the Notify signature: name, replaced id, icon, title, body, actions,
// hints, expiry. On anything but Shown, why holds the reason.
NotificationPresenter::Result DbusNotificationPresenter::Show(const ScheduledNotification& n, std::string* why) {
  if (!Connect(why)) return Result::NoService;
  sd_bus* bus = bus_->bus;
  const std::string icon = options_.iconFile.empty() ? std::string() : FileUri(options_.iconFile);
  const std::string body = bus_->markup ? EscapeMarkup(n.message) : n.message;

  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus, &m, kService, kPath, kInterface, "Notify");
  // The 0 replaces no earlier notification, so each reminder gets an id of its own.
  if (r >= 0)
    r = sd_bus_message_append(m, "susss", options_.appName.c_str(), 0u, icon.c_str(), n.title.c_str(), body.c_str());
  // Actions come in pairs of key and label, hence 2 strings for one action. The key is the one
  // OnActionInvoked compares with.
  if (r >= 0) r = sd_bus_message_append(m, "as", 2, kDefaultAction, "Open");
  if (r >= 0) r = AppendHints(m, options_, icon, n.silent);
  // An expiry of -1 leaves it to the service how long the notification stays.
  if (r >= 0) r = sd_bus_message_append(m, "i", -1);
  if (r < 0) {
    sd_bus_message_unref(m);
    *why = "cannot build the notification (" + ErrnoText(r) + ")";
    return Result::Failed;
  }

  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  r = sd_bus_call(bus, m, 0, &error, &reply);
  sd_bus_message_unref(m);
  Result result = Result::Shown;
  uint32_t serverId = 0;
  if (r < 0) {
    bool noService = IsNoService(error);
    *why = noService ? "no notification service on the session bus"
                     : "the notification service refused a reminder (" +
                           std::string(error.message ? error.message : ErrnoText(r)) + ")";
    result = noService ? Result::NoService : Result::Failed;
    // A broken connection is made anew at the next Show.
    if (!sd_bus_is_open(bus)) Disconnect();
  } else if (sd_bus_message_read(reply, "u", &serverId) < 0) {
    *why = "the notification service answered Notify with something else than an id";
    result = Result::Failed;
  } else {
    // The sender's text belongs to the reply, so it is copied into owner before the reply is
    // released. Taking it from each answer also follows a service that was restarted under a new
    // unique name.
    const char* sender = sd_bus_message_get_sender(reply);
    bus_->owner = sender ? sender : "";
    bus_->Remember(serverId, {n.id, n.data});
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return result;
}

void DbusNotificationPresenter::WaitFor(std::chrono::milliseconds timeout) {
  // What came in while nobody waited (clicks queued behind a Notify reply) goes first.
  ProcessAll();
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
  nfds_t count = 1;
  // A negative timeout becomes 0, and the cap of one day, 86400000 ms, fits an int.
  int waitMs = static_cast<int>(std::clamp<int64_t>(timeout.count(), 0, 24 * 3600 * 1000));
  if (bus_) {
    fds[1] = {sd_bus_get_fd(bus_->bus), static_cast<short>(sd_bus_get_events(bus_->bus)), 0};
    count = 2;
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus_->bus, &until) >= 0 && until != UINT64_MAX) {
      uint64_t now = MonotonicUsec();
      // Rounded up: 1500 microseconds left give 2 ms. Rounding down would end the poll before the
      // deadline and make the caller spin. A deadline already passed gives 0.
      int busMs = until <= now ? 0 : static_cast<int>(std::min<uint64_t>((until - now + 999) / 1000, 24u * 3600u * 1000u));
      waitMs = std::min(waitMs, busMs);
    }
  }
  // A poll cut short, by a signal for instance, just returns early; what is pending is handled by
  // the next call.
  if (poll(fds, count, waitMs) < 0) return;
  if (fds[0].revents & POLLIN) {
    // Reading sets the counter back to zero, so several Wake calls before this point end one wait
    // and the next poll can block again.
    eventfd_t value;
    eventfd_read(wakeFd_, &value);
  }
  // Runs after a plain timeout as well, since sd-bus may have a deadline of its own to handle.
  ProcessAll();
}

// The counter stays readable until WaitFor reads it, so a Wake that comes just before the poll is
// not lost.
void DbusNotificationPresenter::Wake() {
  if (wakeFd_ >= 0) eventfd_write(wakeFd_, 1);
}

}  // namespace tov
