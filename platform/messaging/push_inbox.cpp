/*
 * Turns the JSON text of a push message into a PushMessage and places such texts as files in the
 * inbox folder. Drop runs its text through Parse first, so a refused text leaves nothing on disk,
 * then writes under a hidden name that IsMessageName turns down until the rename. Failures come
 * back as nullopt with the reason in `error`, which must not be null.
 */
#include "platform/messaging/push_inbox.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/storage/folder.h"

namespace tov::push_inbox {
namespace fs = std::filesystem;

namespace {

// A message is a flat object; anything nested deeper than this is not one.
constexpr int kMaxDepth = 16;

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first: with a shorter `s` the unsigned subtraction would wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::optional<PushMessage> Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<PushMessage> {
    *error = why;
    return std::nullopt;
  };
  if (text.size() > kMaxMessageBytes) return fail("larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  nlohmann::json json;
  try {
    bool tooDeep = false;
    // Once `tooDeep` is set, every later value is discarded too, so the result is incomplete and
    // must not be used before the check below.
    json = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxDepth) tooDeep = true;
      return !tooDeep;
    });
    if (tooDeep) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!json.is_object()) return fail("not a JSON object");
  auto from = json.find("from");
  if (from == json.end() || !from->is_string() || from->get<std::string>().empty())
    return fail("\"from\" must be a non-empty text");
  PushMessage message;
  message.from = from->get<std::string>();
  if (auto data = json.find("data"); data != json.end()) {
    if (!data->is_object()) return fail("\"data\" must be an object");
    // {"n":5,"s":"5"} gives "5" for both keys: only non-texts go through dump, so texts gain no
    // quotes.
    for (const auto& [key, value] : data->items())
      message.data[key] = value.is_string() ? value.get<std::string>()
                                            : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return message;
}

bool IsMessageName(const std::string& name) { return !name.empty() && name[0] != '.' && EndsWith(name, ".json"); }

std::optional<fs::path> Drop(const fs::path& dataFolder, const std::string& text, std::string* error) {
  if (!Parse(text, error)) return std::nullopt;
  std::optional<Folder> data = Folder::Open(dataFolder, error);
  std::optional<Folder> inbox = data ? data->Sub(kFolderName, {.create = true}, error) : std::nullopt;
  if (!inbox) return std::nullopt;
  static std::atomic<int> counter{0};
  const int n = counter++ % 1000000;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
  // Names sort in the order the messages were dropped (the inbox delivers by name).
  char name[64];
  // Zero padding makes text order match number order: 1700000000000 ms, n 7 and pid 42 give
  // "001700000000000-000007-42.json". The pid keeps apart processes that drop in the same
  // millisecond.
  std::snprintf(name, sizeof name, "%015lld-%06d-%d.json", static_cast<long long>(ms), n, static_cast<int>(::getpid()));
  // Written under a hidden name and renamed, so the watcher sees the whole file or nothing.
  const std::string temp = std::string(".incoming-") + name;
  std::optional<PlainFile> file = inbox->OpenFile(temp, {.write = true, .create = true, .exclusive = true}, error);
  if (!file) return std::nullopt;
  // The rename comes last, so a failed write or sync never shows under the final name. Cleanup has
  // its own string to keep the first cause in `error`.
  if (!file->WriteAll(text, error) || !file->Sync(error) || !inbox->Rename(temp, *inbox, name, error)) {
    std::string ignored;
    inbox->Remove(temp, &ignored);
    return std::nullopt;
  }
  return inbox->path() / name;
}

}  // namespace tov::push_inbox
