/*
 * Keeps the icon file in the data folder equal to the given image, writing it only when the
 * picture decoded from there differs or cannot be read.
 */
#include "platform/notifications/app_icon.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/png_file.h"

namespace tov {

std::filesystem::path WriteAppIcon(const std::filesystem::path& dataFolder, const RgbaImage& icon) {
  const std::filesystem::path file = dataFolder / kAppIconFileName;
  std::error_code ec;
  // This form of exists does not throw: a failed check counts as no file, and the write is tried.
  if (std::filesystem::exists(file, ec)) {
    // A damaged or older icon is simply written anew.
    std::string ignored;
    // The size is compared too, since a 2x8 and a 4x4 image have equally many bytes.
    if (std::optional<RgbaImage> old = ReadPng(file, &ignored);
        old && old->width() == icon.width() && old->height() == icon.height() && old->bytes() == icon.bytes())
      return file;
  }
  std::string error;
  if (!WritePng(file, icon, &error)) {
    Log::Write("notifications: cannot write the icon: " + error + "; reminders show without it");
    return {};
  }
  return file;
}

}  // namespace tov
