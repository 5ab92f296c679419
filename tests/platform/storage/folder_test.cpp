// Files reached through a held folder: nothing inside is followed out of it, nothing that
// is not a plain file is opened as one, and what is made is owner-only.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/storage/folder.h"
#include "support/pipe_trap.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

// Follows links, so reading through one gives the text of its target. A file that can't be opened
// reads as empty.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Asks about the entry itself: lstat doesn't follow a link. The mask drops the file type bits and
// leaves the permissions.
unsigned ModeOf(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class FolderTest : public ::testing::Test {
 protected:
  // Both links point into a second folder, so anything followed by mistake would reach `secret`,
  // whose text the tests check afterwards.
  FolderTest() {
    std::ofstream(outside / "secret") << "outside";
    std::ofstream(dir / "plain") << "inside";
    fs::create_symlink(outside / "secret", dir / "link");
    fs::create_directory_symlink(outside.path(), dir / "linked-folder");
    fs::create_directory(dir / "sub");
    std::string error;
    folder = Folder::Open(dir.path(), &error);
    EXPECT_TRUE(folder) << error;
  }
  testing::TempDir dir, outside;
  std::optional<Folder> folder;
};

TEST_F(FolderTest, OnlyPlainFilesOpenAndOnlyFoldersOpenAsFolders) {
  // Opening a named pipe in the ordinary way can block until its other end is opened, so it has to
  // be recognised rather than just tried.
  testing::PipeTrap pipe(dir / "pipe");
  struct Case {
    const char* name;
    EntryKind kind;
    const char* refusedAsFile;    // nullptr: opens
    const char* refusedAsFolder;  // nullptr: opens
  };
  const Case cases[] = {
      {"plain", EntryKind::File, nullptr, "is a file, not a folder; refused"},
      {"link", EntryKind::Link, "is a symbolic link, not a plain file; refused (links are not followed)",
       "is a symbolic link, not a folder; refused (links are not followed)"},
      {"linked-folder", EntryKind::Link, "is a symbolic link, not a plain file; refused (links are not followed)",
       "is a symbolic link, not a folder; refused (links are not followed)"},
      {"pipe", EntryKind::Special, "is a named pipe, not a plain file; refused", "is a named pipe, not a folder; refused"},
      {"sub", EntryKind::Folder, "is a folder, not a plain file; refused", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A link is reported as a link, whatever it points to.
    EXPECT_EQ(folder->Look(c.name).kind, c.kind);
    std::string error;
    // Once for reading and once for appending with `create`: permission to create must not get
    // past the check on an entry that already exists.
    for (FileOpenDef def : {FileOpenDef{}, FileOpenDef{.write = true, .append = true, .create = true}}) {
      std::optional<PlainFile> file = folder->OpenFile(c.name, def, &error);
      EXPECT_EQ(file.has_value(), c.refusedAsFile == nullptr);
      if (c.refusedAsFile) {
        EXPECT_EQ(error, (dir / c.name).string() + " " + c.refusedAsFile);
      }
    }
    // With `create` set, a name that is taken by something other than a folder is still refused
    // and not replaced.
    std::optional<Folder> sub = folder->Sub(c.name, {.create = true}, &error);
    EXPECT_EQ(sub.has_value(), c.refusedAsFolder == nullptr);
    if (c.refusedAsFolder) {
      EXPECT_EQ(error, (dir / c.name).string() + " " + c.refusedAsFolder);
    }
  }
  EXPECT_EQ(ReadText(outside / "secret"), "outside");
}

TEST_F(FolderTest, WhatIsMadeIsOwnerOnlyAndReplacesALinkWithoutTouchingItsTarget) {
  // With an empty mask the modes below are the ones the code asked for. Under a mask of 077 even a
  // request for 0666 would come out as 0600 and the check would prove nothing.
  const mode_t umask = ::umask(0);
  std::string error;
  ASSERT_TRUE(folder->Sub("made", {.create = true}, &error)) << error;
  EXPECT_EQ(ModeOf(dir / "made"), 0700u);
  std::optional<PlainFile> file = folder->OpenFile("new", {.write = true, .create = true}, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(ModeOf(dir / "new"), 0600u);
  // The name that was a link becomes a plain file of its own; writing through the link would have
  // changed `secret` instead.
  ASSERT_TRUE(folder->Replace("link", "replaced", &error)) << error;
  EXPECT_EQ(fs::symlink_status(dir / "link").type(), fs::file_type::regular);
  EXPECT_EQ(ReadText(dir / "link"), "replaced");
  EXPECT_EQ(ModeOf(dir / "link"), 0600u);
  EXPECT_EQ(ReadText(outside / "secret"), "outside");
  ::umask(umask);

  // A link set aside is the link itself, moved.
  std::optional<std::string> aside = folder->SetAside("linked-folder", &error);
  ASSERT_TRUE(aside) << error;
  // The new name is the old one with a numbered ending, in the same folder.
  EXPECT_EQ(*aside, "linked-folder.damaged-1");
  EXPECT_EQ(fs::symlink_status(dir / *aside).type(), fs::file_type::symlink);
  EXPECT_TRUE(fs::exists(outside / "secret"));
}

// Reading one byte past the limit is enough to tell a file of exactly 100 bytes, which is returned
// whole, from one of 101, which is refused, without reading the rest.
TEST(ReadFileAtMost, ReadsNoMoreThanTheLimitAndAByte) {
  testing::TempDir dir;
  std::ofstream(dir / "exact") << std::string(100, 'x');
  std::ofstream(dir / "over") << std::string(101, 'x');
  std::string error;
  EXPECT_EQ(ReadFileAtMost(dir / "exact", 100, &error), std::string(100, 'x'));
  EXPECT_FALSE(ReadFileAtMost(dir / "over", 100, &error));
  EXPECT_EQ(error, (dir / "over").string() + " holds more than 100 bytes");
  // A device that never ends.
  EXPECT_FALSE(ReadFileAtMost("/dev/zero", 64 * 1024, &error));
  // 64 * 1024 = 65536. A device reports no useful size beforehand, so the refusal has to come from
  // counting the bytes as they are read.
  EXPECT_EQ(error, "/dev/zero holds more than 65536 bytes");
  // A folder gets its own message instead of an empty result.
  EXPECT_FALSE(ReadFileAtMost(dir.path(), 100, &error));
  EXPECT_EQ(error, dir.path().string() + " is a folder");
}

}  // namespace
}  // namespace tov
