#pragma once
// The application's icon as a file, for the desktop's notification service, which takes
// icons by file name: "icon.png" in the data folder.
#include <filesystem>

#include "platform/render/image.h"

namespace tov {

inline constexpr const char* kAppIconFileName = "icon.png";

/// Writes `icon` into `dataFolder` unless the file there already holds it; returns the
/// file, or an empty path (with one log line) when it cannot be written.
std::filesystem::path WriteAppIcon(const std::filesystem::path& dataFolder, const RgbaImage& icon);

}  // namespace tov
