#pragma once
// The desktop stand-in's inbox: a folder in the data folder where each JSON file is one push
// message, {"from":"…","data":{…}}. The stand-in delivers each file once and removes it;
// `tovarin --push FILE` drops one in.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/messaging/messaging.h"

namespace tov::push_inbox {

inline constexpr const char* kFolderName = "push-inbox";
/// Inside the inbox: where malformed files are moved.
inline constexpr const char* kRejectedName = "rejected";
/// Bigger files are refused (a phone's push payload is a few kilobytes).
inline constexpr size_t kMaxMessageBytes = 64 * 1024;

/// The message in `text`; nullopt with `error` naming what is wrong. "from" must be a
/// non-empty text; "data", if present, an object, whose texts are kept as they are and whose
/// other values become their JSON text; other keys are ignored.
std::optional<PushMessage> Parse(const std::string& text, std::string* error);

/// True for the names the inbox delivers: "*.json", not hidden (names starting with "."
/// are files still being written).
bool IsMessageName(const std::string& name);

/// Checks `text` and drops it into the inbox of `dataFolder` in one rename, so the watcher
/// never sees half a file. Returns the new file, or nullopt with `error`.
std::optional<std::filesystem::path> Drop(const std::filesystem::path& dataFolder, const std::string& text,
                                          std::string* error);

}  // namespace tov::push_inbox
