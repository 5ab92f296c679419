// The desktop push stand-in: the token made once and kept owner-only, never logged; the
// inbox delivers each message file once and sets malformed ones aside.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/messaging/desktop_messaging.h"
#include "platform/messaging/push_inbox.h"
#include "support/pipe_trap.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tov::DesktopMessagingBackend;
using tov::PushMessage;

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is closed, with its text written out, before the call
// returns.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What a subscriber received, from the SDK's thread.
struct Received {
  // Guards both lists, which the handlers fill while the test's thread may be waiting on them.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<PushMessage> messages;
  std::vector<std::string> tokens;
  // For a message that comes by itself (without WaitIdle's scan); the deadline only ends a
  // test that is failing.
  bool WaitForMessages(size_t count) {
    std::unique_lock lock(mutex);
    // The condition is tested before the first wait, so messages that came earlier count too. The
    // lock is given up while waiting, which lets the handler add to the list.
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return messages.size() >= count; });
  }
  // Only a message notifies `changed`. Tokens have no wait of their own, so tests read them after
  // WaitIdle.
  void Listen(tov::MessagingBackend& sdk) {
    sdk.SubscribeTokenReceived([this](const tov::TokenReceivedEventArgs& t) {
      std::lock_guard lock(mutex);
      tokens.push_back(t.token);
    });
    sdk.SubscribeMessageReceived([this](const tov::MessageReceivedEventArgs& e) {
      std::lock_guard lock(mutex);
      messages.push_back(e.message);
      changed.notify_all();
    });
  }
};

// Each case runs both ways: with the stand-in's threads, and as in a browser page, with none
// (the inbox read by queued calls and by WaitIdle, the hub's work from the main-thread queue).
class DesktopMessagingTest : public ::testing::TestWithParam<tov::Threads> {
 protected:
  // The log is shared by the whole process. Without clearing it, tests that count lines, or demand
  // that some text is absent, would also see what earlier tests logged.
  DesktopMessagingTest() { tov::Log::Clear(); }
  fs::path Inbox() const { return dir / tov::push_inbox::kFolderName; }
  tov::Threads threads() const { return GetParam(); }
  tov::testing::TempDir dir;
};

// Becomes the suffix of the test's name, where GoogleTest accepts no spaces or punctuation.
std::string ThreadsName(const ::testing::TestParamInfo<tov::Threads>& info) {
  return info.param == tov::Threads::Own ? "OwnThreads" : "NoThreads";
}

INSTANTIATE_TEST_SUITE_P(Threads, DesktopMessagingTest, ::testing::Values(tov::Threads::Own, tov::Threads::None),
                         ThreadsName);

// What only the watching thread sees: files as their writers close them (inotify).
class DesktopMessagingWatchTest : public DesktopMessagingTest {};

// A suite of its own, because the cases of DesktopMessagingTest also run without threads, and
// there nothing watches the folder.
INSTANTIATE_TEST_SUITE_P(Threads, DesktopMessagingWatchTest, ::testing::Values(tov::Threads::Own), ThreadsName);

TEST_P(DesktopMessagingTest, TheTokenIsMadeOnceKeptOwnerOnlyAndNeverLogged) {
  std::string token;
  {
    // The first back end lives in this inner scope, so it is gone before the second one opens the
    // same folder. The second can then know the token only from the file.
    DesktopMessagingBackend sdk(dir.path(), threads());
    Received got;
    got.Listen(sdk);
    sdk.WaitIdle();
    ASSERT_EQ(got.tokens.size(), 1u);
    token = got.tokens[0];
  }
  EXPECT_EQ(token.size(), 64u);
  const fs::path file = dir / DesktopMessagingBackend::kTokenFileName;
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask strips the file type bits that st_mode also carries, leaving the permissions to
  // compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Read(file), token + "\n");

  // A second start on the same folder must report the stored token again, and once, instead of
  // making a new one.
  DesktopMessagingBackend again(dir.path(), threads());
  Received got;
  got.Listen(again);
  again.WaitIdle();
  ASSERT_EQ(got.tokens.size(), 1u);
  EXPECT_EQ(got.tokens[0], token);
  // The log was cleared before the first start, so this covers both the run that made the token
  // and the run that read it.
  for (const std::string& line : tov::Log::Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_P(DesktopMessagingTest, EachInboxFileIsDeliveredOnceThenRemoved) {
  // Two dropped before the game started, one while it runs.
  std::string error;
  ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"first","data":{"k":"v","n":3}})", &error)) << error;
  ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"second"})", &error)) << error;
  DesktopMessagingBackend sdk(dir.path(), threads());
  Received got;
  got.Listen(sdk);
  sdk.WaitIdle();
  // Written straight into the folder, not through Drop, as a file copied in by hand would be.
  Write(Inbox() / "zz-copied.json", R"({"from":"third"})");
  sdk.WaitIdle();
  // Another pass with nothing new: a file that had stayed behind after its delivery would be
  // delivered again here and make four messages.
  sdk.WaitIdle();
  ASSERT_EQ(got.messages.size(), 3u);
  EXPECT_EQ(got.messages[0].from, "first");
  EXPECT_EQ(got.messages[0].data.at("k"), "v");
  // The JSON number 3 reaches the game as the text "3", since the values of `data` are compared as
  // strings.
  EXPECT_EQ(got.messages[0].data.at("n"), "3");
  EXPECT_EQ(got.messages[1].from, "second");
  EXPECT_EQ(got.messages[2].from, "third");
  EXPECT_TRUE(fs::is_empty(Inbox()));
}

