/*
 * Feeds arbitrary bytes to the content loaders, the scenario runner, the prefs and reminder stores
 * and the push inbox, and aborts when one of them breaks a rule that must hold even for damaged
 * input. Targets that need files write them under one scratch folder per process and clear or
 * overwrite what the previous input left there. An input that is merely refused returns 0, so only
 * a crash or a call to Broken counts as a finding.
 */
#include "tools/fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/content/config.h"
#include "assets/content/content.h"
#include "game/progress/booster_table.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/messaging/desktop_messaging.h"
#include "platform/messaging/push_inbox.h"
#include "platform/notifications/reminder_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/runner/sim_protocol.h"
#include "platform/ui/ui.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// A folder of this process's own, emptied of what an input left.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and the
    // path may be built from that string only after the call.
    std::string pattern = (fs::temp_directory_path() / "tovarin-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return fs::path(pattern);
  }();
  return dir;
}

void WriteFile(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// The shipped content copied once, so one file at a time can be replaced.
const fs::path& ContentCopy() {
  // Copied on first use only. ContentLoader overwrites objects.json here and never restores it,
  // which works because it writes that file again before each load of the folder.
  static const fs::path dir = [] {
    fs::path d = Scratch() / "content";
    fs::create_directories(d);
    for (const char* name : {"objects.json", "levels.json", "time_table.json", "themes.json", "boosters.json"})
      fs::copy_file(content::DefaultContentDir() / name, d / name, fs::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

// The prefix tested is the folder, not the file name, because a load of the whole folder may
// rightly blame a file other than the one replaced. Passing 0 to rfind makes it match at the start
// only.
void CheckError(const std::string& error, const fs::path& file) {
  // Every error starts with the file it is about.
  if (!error.empty() && error.rfind(file.parent_path().generic_string() + "/", 0) != 0) Broken("error without its file: " + error);
}

// Gives commands something to act on without the shipped content: one scene with a canvas, a
// button and a label, the other with a camera, colliders, a rigidbody and a trigger.
std::string RegisterSmallScenes(tov::Engine& engine) {
  using namespace tov;
  engine.RegisterScene("Menu", [](Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* play = s.CreateObject("Play", canvas);
    play->AddComponent<RectTransform>()->sizeDelta = {300, 150};
    play->AddComponent<Image>();
    play->AddComponent<Button>();
    GameObject* label = s.CreateObject("Label", canvas);
    label->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    label->AddComponent<Text>()->text = "Play";
  });
  engine.RegisterScene("Field", [](Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetPosition({0, 15, 0});
    cam->SetEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* floor = s.CreateObject("Floor");
    floor->AddComponent<BoxCollider>(BoxColliderDef{.size = {10, 1, 10}});
    GameObject* cube = s.CreateObject("Cube");
    cube->SetPosition({1, 2, 2});
    cube->AddComponent<BoxCollider>(BoxColliderDef{.size = {1, 1, 1}});
    cube->AddComponent<Rigidbody>();
    GameObject* zone = s.CreateObject("Zone");
    zone->AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  });
  return {};
}

}  // namespace

int ContentLoader(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  // The first byte picks the loader and the rest becomes the file. A first byte of 9 gives 2, the
  // time table; 13 gives 6, which replaces objects.json in the content copy and loads the whole
  // folder.
  const uint8_t pick = data[0] % 7;
  const fs::path file = pick == 6 ? ContentCopy() / "objects.json" : Scratch() / "input.json";
  WriteFile(file, data + 1, size - 1);
  std::string error;
  switch (pick) {
    case 0: {
      auto catalogue = content::LoadCatalogue(file);
      error = catalogue.error;
      // Building meshes from the kinds that came back takes odd but accepted numbers on into the
      // geometry code, beyond the parser.
      for (const content::KindDef& kind : catalogue.value.kinds) content::BuildKindMeshes(kind);
      break;
    }
    case 1: error = content::LoadLevels(file).error; break;
    case 2: error = content::LoadTimeTable(file).error; break;
    case 3: error = content::LoadThemes(file).error; break;
    case 4: error = content::LoadBoosters(file, kBoosterNames).error; break;
    case 5: error = content::LoadConfig(file).error; break;
    default: {
      auto all = content::LoadContent(ContentCopy(), kBoosterNames);
      error = all.error;
      // Loading the folder is all or nothing: an error must not come with levels that a caller
      // could start to play.
      if (!error.empty() && !all.value.levels.empty()) Broken("half-loaded content: " + error);
      break;
    }
  }
  CheckError(error, file);
  return 0;
}

int RunnerCommands(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return 0;
  // The log is shared by the whole process, so the previous input's entries are dropped first.
  tov::Log::Clear();
  tov::SimSession session({.registerScenes = RegisterSmallScenes});
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // One command per line, at most 16 to bound the work of one input. A last line without a newline
  // still counts: find gives npos, substr takes all that is left, and the text becomes empty,
  // which ends the loop.
  for (int n = 0; n < 16 && !text.empty() && !session.quitRequested(); ++n) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string answer = session.HandleLine(line);
    // With exceptions off, a bad parse gives a discarded value, which is not an object and so
    // fails the check below.
    nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean())
      Broken("not an answer: " + answer.substr(0, 300));
    if (parsed["ok"] == false && !(parsed.contains("error") && parsed["error"].is_string()))
      Broken("a failure without its error: " + answer.substr(0, 300));
  }
  return 0;
}

int PrefsOpen(const uint8_t* data, size_t size) {
  if (size < 2 || size > 256 * 1024) return 0;
  // The first two bytes are the database's length, high byte first, capped at what is there. With
  // 1 and 0 the length is 256: an input of 1000 bytes gives a 256-byte database and a 742-byte
  // log, while one of 102 bytes gives a 100-byte database and no log.
  const size_t dbSize = std::min(size - 2, static_cast<size_t>(data[0]) << 8 | data[1]);
  const fs::path dir = Scratch() / "prefs";
  std::error_code ec;
  // A database or log left by the previous input would mix with this one, and a finding could not
  // be repeated from its input alone.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";
  WriteFile(file, data + 2, dbSize);
  // SQLite looks for its write-ahead log under the database's name plus "-wal", so these bytes
  // reach its recovery as well.
  if (size - 2 > dbSize) WriteFile(dir / "prefs.db-wal", data + 2 + dbSize, size - 2 - dbSize);
  {
    // The block closes this store before the file is opened again, so the second read has to come
    // from disk. The reads before the write only have to survive whatever the bytes hold.
    auto store = tov::PrefsStore::Open(file);
    store->All();
    store->GetInt("Coins");
    store->GetString("Date");
    const bool saved = store->SetInt("Coins", 4242);
    // A setter may return true only if the store is persistent. When it returns false nothing was
    // promised, so there is nothing to look for after reopening.
    if (saved != store->Persistent()) Broken("a setter's answer disagrees with the store");
    if (!saved) return 0;
  }
  auto again = tov::PrefsStore::Open(file);
  if (again->GetInt("Coins") != 4242) Broken("an acknowledged value was lost");
  return 0;
}

int InboxMessages(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  const fs::path dir = Scratch() / "inbox";
  std::error_code ec;
  fs::remove_all(dir, ec);
  const fs::path inbox = dir / tov::push_inbox::kFolderName;
  fs::create_directories(inbox);
  // Up to four message files, parted by two zero bytes.
  std::vector<std::string> texts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (texts.size() < 4) {
    // The length of 2 is needed, since a literal taken as a C string would end at its first zero
    // byte. Empty input still gives one empty message, and whatever follows a fourth message is
    // dropped.
    const size_t cut = rest.find(std::string_view("\0\0", 2));
    texts.emplace_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 2);
  }
  std::vector<std::string> wantFrom;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string name = "m" + std::to_string(i) + ".json";
    WriteFile(inbox / name, reinterpret_cast<const uint8_t*>(texts[i].data()), texts[i].size());
    std::string error;
    // Parsing each text directly gives the list of senders the backend must deliver, in the order
    // of the file names m0 to m3.
    std::optional<tov::PushMessage> parsed = tov::push_inbox::Parse(texts[i], &error);
    if (parsed) wantFrom.push_back(parsed->from);
  }
  std::vector<std::string> got;
  {
    tov::DesktopMessagingBackend sdk(dir);
    sdk.SubscribeMessageReceived([&](const tov::MessageReceivedEventArgs& e) { got.push_back(e.message.from); });
    sdk.WaitIdle();
  }
  // Comparing whole lists also catches a message delivered twice or out of order.
  if (got != wantFrom) Broken("the inbox delivered other messages than those that parse");
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string name = "m" + std::to_string(i) + ".json";
    if (fs::exists(fs::symlink_status(inbox / name))) Broken(name + " stayed in the inbox");
    std::string error;
    // A text that parses only has to be gone from the inbox; one that does not must lie in the
    // rejected folder, byte for byte.
    if (tov::push_inbox::Parse(texts[i], &error)) continue;
    std::ifstream in(inbox / tov::push_inbox::kRejectedName / name, std::ios::binary);
    if (!in || std::string(std::istreambuf_iterator<char>(in), {}) != texts[i]) Broken(name + " was not set aside as it was");
  }
  tov::Log::Clear();
  return 0;
}

