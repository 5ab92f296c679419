#pragma once
// The browser build keeps the game's data folder in the page's localStorage (see
// browser_files.js): files synced to disk elsewhere are kept there when they are synced.
#include <filesystem>

namespace tov {

/// In the browser: brings back the folder's files from an earlier visit and keeps them from
/// now on, with one log line. Elsewhere nothing: the folder is on a disk already.
void KeepDataFolderInBrowser(const std::filesystem::path& folder);

}  // namespace tov