TEST_P(DesktopMessagingTest, MessagesWaitOnDiskUntilAListenerHasHadThem) {
  // More than the hub would keep in memory, waiting before the game listens (its loading
  // scene subscribes nothing).
  constexpr int kWaiting = 150;
  std::string error;
  for (int i = 0; i < kWaiting; ++i)
    ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"m)" + std::to_string(i) + R"("})", &error)) << error;
  DesktopMessagingBackend sdk(dir.path(), threads());
  // Nobody listens yet, so this pass must leave all 150 files where they are.
  sdk.WaitIdle();
  // Counts only the names the inbox itself takes for messages, so other entries in the folder
  // don't disturb the number.
  auto waiting = [&] {
    return std::count_if(fs::directory_iterator(Inbox()), fs::directory_iterator(), [](const fs::directory_entry& e) {
      return tov::push_inbox::IsMessageName(e.path().filename().string());
    });
  };
  EXPECT_EQ(waiting(), kWaiting);

  std::vector<std::string> from;
  std::vector<bool> stillOnDisk;
  sdk.SubscribeMessageReceived([&](const tov::MessageReceivedEventArgs& e) {
    from.push_back(e.message.from);
    // messageId is used as the file's name in the inbox, so this notes whether the file is still
    // there at the moment the handler runs. Removing it earlier would lose the message if the game
    // stopped in between.
    stillOnDisk.push_back(fs::exists(Inbox() / e.message.messageId));
  });
  sdk.WaitIdle();
  ASSERT_EQ(from.size(), static_cast<size_t>(kWaiting));
  // Order matters as well as number: the messages must come in the order they were dropped, m0 to
  // m149. With plain text sorting of the numbers, m10 would come before m2.
  for (int i = 0; i < kWaiting; ++i) {
    EXPECT_EQ(from[i], "m" + std::to_string(i));
    EXPECT_TRUE(stillOnDisk[i]) << "message " << i << " left the inbox before its handler had it";
  }
  EXPECT_EQ(waiting(), 0);
  // A full queue must not have discarded anything on the way, even with 150 messages waiting.
  for (const std::string& line : tov::Log::Lines()) EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
}

TEST_P(DesktopMessagingTest, TwoGamesOnOneFolderDeliverEachMessageOnce) {
  DesktopMessagingBackend game(dir.path(), threads());
  DesktopMessagingBackend second(dir.path(), threads());
  Received a, b;
  a.Listen(game);
  b.Listen(second);
  constexpr int kMessages = 40;
  std::string error;
  for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"x"})", &error)) << error;
  // Both back ends get their turns at the same folder, so each has the chance to deliver a file
  // the other has already taken.
  for (int round = 0; round < 3; ++round) {
    game.WaitIdle();
    second.WaitIdle();
  }
  std::lock_guard la(a.mutex), lb(b.mutex);
  // Which game gets which message is left open, so only the sum is checked. A message delivered to
  // both would take it above 40, and a lost one would leave it below.
  EXPECT_EQ(a.messages.size() + b.messages.size(), static_cast<size_t>(kMessages));
}

