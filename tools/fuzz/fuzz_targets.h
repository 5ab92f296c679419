#pragma once
// What the fuzzers feed with arbitrary bytes: the content loader, the scenario runner's
// command handler, the preferences store's and the reminder schedule's open paths, and the
// push inbox's message reader. Each returns 0 and never throws;
// a crash, an assertion, a sanitizer report or a broken promise (checked here, aborting) is
// what a fuzzer finds. `make fuzz` runs each under libFuzzer (fuzz/); the normal tests run
// each over its stored inputs (fuzz/corpus/<name>/), the crashes found among them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// The first byte picks the file (objects, levels, time table, themes, boosters, config,
/// or objects.json in a whole content folder); the rest is its text. Kinds that load are
/// built into meshes, as the game does.
int ContentLoader(const uint8_t* data, size_t size);

/// Up to 16 lines, each one command to a fresh runner over two small scenes; every answer
/// must be one JSON object with "ok", and an "error" text when "ok" is false.
int RunnerCommands(const uint8_t* data, size_t size);

/// The first two bytes give the length of the database file, the rest its -wal file; the
/// store opens them (setting aside, reading, writing, opening again) and must never lose a
/// value it acknowledged.
int PrefsOpen(const uint8_t* data, size_t size);

/// Up to four push message files (parted by two zero bytes) waiting in a fresh inbox: each
/// that parses is delivered once, in name order, and each that does not is moved to the
/// rejected folder as it was; none stays.
int InboxMessages(const uint8_t* data, size_t size);

/// The first two bytes give the length of the reminder schedule's file, the rest its -wal
/// file; the store opens them (setting aside, reading, claiming, arming one, opening again):
/// no reminder due outside the clock's range is read, and the one armed is kept.
int ReminderOpen(const uint8_t* data, size_t size);

/// The target named "content", "runner", "prefs", "inbox" or "reminders", or null.
using Target = int (*)(const uint8_t*, size_t);
Target Find(std::string_view name);

}  // namespace fuzz
