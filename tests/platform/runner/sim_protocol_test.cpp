/*
 * Drives a SimSession the way an outside program does: one JSON command per line goes in, and the
 * JSON answer is checked. Two small scenes supply the game side, where Counter and Tracker note
 * what reached them and publish it through Reflect, so tests read the effects back with `inspect`
 * instead of touching the components. A command that names an object needs its scene loaded first.
 * The session keeps its stored values in the fixture's temporary folder, and opening a second
 * session on that folder shows what was really saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/runner/sim_command.h"
#include "platform/runner/sim_protocol.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Stands in for game code: every public effect of a click or call ends up in a field, or in one of
// the channels that `events` reports.
class Counter : public Component {
  TOV_COMPONENT(Counter)

 public:
  int clicks = 0;
  int coins = 0;
  int updates = 0;
  std::string title;
  // May be empty; OnClickPlay then skips the sound and still does the rest.
  Ref<AudioSource> sound;

  // The rolled number gets into the log and from there into the `events` answer, which is what
  // lets the determinism test notice a seed that has no effect.
  void Start() override { Log::Write("counter: rolled " + std::to_string(Random::Range(0, 1000))); }
  // Counts the frames this component has lived through, so a test can tell exactly how many a
  // command ran.
  void Update() override { ++updates; }
  // Leaves one trace in each channel, a sound, a vibration, a URL and an analytics event, so a
  // single click is enough to check the whole `events` answer.
  void OnClickPlay() {
    ++clicks;
    if (sound) sound->Play();
    Device::Vibrate(40);
    Device::OpenURL("https://example.org/tovarin");
    Analytics::LogEvent("play_clicked", "level", 3);
  }
  void AddCoins(int n) { coins += n; }
  void Rename(std::string t) { title = std::move(t); }
  // The names given here are the ones `inspect` and `call` use. The Bind order shows as well: the
  // error for an unknown method lists OnClickPlay, AddCoins, Rename, and a test expects that text.
  void Reflect(Reflector& r) override {
    r.Field("clicks", clicks);
    r.Field("coins", coins);
    r.Field("updates", updates);
    r.Field("title", title);
    r.Bind("OnClickPlay", this, &Counter::OnClickPlay);
    r.Bind("AddCoins", this, &Counter::AddCoins);
    r.Bind("Rename", this, &Counter::Rename);
  }
};

// Where the pointer went down and came up, as game code reads it.
class Tracker : public Component {
  TOV_COMPONENT(Tracker)

 public:
  // A point off the screen, so "nothing happened yet" can't be mistaken for a press in the corner
  // at (0, 0).
  Vec2 pressedAt{-1, -1};
  Vec2 releasedAt{-1, -1};
  void Update() override {
    // The two flags hold for one frame only, so the position is copied in that frame and stays
    // readable after later ones.
    Input& in = Input::Current();
    if (in.pressedThisFrame()) pressedAt = in.pointerPosition();
    if (in.releasedThisFrame()) releasedAt = in.pointerPosition();
  }
  // Publishes each point as a plain [x, y] array, which tests can compare with the coordinates
  // they sent.
  void Reflect(Reflector& r) override {
    r.Value("pressedAt", Reflector::Json::array({pressedAt.x, pressedAt.y}));
    r.Value("releasedAt", Reflector::Json::array({releasedAt.x, releasedAt.y}));
  }
};

// "Menu": a canvas with a centred Play button (and an inactive full-screen Cover above it);
// "Field": a camera looking down on a Cube and a Goal.
std::string RegisterTestScenes(Engine& engine) {
  engine.RegisterScene("Menu", [](Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* play = s.CreateObject("Play", canvas);
    // Centred on the 720 x 1280 screen, so a click on it lands at (360, 640).
    play->AddComponent<RectTransform>()->sizeDelta = {300, 150};
    play->AddComponent<Image>();
    auto* counter = s.CreateObject("Counter")->AddComponent<Counter>();
    // The listener is the same method that `call` reaches by name, so a click and a call can be
    // compared through the same `clicks` field.
    play->AddComponent<Button>()->onClick.AddListener(counter, &Counter::OnClickPlay, "OnClickPlay");
    GameObject* sound = s.CreateObject("ClickSound");
    counter->sound = sound->AddComponent<AudioSource>();
    counter->sound->clip = AudioClip::Named("click", 0.2f);
    // Created after Play under the same canvas, so it lies in front once active. It starts
    // switched off to let clicks through until a test turns it on.
    GameObject* cover = s.CreateObject("Cover", canvas);
    cover->AddComponent<RectTransform>()->StretchToParent();
    cover->AddComponent<Image>();
    cover->SetActive(false);
  });
  engine.RegisterScene("Field", [](Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // 15 units up and pitched by 90 degrees, the camera looks straight down on the plane y = 0
    // where Cube and Goal lie, so both have a screen point to drag between.
    cam->SetPosition({0, 15, 0});
    cam->SetEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>();
    s.CreateObject("Cube")->SetPosition({1, 0, 2});
    s.CreateObject("Goal")->SetPosition({-2, 0, -3});
    s.CreateObject("Tracker")->AddComponent<Tracker>();
  });
  // An empty text means the scenes registered without a content error; any other text comes back
  // as the error of a `load`.
  return {};
}

class SimProtocolTest : public ::testing::Test {
 protected:
  SimProtocolTest() { Open(); }

  // The old session is closed before the new one opens, so two sessions never hold the same data
  // folder at once. The folder itself stays, which is what makes a second Open a restart rather
  // than a fresh start.
  void Open(std::function<std::string(Engine&)> registrar = RegisterTestScenes) {
    session.reset();
    session = std::make_unique<SimSession>(SimOptions{.dataDir = dir.path(), .registerScenes = std::move(registrar)});
  }
  // An answer that isn't JSON makes the parse throw, which fails the test.
  json Send(const std::string& line) { return json::parse(session->HandleLine(line)); }
  // Reports a refused command together with its answer but doesn't stop the test; the answer is
  // returned either way.
  json SendOk(const std::string& line) {
    json answer = Send(line);
    EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
    return answer;
  }
  // Finds the component by type alone, without an object path. The name is pasted into the JSON as
  // it is, so it must need no escaping.
  json Fields(const std::string& type) { return SendOk(R"({"op":"inspect","component":")" + type + "\"}")["fields"]; }

  // Declared before the session and therefore destroyed after it: the session closes its files
  // before the folder is removed.
  testing::TempDir dir;
  std::unique_ptr<SimSession> session;
};

TEST_F(SimProtocolTest, StoredValuesRoundTripPersistAndResetErasesThem) {
  EXPECT_EQ(SendOk(R"({"op":"prefs"})")["prefs"], json::object());
  // Each value carries its type as the key of a small object, so 150 as an int stays distinct from
  // a float or a text, both in the answer and after a restart.
  json set = SendOk(R"({"op":"prefs","set":{"Coins":{"int":150},"Date":{"text":"12/22"},"PercentageLevel":{"float":0.12}}})");
  json want = {{"Coins", {{"int", 150}}}, {"Date", {{"text", "12/22"}}}, {"PercentageLevel", {{"float", 0.12}}}};
  EXPECT_EQ(set["prefs"], want);
  Open();  // a new runner on the same folder
  EXPECT_EQ(SendOk(R"({"op":"prefs"})")["prefs"], want);
  // A null removes that one key; `reset` below removes the rest.
  SendOk(R"({"op":"prefs","set":{"Coins":null}})");
  EXPECT_FALSE(SendOk(R"({"op":"prefs"})")["prefs"].contains("Coins"));
  SendOk(R"({"op":"reset"})");
  EXPECT_EQ(SendOk(R"({"op":"prefs"})")["prefs"], json::object());
}

TEST_F(SimProtocolTest, SeedDateTimeScaleAndScreenAnswerTheirState) {
  EXPECT_EQ(SendOk(R"({"op":"date"})")["today"], "01/01");
  EXPECT_EQ(SendOk(R"({"op":"date","today":"12/23"})")["today"], "12/23");
  EXPECT_EQ(SendOk(R"({"op":"seed","value":7})")["seed"], 7);
  EXPECT_EQ(Send(R"({"op":"timescale"})"), (json{{"ok", true}, {"timeScale", 1.0}}));
  EXPECT_EQ(Send(R"({"op":"screen"})"), (json{{"ok", true}, {"width", 720}, {"height", 1280}}));
  SendOk(R"({"op":"timescale","value":0})");
  SendOk(R"({"op":"load","scene":"Menu"})");
  json run = SendOk(R"({"op":"run","seconds":1})");
  // `seconds` is turned into frames by the unscaled step of 1/60 s, so all 60 frames run even
  // though game time stands still.
  EXPECT_EQ(run["frames"], 60);
  EXPECT_EQ(run["time"], 0.0);  // time stands still at scale 0
  // The date and the time scale go back to their defaults along with the stored values.
  SendOk(R"({"op":"reset"})");
  EXPECT_EQ(SendOk(R"({"op":"date"})")["today"], "01/01");
  EXPECT_EQ(SendOk(R"({"op":"timescale"})")["timeScale"], 1.0);
}

TEST_F(SimProtocolTest, BadCommandsGetAnErrorNamingTheProblemAndTheRunnerGoesOn) {
  SendOk(R"({"op":"load","scene":"Menu"})");
  // Each pair is a command and a piece of the error it must give. Several sit just past a limit:
  // 9223372036854775808 is one more than a signed 64-bit number holds, 3000000000 is more than a
  // 32-bit int holds, and a million frames is an allowed count until a step of 1 s makes it a
  // million seconds of game time.
  const std::pair<const char*, const char*> kCases[] = {
      {"{not json", "bad JSON"},
      {"", "empty line"},
      {"[1,2]", "a command must be a JSON object"},
      {R"({"scene":"Menu"})", "the command has no \"op\""},
      {R"({"op":7})", "\"op\" must be a text"},
      {R"({"op":"fly"})", "unknown op \"fly\""},
      {R"({"op":"seed","value":"seven"})", "seed: \"value\" must be a whole number"},
      {R"({"op":"seed"})", "seed: \"value\" must be a whole number from 0 to 9223372036854775807, and it is missing"},
      {R"({"op":"seed","value":9223372036854775808})",
       "seed: \"value\" must be a whole number from 0 to 9223372036854775807, got 9223372036854775808"},
      {R"({"op":"seed","value":-9223372036854775809})", "seed: \"value\" must be a whole number"},
      {R"({"op":"seed","value":9.3e18})", "seed: \"value\" must be a whole number"},
      {R"({"op":"run","frames":1e999})", "bad JSON: [json.exception.out_of_range.406] number overflow"},
      {R"({"op":"run","frames":1000000,"dt":1})",
       "run: too much work: 1000000 frames of 1 s at time scale 1 are 1000000 s of game time; one command runs at most 20000 s"},
      {R"({"op":"date","today":"13/45"})", "date: \"today\" must be a date \"MM/dd\""},
      {R"({"op":"date","now":"2300-01-01T00:00:00"})",
       "date: \"now\" must be a local time the clock holds, from 1970-01-01T00:00:00 to 2199-12-31T23:59:59, got"},
      {R"({"op":"date","now":"9999-12-31T23:59:59"})", "date: \"now\" must be a local time the clock holds"},
      {R"({"op":"prefs","set":{"Coins":{"int":"many"}}})", "prefs: the value of \"Coins\" must be"},
      {R"({"op":"prefs","set":{"Coins":{"int":3000000000}}})", "the value of \"Coins\""},
      {R"({"op":"load","scene":"Nowhere"})", "load: no scene named \"Nowhere\""},
      {R"({"op":"run"})", "run: give either \"frames\" or \"seconds\""},
      {R"({"op":"run","frames":-1})", "run: \"frames\" must be a whole number from 0 to 1000000"},
      {R"({"op":"run","frames":2.5})", "run: \"frames\" must be a whole number"},
      {R"({"op":"run","seconds":1,"dt":0})", "run: \"dt\" must be"},
      {R"({"op":"run","seconds":1e9})", "run: too long"},
      {R"({"op":"click","object":"Canvas/Nope"})", "click: no object \"Canvas/Nope\": \"Canvas\" has no child \"Nope\""},
      {R"({"op":"click","object":"Counter"})", "click: \"Counter\" has no Button"},
      {R"({"op":"call","component":"Ghost","method":"Boo"})", "call: no live component \"Ghost\""},
      {R"({"op":"call","component":"Counter","method":"Boo"})",
       "call: Counter has no method \"Boo\" (it has OnClickPlay, AddCoins, Rename)"},
      {R"({"op":"call","component":"Counter","method":"AddCoins","args":["five"]})",
       "call: bad arguments for Counter.AddCoins"},
      {R"({"op":"call","component":"Counter","method":"AddCoins","args":5})", "call: \"args\" must be an array"},
      {R"({"op":"pointer","action":"hover","x":1,"y":2})", "pointer: \"action\" must be \"down\", \"move\" or \"up\""},
      {R"({"op":"pointer","action":"down","x":"left","y":2})", "pointer: \"x\" must be a number"},
      {R"({"op":"key","key":"space"})", "key: \"key\" must be \"escape\""},
      {R"({"op":"drag","object":"Canvas/Play","to":{"x":1}})", "drag: \"to\" must be an object path or a screen point"},
      {R"({"op":"inspect"})", "inspect: give \"object\" or \"component\""},
      {R"({"op":"inspect","object":"Counter","component":"Text"})", "inspect: \"Counter\" has no Text"},
      {R"({"op":"screen","width":0,"height":5})", "screen: \"width\" must be a whole number from 1"},
      {R"({"op":"autoplay","matches":3})", "unknown op \"autoplay\""},
      {R"({"op":"find","name":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", "nested deeper"},
  };
  for (auto [line, message] : kCases) {
    json answer = Send(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_THAT(answer.value("error", std::string()), HasSubstr(message)) << line;
    // Only `ok` and `error`: a failed command mustn't hand back part of a result as well.
    EXPECT_EQ(answer.size(), 2u) << line;
  }
  // The refused AddCoins calls never reached the method, and the scene loaded before the first bad
  // command is still the live one.
  EXPECT_EQ(Fields("Counter")["coins"], 0);  // nothing half-done
  EXPECT_EQ(SendOk(R"({"op":"find","name":"Play"})")["paths"], json::array({"Canvas/Play"}));
}

// A high time scale makes every frame more work: the bound is on game time, not frames.
TEST_F(SimProtocolTest, OneCommandsWorkIsBoundedAtAnyTimeScale) {
  SendOk(R"({"op":"load","scene":"Menu"})");
  SendOk(R"({"op":"timescale","value":100})");
  // 11999 frames / 60 * 100 are 19998.3 s, just under the bound of 20000 s, and 12001 frames are
  // 20001.7 s, just over it. Exactly 12000 would leave the result to the rounding of the float
  // step.
  EXPECT_EQ(SendOk(R"({"op":"run","frames":11999})")["frames"], 11999);
  json answer = Send(R"({"op":"run","frames":12001})");
  EXPECT_EQ(answer["error"], "run: too much work: 12001 frames of 0.016666668 s at time scale 100 are 20001.668 s of game time; "
                             "one command runs at most 20000 s");
  // 201 s are 12060 frames, or 20100 s of game time at this scale.
  EXPECT_THAT(Send(R"({"op":"run","seconds":201})").value("error", ""), HasSubstr("run: too much work"));
  // The press and the release count too: 12000 moves become 12002 frames.
  EXPECT_THAT(Send(R"({"op":"drag","object":"Canvas/Play","to":[1,1],"frames":12000})").value("error", ""),
              HasSubstr("drag: too much work: 12002 frames"));
  // Paused, the frames still count as the time scale game code may set back to 1.
  SendOk(R"({"op":"timescale","value":0})");
  // With the scale counted as 1, a million frames of 0.5 s are 500000 s, far past the bound,
  // although at scale 0 no game time would pass.
  EXPECT_THAT(Send(R"({"op":"run","frames":1000000,"dt":0.5})").value("error", ""), HasSubstr("at time scale 1 are"));
}

// Every entry of one `prefs` command reaches the disk together. Here the second cannot (the
// log may not grow, and the text is longer than the room it was given at open), and neither
// is stored; written one by one, the first would be.
TEST_F(SimProtocolTest, AMultiKeyPrefsSetIsOneTransaction) {
  // Gives the store one value that must survive, and makes sure the log file exists before its
  // size is taken.
  SendOk(R"({"op":"prefs","set":{"Level":{"int":4}}})");
  // The file size limit holds for a whole process and, once the hard limit is lowered, can't
  // normally be raised again, so it is set in a child and the test process keeps its own.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error the store can report; by
    // default the signal would kill the child.
    rlimit limit{};
    const auto logSize = std::filesystem::file_size(dir / "prefs.db-wal");
    // The limit equals the log's present size: bytes already in the file may be overwritten, but
    // it can't grow.
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(logSize);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Longer than the whole log by 200000 bytes, so it can't fit into room the file already has.
    const std::string big(logSize + 200000, 'x');
    // The answer exists only in the child, so its exit status carries the verdict to the parent: 0
    // if the command was refused, 3 if it claimed success.
    json answer = Send(R"({"op":"prefs","set":{"Coins":{"int":4242},"Notes":{"text":")" + big + R"("}}})");
    ::_exit(answer["ok"] == false ? 0 : 3);  // no destructors: they would retry the writes
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal fails here just like one that exits with 3.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The values are read by a new session, so the check is about what is on disk and not about what
  // the parent's earlier session had in memory.
  Open();
  EXPECT_EQ(SendOk(R"({"op":"prefs"})")["prefs"], (json{{"Level", {{"int", 4}}}}));
}

// The session opens even though the registration failed; the text is reported by the `load` that
// needs the scenes, and commands that don't need them, such as `prefs`, still work.
TEST_F(SimProtocolTest, ContentErrorOfTheSceneRegistrationIsAnErrorAnswer) {
  Open([](Engine&) { return std::string("levels.json: line 3: unknown kind \"Banana\""); });
  json answer = Send(R"({"op":"load","scene":"GamePlay"})");
  EXPECT_EQ(answer["error"], "load: content error: levels.json: line 3: unknown kind \"Banana\"");
  EXPECT_EQ(SendOk(R"({"op":"prefs"})")["prefs"], json::object());
}

TEST_F(SimProtocolTest, LoadRunsTheFirstFrameAndRunCountsFrames) {
  EXPECT_EQ(SendOk(R"({"op":"load","scene":"Menu"})")["scene"], "Menu");
  // Loading alone already runs one update, so every later count is one higher than the frames
  // asked for.
  EXPECT_EQ(Fields("Counter")["updates"], 1);
  EXPECT_EQ(SendOk(R"({"op":"run","frames":10})")["frames"], 10);
  json run = SendOk(R"({"op":"run","seconds":1.5,"dt":0.05})");
  EXPECT_EQ(run["frames"], 30);
  EXPECT_EQ(run["scene"], "Menu");
  // 1 from the load, 10 by frames and 1.5 / 0.05 = 30 by seconds.
  EXPECT_EQ(Fields("Counter")["updates"], 41);
}

TEST_F(SimProtocolTest, ClickPressesAndReleasesOverTheButtonThroughTheHitTest) {
  SendOk(R"({"op":"load","scene":"Menu"})");
  // Takes away whatever the load left behind, so the next `events` holds the effects of the click
  // alone.
  SendOk(R"({"op":"events"})");
  json click = SendOk(R"({"op":"click","object":"Canvas/Play"})");
  // The centre of the button's rect in screen pixels.
  EXPECT_EQ(click["at"], json::array({360, 640}));
  EXPECT_EQ(click["button"], "Canvas/Play");
  EXPECT_EQ(Fields("Counter")["clicks"], 1);
  json events = SendOk(R"({"op":"events"})");
  EXPECT_EQ(events["sounds"], json::array({"ClickSound"}));
  EXPECT_EQ(events["vibrations"], json::array({40}));
  EXPECT_EQ(events["urls"], json::array({"https://example.org/tovarin"}));
  EXPECT_EQ(events["analytics"],
            json::parse(R"([{"event":"play_clicked","params":[{"name":"level","type":"int64","value":3}],"user":{}}])"));
  EXPECT_EQ(SendOk(R"({"op":"events"})")["sounds"], json::array());  // only what is new

  // A pop-up in front takes the press; the button hears nothing.
  session->host().engine().activeScene()->FindRoot("Canvas")->FindChild("Cover")->SetActive(true);
  click = SendOk(R"({"op":"click","object":"Canvas/Play"})");
  // The command still succeeds: it reports the object that took the press in `hit` and a null
  // `button`, and the count below stays at 1.
  EXPECT_EQ(click["hit"], "Canvas/Cover");
  EXPECT_TRUE(click["button"].is_null());
  EXPECT_EQ(Fields("Counter")["clicks"], 1);
}

TEST_F(SimProtocolTest, CallRunsABoundMethodOfTheLiveInstanceWithItsArguments) {
  SendOk(R"({"op":"load","scene":"Menu"})");
  SendOk(R"({"op":"call","component":"Counter","method":"AddCoins","args":[5]})");
  SendOk(R"({"op":"call","component":"Counter","method":"Rename","args":["Shop"]})");
  // Without `args` the method is called with none.
  SendOk(R"({"op":"call","component":"Counter","method":"OnClickPlay"})");
  json fields = Fields("Counter");
  EXPECT_EQ(fields["coins"], 5);
  EXPECT_EQ(fields["title"], "Shop");
  EXPECT_EQ(fields["clicks"], 1);
  // Given both an object and a component, `inspect` looks for the component on that object only.
  json inspected = SendOk(R"({"op":"inspect","object":"Canvas/Play","component":"Button"})");
  EXPECT_EQ(inspected["path"], "Canvas/Play");
  EXPECT_EQ(inspected["fields"]["interactable"], true);
}

TEST_F(SimProtocolTest, DragPressesOnTheObjectMovesAndReleasesAtTheTarget) {
  SendOk(R"({"op":"load","scene":"Field"})");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Taken from the same camera the drag will use, so the expected points follow the projection and
  // not numbers worked out by hand.
  Vec3 cube = cam->WorldToScreenPoint({1, 0, 2});
  Vec3 goal = cam->WorldToScreenPoint({-2, 0, -3});

  json drag = SendOk(R"({"op":"drag","object":"Cube","to":[100,200],"frames":4})");
  // One frame for the press, four for the moves and one for the release.
  EXPECT_EQ(drag["frames"], 6);
  json fields = Fields("Tracker");
  EXPECT_NEAR(fields["pressedAt"][0].get<float>(), cube.x, 1e-3);
  EXPECT_NEAR(fields["pressedAt"][1].get<float>(), cube.y, 1e-3);
  // A target given as a point arrives unchanged, so it is compared exactly; points that come from
  // a projection get a tolerance.
  EXPECT_EQ(fields["releasedAt"], json::array({100, 200}));

  // The target may also be an object, whose screen point is then where the pointer is released.
  // `frames` may be left out.
  SendOk(R"({"op":"drag","object":"Cube","to":"Goal"})");
  fields = Fields("Tracker");
  EXPECT_NEAR(fields["releasedAt"][0].get<float>(), goal.x, 1e-3);
  EXPECT_NEAR(fields["releasedAt"][1].get<float>(), goal.y, 1e-3);
}

TEST_F(SimProtocolTest, RawPointerInputShowsInTheNextFrame) {
  SendOk(R"({"op":"load","scene":"Field"})");
  SendOk(R"({"op":"pointer","action":"down","x":12,"y":34})");
  // The command only queues the input. No frame has run since, so the component still has its
  // starting value.
  EXPECT_EQ(Fields("Tracker")["pressedAt"], json::array({-1, -1}));
  SendOk(R"({"op":"run","frames":1})");
  EXPECT_EQ(Fields("Tracker")["pressedAt"], json::array({12, 34}));
}

TEST_F(SimProtocolTest, SameCommandsAndSeedGiveTheSameAnswers) {
  const char* kScript[] = {
      R"({"op":"seed","value":42})",          R"({"op":"load","scene":"Menu"})",
      R"({"op":"click","object":"Canvas/Play"})", R"({"op":"run","seconds":0.5})",
      R"({"op":"inspect","object":"Canvas/Play"})", R"({"op":"events"})",
      R"({"op":"prefs","set":{"Level":{"int":2}}})", R"({"op":"reset"})",
  };
  // Keeps the answers as raw text, so a different order of keys or another spelling of a number
  // also counts as a difference.
  auto play = [&] {
    std::vector<std::string> answers;
    for (const char* line : kScript) answers.push_back(session->HandleLine(line));
    return answers;
  };
  std::vector<std::string> first = play();
  // Answer 5 is the one to `events`. Finding the roll in it proves that the comparison below
  // covers a random number and not just fixed text.
  EXPECT_THAT(first[5], HasSubstr("counter: rolled "));
  // The second run gets an empty folder, so equal answers can't come from values the first run
  // stored.
  testing::TempDir other;
  session.reset();
  session = std::make_unique<SimSession>(SimOptions{.dataDir = other.path(), .registerScenes = RegisterTestScenes});
  EXPECT_EQ(play(), first);
}

TEST_F(SimProtocolTest, AnAppsOwnOpsAreServedByNameAndKeepTheRunnersRules) {
  EXPECT_EQ(Send(R"({"op":"wave","times":2})")["error"], "unknown op \"wave\"");
  // The bounds given to Integer do the checking: a value outside 1 to 10 ends in an error answer
  // that starts with the op's name, without the op having to write one.
  const SimOp wave = [](HeadlessHost& host, const SimSession::Command& cmd) {
    int64_t times = cmd.Integer("times", 1, 10);
    host.RunFrames(static_cast<int>(times));
    return SimJson{{"ok", true}, {"waved", times}};
  };
  EXPECT_TRUE(session->AddOp("wave", wave));
  EXPECT_FALSE(session->AddOp("wave", wave)) << "a name is taken once";
  EXPECT_FALSE(session->AddOp("run", wave)) << "the runner's own ops keep their names";
  // Returns a bare text instead of an object; below, that is answered as an error in the op's
  // name.
  EXPECT_TRUE(session->AddOp("mute", [](HeadlessHost&, const SimSession::Command&) { return SimJson("quiet"); }));

  EXPECT_EQ(Send(R"({"op":"wave","times":2})"), (json{{"ok", true}, {"waved", 2}}));
  // No scene has been loaded and nothing else has run, so both frames come from the op.
  EXPECT_EQ(session->host().engine().frameCount(), 2u);
  EXPECT_EQ(Send(R"({"op":"wave","times":0})")["error"], "wave: \"times\" must be a whole number from 1 to 10, got 0");
  EXPECT_EQ(Send(R"({"op":"mute"})")["error"], "mute: gave no answer");
  // The refused AddOp above must not have replaced the built-in command.
  EXPECT_FALSE(SendOk(R"({"op":"run","frames":1})").contains("waved")) << "run is still the runner's";
  SendOk(R"({"op":"reset"})");
  EXPECT_EQ(Send(R"({"op":"wave","times":1})")["waved"], 1) << "added ops outlive a reset";
}

// The command only sets a flag and answers; ending the process is left to whoever reads
// quitRequested().
TEST_F(SimProtocolTest, QuitIsAcknowledgedAndRecorded) {
  EXPECT_FALSE(session->quitRequested());
  EXPECT_EQ(Send(R"({"op":"quit"})"), (json{{"ok", true}}));
  EXPECT_TRUE(session->quitRequested());
}

TEST_F(SimProtocolTest, SetPlacesTurnsAndSwitchesAnObjectAndABadSetChangesNothing) {
  SendOk(R"({"op":"load","scene":"Field"})");
  json moved = SendOk(R"({"op":"set","object":"Cube","localPosition":[4,5,6],"eulerAngles":[0,0,30]})");
  // The answer shows the object as it is after the change.
  EXPECT_EQ(moved["localPosition"], json::array({4, 5, 6}));
  EXPECT_NEAR(moved["eulerAngles"][2].get<double>(), 30.0, 1e-4);
  EXPECT_EQ(moved["activeSelf"], true);
  // Some of these pair a valid field with a bad one, such as a good position with "active":1.
  // Everything must be checked before anything is applied, or the cube would end up at the origin.
  const std::pair<const char*, const char*> kBad[] = {
      {R"({"op":"set","object":"Cube","localPosition":[1,2],"active":false})", "set: \"localPosition\" must be [x, y, z]"},
      {R"({"op":"set","object":"Cube","eulerAngles":[0,0,"up"],"active":false})", "set: \"eulerAngles\" must be [x, y, z]"},
      {R"({"op":"set","object":"Cube","localPosition":[0,0,1e300]})", "within a million of 0"},
      {R"({"op":"set","object":"Cube","localPosition":[0,0,0],"active":1})", "set: \"active\" must be true or false"},
      {R"({"op":"set","object":"Cube"})", "set: give \"localPosition\", \"eulerAngles\" or \"active\""},
      {R"({"op":"set","object":"Nowhere","active":true})", "set: no object \"Nowhere\""},
  };
  for (auto [line, message] : kBad) {
    json answer = Send(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_THAT(answer.value("error", std::string()), HasSubstr(message)) << line;
  }
  json cube = SendOk(R"({"op":"inspect","object":"Cube"})");
  // Still the place set at the start, after six refused commands.
  EXPECT_EQ(cube["localPosition"], json::array({4, 5, 6}));
  EXPECT_EQ(cube["activeSelf"], true);
  // Switched off, an object still resolves, so it can be switched on again.
  EXPECT_EQ(SendOk(R"({"op":"set","object":"Cube","active":false})")["activeSelf"], false);
  // `find` passes over an object that is switched off, while `set` still reaches it by its path.
  EXPECT_EQ(SendOk(R"({"op":"find","name":"Cube"})")["paths"], json::array());
  EXPECT_EQ(SendOk(R"({"op":"set","object":"Cube","active":true})")["activeSelf"], true);
}

}  // namespace
}  // namespace tov
