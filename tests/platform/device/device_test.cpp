/*
 * Checks vibration, the screen-on wish and the opening of addresses, then how the data folder is
 * chosen, created and closed to others. The device tests call the static Device functions and read
 * back what reached the recording back end in the engine's DeviceModule. The folder tests need no
 * engine: they point environment variables or an override into a temporary folder, call
 * DataFolder::Resolve, and compare the path, the error, the log and the mode bits on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/device/data_folder.h"
#include "platform/device/device.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public testing::EngineTest {
 protected:
  // Dereferences without a check, so it may be used only while the module's back end is a
  // recording one.
  RecordingDeviceBackend& record() { return *engine->Module<DeviceModule>().recording(); }
};

TEST_F(DeviceTest, VibrationsAreRecordedAndEmptyOnesIgnored) {
  Device::Vibrate(10);
  Device::Vibrate(0);
  Device::Vibrate(-5);
  Device::Vibrate(250);
  EXPECT_EQ(record().vibrations(), (std::vector<int>{10, 250}));
  // The accepted 250 came after the -5, so this being the last line shows that a valid vibration
  // logs nothing.
  EXPECT_EQ(Log::Lines().back(), "device: vibration of -5 ms ignored");
}

TEST_F(DeviceTest, TheScreenOnWishReachesTheBackEndOnlyWhenItChangesAndFollowsANewOne) {
  Device::KeepScreenOn(false);
  Device::KeepScreenOn(true);
  Device::KeepScreenOn(true);
  Device::KeepScreenOn(false);
  Device::KeepScreenOn(true);
  // Five calls leave three entries: the first false matches the starting state, and the second
  // true repeats the one before it.
  EXPECT_EQ(record().screenOn(), (std::vector<bool>{true, false, true}));
  // A back end installed while the screen is kept on keeps it on.
  auto next = std::make_unique<RecordingDeviceBackend>();
  // Taken before the move, which hands the back end to the module and leaves next empty.
  RecordingDeviceBackend* fresh = next.get();
  engine->Module<DeviceModule>().UseBackend(std::move(next));
  EXPECT_EQ(fresh->screenOn(), std::vector<bool>{true});
}

TEST_F(DeviceTest, OnlyWebAndStoreAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  for (Case c : {Case{"https://play.google.com/store/apps/details?id=com.example.game", true},
                 Case{"http://example.com", true}, Case{"market://details?id=com.example.game", true},
                 Case{"", false}, Case{"https://", false}, Case{"file:///etc/passwd", false},
                 Case{"javascript:alert(1)", false}, Case{"https://example.com/a b", false},
                 Case{"https://example.com/\n--help", false}, Case{"--version", false}}) {
    // The record grows from case to case, so each one compares the count before and after its own
    // call.
    size_t before = record().openedUrls().size();
    Device::OpenURL(c.url);
    EXPECT_EQ(record().openedUrls().size() > before, c.opens) << c.url;
  }
  EXPECT_EQ(Log::Lines().back(), "device: refusing to open \"--version\": not an http, https or market address");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate what getenv returned; nullopt keeps
    // "was not set" apart from "was empty". The name is kept as a bare pointer and must outlive
    // this object, as a literal does.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

unsigned Mode(const fs::path& p) {
  // Zeroed so that a path stat cannot read gives mode 0 instead of stray bits.
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(DataFolderTest, ResolvesFromXdgThenHomeAndCreatesPrivately) {
  testing::TempDir tmp;
  struct Case {
    const char* what;
    std::optional<std::string> xdg;
    fs::path want;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", (tmp / "xdg").string(), tmp / "xdg" / "tovarin"},
      {"relative XDG_DATA_HOME ignored", std::string("relative/dir"), tmp / "home" / ".local" / "share" / "tovarin"},
      {"no XDG_DATA_HOME", std::nullopt, tmp / "home" / ".local" / "share" / "tovarin"},
  };
  ScopedEnv home("HOME", (tmp / "home").c_str());
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    // Starts with text in it, so the later check for "" shows that success clears the error.
    std::string error = "unset";
    EXPECT_EQ(DataFolder::Resolve(std::nullopt, &error), c.want) << c.what;
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(Mode(c.want), 0700u) << c.what;
  }
  // Folders made on the way to the data folder are owner-only too.
  EXPECT_EQ(Mode(tmp / "home" / ".local"), 0700u);
}

TEST(DataFolderTest, OverrideWinsAndAnExistingFolderIsMadeOwnerOnly) {
  testing::TempDir tmp;
  struct Case {
    const char* name;
    unsigned mode, want;
    bool logged;
  };
  const Case cases[] = {
      {"loose", 0755, 0700, true},
      {"group", 0750, 0700, true},
      {"private", 0700, 0700, false},
      {"shared", 01777, 01777, false},  // a sticky folder, as /tmp, is not the game's to close
  };
  ScopedEnv xdg("XDG_DATA_HOME", (tmp / "xdg").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The umask affects the mode of a new folder, so chmod then sets the exact bits, the sticky
    // one included.
    fs::create_directory(tmp / c.name);
    ::chmod((tmp / c.name).c_str(), c.mode);
    Log::Clear();
    EXPECT_EQ(DataFolder::Resolve(tmp / c.name), tmp / c.name);
    struct stat st{};
    ASSERT_EQ(::stat((tmp / c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.want);
    const std::vector<std::string> lines = Log::Lines();
    EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
    if (c.logged && !lines.empty()) {
      // Spells out just the modes 0755 and 0750; another logged case needs its own text here.
      EXPECT_EQ(lines[0], "data folder: " + (tmp / c.name).string() + " was open to others (mode 0" +
                              (c.mode == 0755 ? "755" : "750") + "); made owner-only");
    }
  }
  // XDG_DATA_HOME held a usable path, yet with an override nothing was created there.
  EXPECT_FALSE(fs::exists(tmp / "xdg"));
}

TEST(DataFolderTest, FailuresNameTheFolder) {
  testing::TempDir tmp;
  // The temporary stream closes at the end of this statement, so the file is on disk before
  // Resolve looks.
  std::ofstream(tmp / "file") << "x";
  std::string error;
  EXPECT_EQ(DataFolder::Resolve(tmp / "file", &error), fs::path());
  EXPECT_EQ(error, "data folder: " + (tmp / "file").string() + " exists and is not a folder");

  EXPECT_EQ(DataFolder::Resolve(tmp / "file" / "sub", &error), fs::path());
  // rfind from position 0 is a prefix test; the system's own reason after the colon is left open.
  EXPECT_EQ(error.rfind("data folder: cannot create " + (tmp / "file" / "sub").string() + ": ", 0), 0u) << error;

  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(DataFolder::Resolve(std::nullopt, &error), fs::path());
  EXPECT_EQ(error, "data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path");
}

}  // namespace
}  // namespace tov
