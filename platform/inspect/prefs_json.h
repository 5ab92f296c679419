#pragma once
// The stored values as JSON, as the scenario runner and the browser page show and take them:
//   {"Coins":{"int":100},"Volume":{"float":0.5},"Name":{"text":"Ann"}}
// A value to write is one of {"int":32-bit integer}, {"float":number}, {"text":text}, or
// null to delete the key.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_store.h"

namespace tov {

/// Every entry of `store`, keyed by name.
nlohmann::ordered_json PrefsJson(PrefsStore& store);
/// True if `value` is a value PrefsWrite takes.
bool IsPrefsValue(const nlohmann::json& value);
/// Writes (or deletes) one checked value; the setter's result (inside a transaction it tells
/// nothing until the transaction commits).
bool WritePrefsValue(PrefsStore& store, const std::string& key, const nlohmann::json& value);

}  // namespace tov