TEST_P(DesktopMessagingTest, NothingInTheInboxIsFollowedOutOfIt) {
  tov::testing::TempDir outside;
  // A well-formed message, so a back end that followed a link to it would deliver "outside"
  // instead of failing on its contents.
  Write(outside / "bait.json", R"({"from":"outside"})");
  struct Case {
    const char* what;
    std::function<void()> make;
    // "{inbox}" stands for the folder's real path, which is known only when the test runs.
    const char* logged;  // in the line that names the refused link
  };
  const Case cases[] = {
      {"the inbox is a link",
       [&] { fs::create_directory_symlink(outside.path(), Inbox()); },
       "messaging: {inbox} is a symbolic link, not a folder; refused (links are not followed); no push message can arrive"},
      {"its rejected folder is a link",
       [&] {
         fs::create_directories(Inbox());
         fs::create_directory_symlink(outside.path(), Inbox() / "rejected");
         // Malformed on purpose: the file has to be moved into the rejected folder, and that is
         // the step that meets the link.
         Write(Inbox() / "broken.json", "{");
       },
       "could not be moved aside ({inbox}/rejected is a symbolic link, not a folder; refused (links are not followed))"},
      {"a message is a link",
       [&] {
         fs::create_directories(Inbox());
         fs::create_symlink(outside / "bait.json", Inbox() / "linked.json");
       },
       "messaging: push message linked.json is malformed ({inbox}/linked.json is a symbolic link, not a plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Where the inbox is itself a link, remove_all deletes the link and not the folder it points
    // to, so `outside` survives from case to case.
    fs::remove_all(Inbox());
    tov::Log::Clear();
    c.make();
    {
      // The back end is destroyed at the end of this scope, before the outside folder is examined.
      DesktopMessagingBackend sdk(dir.path(), threads());
      Received got;
      got.Listen(sdk);
      sdk.WaitIdle();
      EXPECT_TRUE(got.messages.empty());
    }
    // Outside, nothing was taken, moved in or created.
    EXPECT_EQ(Read(outside / "bait.json"), R"({"from":"outside"})");
    // One entry means just the bait: a rejected file moved through the link would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);
    std::string want = c.logged;
    // 7 is the length of "{inbox}". Each expected text holds the placeholder once, so one
    // replacement is enough.
    if (size_t at = want.find("{inbox}"); at != std::string::npos) want.replace(at, 7, Inbox().string());
    bool found = false;
    for (const std::string& line : tov::Log::Lines()) found = found || line.find(want) != std::string::npos;
    EXPECT_TRUE(found) << "no line with " << want;
  }
  // Dropping a message through a linked inbox is refused by name too.
  fs::remove_all(Inbox());
  fs::create_directory_symlink(outside.path(), Inbox());
  std::string error;
  EXPECT_FALSE(tov::push_inbox::Drop(dir.path(), R"({"from":"x"})", &error));
  EXPECT_EQ(error, Inbox().string() + " is a symbolic link, not a folder; refused (links are not followed)");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);
}

TEST_P(DesktopMessagingTest, APipeInTheInboxIsSetAsideWithoutWaitingOnIt) {
  fs::create_directories(Inbox());
  // Opening a named pipe for reading normally blocks until a writer comes, so a back end that
  // simply opened each file would hang here and never reach the message dropped next.
  tov::testing::PipeTrap pipe(Inbox() / "pipe.json");
  std::string error;
  ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"after"})", &error)) << error;
  DesktopMessagingBackend sdk(dir.path(), threads());
  Received got;
  got.Listen(sdk);
  sdk.WaitIdle();
  ASSERT_EQ(got.messages.size(), 1u);
  EXPECT_EQ(got.messages[0].from, "after");
  // symlink_status looks at the entry without opening it. The pipe must have been moved as it is,
  // still a pipe, not copied or read.
  EXPECT_EQ(fs::symlink_status(Inbox() / "rejected" / "pipe.json").type(), fs::file_type::fifo);
}

TEST_P(DesktopMessagingWatchTest, AFileStillBeingCopiedInIsReadOnceItsWriterIsDone) {
  DesktopMessagingBackend sdk(dir.path(), threads());
  Received got;
  got.Listen(sdk);
  // Besides settling the start, this lets the inbox folder exist before the stream below needs it:
  // an ofstream creates no folders.
  sdk.WaitIdle();
  std::ofstream copying(Inbox() / "copying.json", std::ios::binary);
  // The flush puts the half-written text on disk while the file stays open. As it stands it is not
  // valid JSON, so reading it now would count it as malformed.
  copying << R"({"from":)" << std::flush;
  // Another message arriving wakes the watcher while the copy is half done.
  std::string error;
  ASSERT_TRUE(tov::push_inbox::Drop(dir.path(), R"({"from":"dropped"})", &error)) << error;
  // Waits for the watcher itself to bring the message. WaitIdle would scan the folder, and the
  // test is about what happens without that scan.
  ASSERT_TRUE(got.WaitForMessages(1));
  // No rejected folder means the half-copied file was not read and set aside when the other
  // message woke the watcher.
  EXPECT_FALSE(fs::exists(Inbox() / "rejected"));
  copying << R"("copied"})";
  // Closing ends the write, and from here on the file may be read. It therefore comes second,
  // although its name was in the folder first.
  copying.close();
  sdk.WaitIdle();
  ASSERT_EQ(got.messages.size(), 2u);
  EXPECT_EQ(got.messages[0].from, "dropped");
  EXPECT_EQ(got.messages[1].from, "copied");
}