int ReminderOpen(const uint8_t* data, size_t size) {
  using tov::Clock;
  if (size < 2 || size > 256 * 1024) return 0;
  const size_t dbSize = std::min(size - 2, static_cast<size_t>(data[0]) << 8 | data[1]);
  const fs::path dir = Scratch() / "reminders";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / tov::ReminderStore::kFileName;
  WriteFile(file, data + 2, dbSize);
  if (size - 2 > dbSize) WriteFile(dir / "reminders.db-wal", data + 2 + dbSize, size - 2 - dbSize);
  // Fixes the time so that an input gives the same result on each run. The destructor brings the
  // real clock back on the early returns too.
  struct FakeClock {
    FakeClock() { Clock::SetFakeNow("2028-06-01T12:00:00"); }
    ~FakeClock() { Clock::ClearFake(); }
  } clock;
  const tov::WallTime now = Clock::Now();
  int id = 0;
  {
    auto store = tov::ReminderStore::Open(file);
    for (const tov::ScheduledNotification& n : store->Pending())
      if (!Clock::InRange(Clock::ToUnixMs(n.due))) Broken("a reminder due outside the clock's range was read");
    store->NextDue();
    store->ClaimDue(now);
    if (!store->Persistent()) return 0;
    // Due at 18:00 on the fake clock, six hours ahead, so it is still pending when the store is
    // opened again. An id of 0 means it was not stored, and nothing more is checked.
    id = store->Add({0, now + std::chrono::hours(6), "Tovarin", "fuzz", "", {1, 1, 1, 1}, false, ""});
    if (id == 0) return 0;
  }
  auto again = tov::ReminderStore::Open(file);
  bool found = false;
  // The input can bring reminders of its own, so both the id and the text must match.
  for (const tov::ScheduledNotification& n : again->Pending()) found = found || (n.id == id && n.message == "fuzz");
  if (!found) Broken("an armed reminder was lost");
  tov::Log::Clear();
  return 0;
}

// An unknown name gives nullptr, so check the result before calling it.
Target Find(std::string_view name) {
  if (name == "content") return ContentLoader;
  if (name == "runner") return RunnerCommands;
  if (name == "prefs") return PrefsOpen;
  if (name == "inbox") return InboxMessages;
  if (name == "reminders") return ReminderOpen;
  return nullptr;
}

}  // namespace fuzz
