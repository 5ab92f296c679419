/*
 * In a browser build this hands the folder to an external function and logs the outcome: a
 * negative result means storage is unavailable, otherwise it is the number of files restored.
 * Elsewhere it does nothing.
 */
#include "platform/host/sdl/browser_files.h"

#include <string>

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
extern "C" int tovarin_keep_folder(const char* folder);
#endif

namespace tov {

void KeepDataFolderInBrowser(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  int restored = tovarin_keep_folder(folder.c_str());
  if (restored < 0) {
    Log::Write("browser: this page may not use the browser's storage; nothing is kept after the visit");
  } else {
    Log::Write("browser: the data folder is kept in the browser's storage (" + std::to_string(restored) +
               " files from the last visit)");
  }
#else
  (void)folder;
#endif
}

}  // namespace tov