TEST_P(DesktopMessagingTest, MalformedFilesAreMovedAsideWithOneLine) {
  fs::create_directories(Inbox());
  Write(Inbox() / "broken.json", "{\"from\":");
  Write(Inbox() / ".half-written.json", "{");   // hidden: still being written, left alone
  Write(Inbox() / "notes.txt", "not a message");  // not a message name, left alone
  DesktopMessagingBackend sdk(dir.path(), threads());
  Received got;
  got.Listen(sdk);
  sdk.WaitIdle();
  EXPECT_TRUE(got.messages.empty());
  // Setting a file aside keeps its contents, so the sender's mistake can still be looked into.
  EXPECT_EQ(Read(Inbox() / "rejected" / "broken.json"), "{\"from\":");
  EXPECT_TRUE(fs::exists(Inbox() / ".half-written.json"));
  EXPECT_TRUE(fs::exists(Inbox() / "notes.txt"));
  // Counts the lines that begin with the expected text: rfind with position 0 can match only at
  // the start. A file left in place would be reported again at each scan.
  int lines = 0;
  for (const std::string& line : tov::Log::Lines())
    lines += line.rfind("messaging: push message broken.json is malformed (not JSON", 0) == 0;
  EXPECT_EQ(lines, 1);
}

TEST(MessagingHubHeld, HeldMessagesComeBeforeThoseQueuedAfterThem) {
  // Gated: nothing moves but within WaitIdle, so "early" is held (nobody listens) while
  // "late" is still queued when the first subscriber comes.
  for (tov::Threads threads : {tov::Threads::Own, tov::Threads::None}) {
    SCOPED_TRACE(threads == tov::Threads::Own ? "own thread" : "no threads");
    tov::FakeMessagingBackend sdk("token", /*gated=*/true, threads);
    sdk.Push({.from = "early"});
    // With no subscriber yet, this moves "early" out of the queue and into the held messages.
    sdk.WaitIdle();
    sdk.Push({.from = "late"});
    Received got;
    // Subscribing must not let the queue overtake what is held. "late" is still queued at this
    // point, and the next WaitIdle has to deliver both, the held one first.
    got.Listen(sdk);
    sdk.WaitIdle();
    ASSERT_EQ(got.messages.size(), 2u);
    EXPECT_EQ(got.messages[0].from, "early");
    EXPECT_EQ(got.messages[1].from, "late");
  }
}

TEST(PushInboxParse, ChecksTheShapeOfAMessage) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: accepted
  };
  // `data` and `notification` may be missing, but `from` may not. An empty text or a number in
  // `from` gets the same error as no `from` at all.
  const Case cases[] = {
      {R"({"from":"x"})", nullptr},
      {R"({"from":"x","data":{"a":"b","c":[1,2],"d":null},"notification":{}})", nullptr},
      {R"({"from":""})", "\"from\" must be a non-empty text"},
      {R"({"from":7})", "\"from\" must be a non-empty text"},
      {R"({"data":{}})", "\"from\" must be a non-empty text"},
      {R"({"from":"x","data":[1]})", "\"data\" must be an object"},
      {R"(["from","x"])", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<PushMessage> m = tov::push_inbox::Parse(c.text, &error);
    if (!c.error) {
      ASSERT_TRUE(m) << error;
      EXPECT_EQ(m->from, "x");
    } else {
      EXPECT_FALSE(m);
      // The whole text is compared, so a change of wording in the parser has to be made here as
      // well.
      EXPECT_EQ(error, c.error);
    }
  }
  std::string error;
  // The 20 brackets sit inside two objects, which makes 22 levels against the 16 allowed. The text
  // is otherwise well formed, so depth is the only reason to refuse it.
  const std::string deep = R"({"from":"x","data":{"a":)" + std::string(20, '[') + "1" + std::string(20, ']') + "}}";
  EXPECT_FALSE(tov::push_inbox::Parse(deep, &error));
  EXPECT_EQ(error, "nested deeper than 16 levels");
  std::optional<PushMessage> m = tov::push_inbox::Parse(R"({"from":"x","data":{"a":"b","c":[1,2],"d":null}})", &error);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data.at("a"), "b");
  // Text values come without their quotes, while other values keep their JSON form: the array
  // becomes "[1,2]" and null becomes the word "null".
  EXPECT_EQ(m->data.at("c"), "[1,2]");
  EXPECT_EQ(m->data.at("d"), "null");
  EXPECT_FALSE(tov::push_inbox::Parse(std::string(tov::push_inbox::kMaxMessageBytes + 1, ' '), &error));
}

}  // namespace
