/*
 * Carries out the reminder and push commands on the data folder without starting the game. Listing
 * and delivering both open the folder's notification schedule without threads, and differ in that
 * only delivery gets a presenter to show anything with. Both print through Line, which words the
 * due time with FromNow. A push message is read from its file and put in the inbox, where a
 * running game picks it up.
 */
#include "app/tovarin/service_commands.h"

#include <cstdio>
#include <string>

#include "assets/sprites/game_icon.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/host/desktop/desktop_services.h"
#include "platform/messaging/push_inbox.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/storage/folder.h"

namespace {

namespace fs = std::filesystem;
using tov::ScheduledNotification;

// "in 5 h 59 min", "due 3 min ago", "due now".
std::string FromNow(tov::WallTime due, tov::WallTime now) {
  // The cast cuts toward zero, so anything less than a minute away on either side counts as 0 and
  // reads "due now".
  auto minutes = std::chrono::duration_cast<std::chrono::minutes>(due - now).count();
  // Keeps the two largest units: 359 minutes give "5 h 59 min", and 1500 give "1 d 1 h", the
  // minutes dropped.
  auto words = [](long long m) {
    if (m >= 24 * 60) return std::to_string(m / (24 * 60)) + " d " + std::to_string(m / 60 % 24) + " h";
    if (m >= 60) return std::to_string(m / 60) + " h " + std::to_string(m % 60) + " min";
    return std::to_string(m) + " min";
  };
  if (minutes > 0) return "in " + words(minutes);
  if (minutes < 0) return "due " + words(-minutes) + " ago";
  return "due now";
}

std::string Line(const ScheduledNotification& n, tov::WallTime now) {
  std::string when = tov::Clock::FormatLocal(n.due);
  // Overwrites the character between date and time with a space; this relies on FormatLocal giving
  // a ten-character date first.
  when[10] = ' ';
  char head[96];
  // The width 19 fits "due 23 h 59 min ago" exactly, which keeps the titles aligned. Title and
  // message are appended outside the fixed buffer, so their length is not limited by it.
  std::snprintf(head, sizeof head, "  #%-4d %s  %-19s ", n.id, when.c_str(), FromNow(n.due, now).c_str());
  return head + n.title + ": " + n.message + (n.silent ? " (silent)" : "");
}

}  // namespace

int ListReminders(const fs::path& dataDir) {
  tov::DesktopNotificationBackend schedule({.dataFolder = dataDir, .presenter = nullptr, .threads = tov::Threads::None});
  std::vector<ScheduledNotification> pending = schedule.Pending();
  // Taken once, so that every line is measured against the same moment.
  const tov::WallTime now = tov::Clock::Now();
  if (pending.empty()) {
    std::printf("No reminders are armed. Starting the game arms the week of them.\n");
    return 0;
  }
  std::printf("%zu reminder%s armed (local times):\n", pending.size(), pending.size() == 1 ? "" : "s");
  for (const ScheduledNotification& n : pending) std::printf("%s\n", Line(n, now).c_str());
  return 0;
}

// Returns 1 if a due reminder could not be shown and stays armed, so a timer that runs this can
// tell; having nothing due is a success.
int DeliverDueReminders(const fs::path& dataDir) {
  // What goes wrong is told on the terminal (and to a timer's journal).
  tov::Log::SetEcho(true);
  tov::DesktopNotificationBackend schedule(
      {.dataFolder = dataDir, .presenter = tov::MakeDesktopPresenter(dataDir, sprites::DrawGameIcon(256)), .threads = tov::Threads::None});
  tov::DeliveryReport report = schedule.DeliverNow();
  const tov::WallTime now = tov::Clock::Now();
  for (const ScheduledNotification& n : report.shown) std::printf("shown: %s\n", Line(n, now).c_str());
  if (report.kept > 0) {
    std::fprintf(stderr, "tovarin: %d due reminder%s not shown and still armed: %s\n", report.kept,
                 report.kept == 1 ? "" : "s", report.problem.c_str());
    return 1;
  }
  // Dropped reminders were due as well, so "No reminder is due" is printed only when none was
  // dropped either.
  if (report.shown.empty() && report.dropped == 0) {
    std::vector<ScheduledNotification> pending = schedule.Pending();
    if (pending.empty()) {
      std::printf("No reminder is due, and none is armed.\n");
    } else {
      // Naming the front one as the next relies on Pending listing the earliest due time first.
      std::printf("No reminder is due; the next one is %s.\n", FromNow(pending.front().due, now).c_str());
    }
  }
  return 0;
}

// Reading and dropping can each fail; both report through `error` and return 1.
int DropPushMessage(const fs::path& dataDir, const fs::path& file) {
  // Never more than the limit and a byte is read: /dev/zero is refused at once.
  std::string error;
  std::optional<std::string> read = tov::ReadFileAtMost(file, tov::push_inbox::kMaxMessageBytes, &error);
  if (!read) {
    std::fprintf(stderr, "tovarin: %s (a push message is at most %zu bytes)\n", error.c_str(),
                 tov::push_inbox::kMaxMessageBytes);
    return 1;
  }
  const std::string& text = *read;
  std::optional<fs::path> dropped = tov::push_inbox::Drop(dataDir, text, &error);
  if (!dropped) {
    std::fprintf(stderr, "tovarin: %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  std::printf("dropped in the push inbox as %s; the game delivers it while it runs\n", dropped->c_str());
  return 0;
}
