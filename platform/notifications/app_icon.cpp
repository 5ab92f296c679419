#include "platform/notifications/app_icon.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/png_file.h"
#include "platform/storage/folder.h"

namespace tov {
namespace {

// Far more than any icon we write; a bigger file is not ours.
constexpr size_t kMaxIconBytes = 4 << 20;

// True when `folder` already holds `icon` as a plain file.
bool HoldsIcon(const Folder& folder, const RgbaImage& icon) {
  std::string ignored;
  std::optional<PlainFile> file = folder.OpenFile(kAppIconFileName, {}, &ignored);
  std::string bytes;
  bool tooBig = false;
  if (!file || !file->ReadAtMost(kMaxIconBytes, &bytes, &tooBig, &ignored) || tooBig) return false;
  std::optional<RgbaImage> old = DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), &ignored);
  return old && old->width() == icon.width() && old->height() == icon.height() && old->bytes() == icon.bytes() &&
         file->MakePrivate(&ignored);
}

}  // namespace

std::filesystem::path WriteAppIcon(const std::filesystem::path& dataFolder, const RgbaImage& icon) {
  std::string error;
  std::optional<Folder> folder = Folder::Open(dataFolder, &error);
  if (folder && HoldsIcon(*folder, icon)) return dataFolder / kAppIconFileName;
  // A damaged or older icon (or a link or a pipe in its place) is replaced by a new file,
  // owner-only like the rest of the data folder.
  std::vector<uint8_t> bytes;
  if (folder) bytes = EncodePng(icon, &error);
  if (!bytes.empty() &&
      folder->Replace(kAppIconFileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    return dataFolder / kAppIconFileName;
  Log::Write("notifications: cannot write the icon: " + error + "; reminders show without it");
  return {};
}

}  // namespace tov
