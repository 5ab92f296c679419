/*
 * Reads commands as lines of JSON, carries them out on a headless engine and answers each with one
 * line of JSON. HandleLine parses, HandleCommand turns exceptions into error answers, and Dispatch
 * picks the method from the built-in table or from the ops an app added. An op reads its arguments
 * through Command, whose accessors throw on a bad value, so checks belong before the first change.
 * The ops share the host, the reminder schedule and the marks of what "events" has already told,
 * all of which StartHost renews. Scenes are registered by the first "load" after each start.
 */
#include "platform/runner/sim_protocol.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "platform/analytics/analytics_json.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/inspect/inspector.h"
#include "platform/inspect/prefs_json.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/runner/sim_command.h"

namespace tov {
namespace {

// Also keeps the frame count within int, which Run casts it to.
constexpr int64_t kMaxFrames = 1'000'000;
constexpr double kMaxDt = 1.0;
// A huge scale would make one frame run physics steps without end.
constexpr double kMaxTimeScale = 100.0;
// Deeper commands are refused before they are built: nothing the protocol takes nests
// more than a few levels.
constexpr int kMaxJsonDepth = 32;

using Op = SimJson (SimSession::*)(const SimSession::Command&);

// A built-in op needs an entry here and a method of the Op signature. Names in this table are
// closed to AddOp.
const std::map<std::string, Op, std::less<>>& Ops() {
  static const std::map<std::string, Op, std::less<>> ops = {
      {"reset", &SimSession::Reset},     {"seed", &SimSession::Seed},         {"date", &SimSession::Date},
      {"prefs", &SimSession::Prefs},     {"load", &SimSession::Load},         {"run", &SimSession::Run},
      {"click", &SimSession::Click},     {"call", &SimSession::Call},         {"pointer", &SimSession::Pointer},
      {"key", &SimSession::Key},
      {"drag", &SimSession::Drag},       {"inspect", &SimSession::Inspect},   {"find", &SimSession::Find},
      {"events", &SimSession::Events},   {"timescale", &SimSession::TimeScale}, {"screen", &SimSession::Screen},
      {"ads", &SimSession::Ads},
      {"quit", &SimSession::Quit},       {"set", &SimSession::Set},
      {"notifications", &SimSession::Notifications}, {"opened", &SimSession::Opened},
      {"application", &SimSession::Application}, {"push", &SimSession::Push},
  };
  return ops;
}

SimJson Ok() { return SimJson{{"ok", true}}; }

SimJson Error(const std::string& message) { return SimJson{{"ok", false}, {"error", message}}; }

// The entries of a record the back end keeps growing, from `seen` on; moves `seen` to the end.
template <class T, class Fn>
SimJson Since(const std::vector<T>& record, size_t& seen, Fn show) {
  if (seen > record.size()) seen = 0;  // the record was cleared behind our back
  SimJson out = SimJson::array();
  // With five entries and `seen` at 3, this shows entries 3 and 4 and leaves `seen` at 5, so the
  // next call starts with whatever is new.
  for (; seen < record.size(); ++seen) out.push_back(show(record[seen]));
  return out;
}

}  // namespace

// --- Command ---

int64_t FramesWithinWork(HeadlessHost& host, double dt) {
  // `dt` must be above 0, as it divides the bound. Frames of 1/60 s give about 1,200,000 at scale
  // 1 and about 12,000 at scale 100; a scale of 0 counts as 1.
  const double scale = std::max(1.0, static_cast<double>(host.engine().timeScale()));
  return static_cast<int64_t>(std::floor(kMaxGameSecondsPerCommand / (dt * scale)));
}

// Has to be called before the first frame, as it only compares and throws. At scale 1, 40,000
// frames of 0.5 s just fit the 20,000 s, while 100,000 of them make 50,000 s and fail.
void CheckWork(const SimSession::Command& cmd, HeadlessHost& host, int64_t frames, double dt) {
  if (frames <= FramesWithinWork(host, dt)) return;
  const double scale = std::max(1.0, static_cast<double>(host.engine().timeScale()));
  cmd.Fail("too much work: " + std::to_string(frames) + " frames of " + NumberJson(dt).dump() + " s at time scale " +
           NumberJson(scale).dump() + " are " + NumberJson(static_cast<double>(frames) * dt * scale).dump() +
           " s of game time; one command runs at most " + NumberJson(kMaxGameSecondsPerCommand).dump() + " s");
}

// Does not escape quotes inside the text. It serves messages, which are escaped as a whole when
// the answer is dumped.
std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string Preview(const nlohmann::json& value) {
  // Bad UTF-8 is replaced, because dump would otherwise throw while an error message is being put
  // together.
  std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  constexpr size_t kMax = 60;
  // Cuts at a byte, possibly in the middle of a character; HandleLine replaces such a broken piece
  // when it dumps the answer.
  return s.size() > kMax ? s.substr(0, kMax) + "…" : s;
}

// Null means the key is absent; a key that holds JSON null gives a pointer to that null. The
// pointer leads into the caller's JSON, which Command only refers to, so it must not outlive it.
const nlohmann::json* SimSession::Command::Find(const char* key) const {
  auto it = json_.find(key);
  return it == json_.end() ? nullptr : &*it;
}

void SimSession::Command::Fail(const std::string& message) const { throw SimCommandError(op_ + ": " + message); }

// Looks the key up again to tell a wrong value, which it quotes, from a missing one.
void SimSession::Command::BadArgument(const char* key, const std::string& what) const {
  const nlohmann::json* v = Find(key);
  Fail(Quote(key) + " must be " + what + (v ? ", got " + Preview(*v) : ", and it is missing"));
}

std::optional<std::string> SimSession::Command::OptText(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) BadArgument(key, "a text");
  return v->get<std::string>();
}

std::string SimSession::Command::Text(const char* key) const {
  // A wrong type has already thrown inside OptText, so the line below is reached only for a
  // missing key. It does not return, hence no return statement after it.
  if (auto s = OptText(key)) return *s;
  BadArgument(key, "a text");
}

std::optional<double> SimSession::Command::OptNumber(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  // A parsed line cannot hold NaN or infinity, but a JSON value built in code can.
  if (!v->is_number() || !std::isfinite(v->get<double>())) BadArgument(key, "a number");
  return v->get<double>();
}

double SimSession::Command::Number(const char* key) const {
  if (auto n = OptNumber(key)) return *n;
  BadArgument(key, "a number");
}

std::optional<int64_t> SimSession::Command::OptInteger(const char* key, int64_t min, int64_t max) const {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (!v->is_number()) BadArgument(key, what);
  // Compared in the number's own type: as a double, 2^63 equals INT64_MAX and would pass.
  int64_t n = 0;
  // Must come before the signed case: is_number_integer is true for unsigned numbers as well, and
  // one above INT64_MAX would turn negative there.
  if (v->is_number_unsigned()) {
    uint64_t u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) BadArgument(key, what);
    n = static_cast<int64_t>(u);
  } else if (v->is_number_integer()) {
    n = v->get<int64_t>();
  } else {
    // Numbers written with a point or an exponent pass if they are whole: 3.0 and 1e3 do, 2.5 does
    // not.
    double d = v->get<double>();
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // All of this is tested before the cast, since casting a double outside the range of int64_t
    // is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < -kTwoTo63 || d >= kTwoTo63) BadArgument(key, what);
    n = static_cast<int64_t>(d);
  }
  if (n < min || n > max) BadArgument(key, what);
  return n;
}

int64_t SimSession::Command::Integer(const char* key, int64_t min, int64_t max) const {
  if (auto n = OptInteger(key, min, max)) return *n;
  BadArgument(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

// --- session ---

SimSession::SimSession(SimOptions options) : options_(std::move(options)) {
  // The log is shared by the whole process, so lines left by an earlier session would turn up in
  // this one's events. It is cleared before the host starts, which keeps what the start itself
  // logs.
  Log::Clear();
  StartHost();
}

SimSession::~SimSession() = default;

void SimSession::StartHost() {
  host_.reset();  // one engine at a time
  // The old host was given this schedule too, so it goes after the host and before a new schedule
  // is made for the same folder.
  schedule_.reset();
  // Without a data folder there is neither a schedule nor an analytics output.
  const bool onDisk = !options_.dataDir.empty();
  // The schedule in the data folder, shown to nobody: due reminders appear in the events.
  if (onDisk)
    schedule_ = std::make_shared<DesktopNotificationBackend>(
        DesktopNotificationOptions{.dataFolder = options_.dataDir, .presenter = nullptr, .threads = Threads::None});
  // The fixed seed and date give every start the same beginning; "seed" and "date" change them
  // afterwards.
  host_ = std::make_unique<HeadlessHost>(HeadlessHostOptions{
      .dataDir = options_.dataDir, .frameTime = options_.frameTime, .seed = 1, .today = "01/01",
      .analyticsOut = onDisk ? DesktopAnalyticsBackend::InDataFolder(options_.dataDir, options_.threads) : nullptr,
      .notificationsOut = schedule_,
      .threads = options_.threads});
  // The new engine has no scenes yet and its records start afresh, so the marks below go back to 0
  // with it.
  scenesRegistered_ = false;
  contentError_.clear();
  soundsSeen_ = vibrationsSeen_ = urlsSeen_ = 0;
}

std::string SimSession::HandleLine(std::string_view line) {
  // Keeps the answer on one line. Replacing bad UTF-8 matters here because this runs outside the
  // handlers of HandleCommand, where a throw would lose the answer.
  auto dump = [](const SimJson& answer) { return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  // A blank line is answered as well, so a caller can count on one answer for each line sent.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return dump(Error("empty line: expected one JSON command"));
  nlohmann::json command;
  try {
    // The parser calls this as it goes, so throwing from here stops it before a deeply nested
    // value has been built.
    auto depthGuard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxJsonDepth)
        throw SimCommandError("bad JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return true;
    };
    command = nlohmann::json::parse(line, depthGuard);
  } catch (const SimCommandError& e) {
    // This handler has to stand before the general one, which would also catch SimCommandError and
    // put a second "bad JSON: " in front.
    return dump(Error(e.what()));
  } catch (const std::exception& e) {
    // Also a number too big for any type (out_of_range): the line is not JSON we can read.
    return dump(Error(std::string("bad JSON: ") + e.what()));
  }
  return dump(HandleCommand(command));
}

SimJson SimSession::HandleCommand(const nlohmann::json& command) {
  try {
    SimJson answer = Dispatch(command);
    // A call or a load may have started the analytics check; let it report before answering.
    host_->analytics().WaitForDependencyCheck();
    return answer;
  } catch (const SimCommandError& e) {
    return Error(e.what());
  } catch (const std::exception& e) {
    // A SimCommandError from an op already begins with its name; other exceptions do not, so it is
    // added here, as in "load: failed: ...". The type checks keep this handler from throwing on an
    // odd command.
    std::string op = command.is_object() && command.contains("op") && command["op"].is_string()
                         ? command["op"].get<std::string>()
                         : "command";
    return Error(op + ": failed: " + e.what());
  } catch (...) {
    return Error("command failed with an unknown error");
  }
}

SimJson SimSession::Dispatch(const nlohmann::json& command) {
  // These faults are returned as they are, not thrown through Command, because there is no op name
  // yet to put in front.
  if (!command.is_object()) return Error("a command must be a JSON object, got " + Preview(command));
  auto opIt = command.find("op");
  if (opIt == command.end()) return Error("the command has no \"op\"");
  if (!opIt->is_string()) return Error("\"op\" must be a text, got " + Preview(*opIt));
  const std::string op = opIt->get<std::string>();
  // The table is searched before the added ops. The Command made here refers to `command`, which
  // outlives the call.
  if (auto it = Ops().find(op); it != Ops().end()) return (this->*(it->second))(Command(command, op));
  auto added = addedOps_.find(op);
  if (added == addedOps_.end()) return Error("unknown op " + Quote(op));
  Command cmd(command, op);
  SimJson answer = added->second(*host_, cmd);
  // An added op has to return an object with "ok"; anything else is reported as that op's failure.
  if (!answer.is_object() || !answer.contains("ok")) cmd.Fail("gave no answer");
  return answer;
}

// False means nothing was added: the name is empty or taken, or there is no function to call. An
// op is never replaced.
bool SimSession::AddOp(std::string name, std::function<SimJson(HeadlessHost&, const Command&)> op) {
  if (name.empty() || !op || Ops().count(name) || addedOps_.count(name)) return false;
  addedOps_.emplace(std::move(name), std::move(op));
  return true;
}

std::string SimSession::ScrubDataDir(std::string line) const {
  // Temporary folders differ from run to run; answers must not.
  const std::string dir = options_.dataDir.string();
  // An empty text is found at every position, so without this the loop below would keep inserting
  // "<data>" and never end.
  if (dir.empty()) return line;
  // The 6 is the length of "<data>", so the search goes on behind the replacement. With the folder
  // /tmp/a, "open /tmp/a/x" becomes "open <data>/x", replaced at 5 and searched on from 11.
  for (size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at + 6))
    line.replace(at, dir.size(), "<data>");
  return line;
}

// --- state ops ---

SimJson SimSession::Reset(const Command& cmd) {
  // Cleared first, so that what the restart and the erasing log is still there when a failure says
  // to see the log.
  Log::Clear();
  StartHost();
  // A new host opens the same data folder, so a restart alone would bring the old values back.
  if (!host_->prefs().DeleteAll()) cmd.Fail("could not erase the stored values (the database refused; see the log)");
  if (schedule_ && !schedule_->EraseAll()) cmd.Fail("could not erase the reminder schedule (the database refused; see the log)");
  return Ok();
}

SimJson SimSession::Seed(const Command& cmd) {
  int64_t seed = cmd.Integer("value", 0, INT64_MAX);
  Random::InitState(static_cast<uint64_t>(seed));
  SimJson answer = Ok();
  answer["seed"] = seed;
  return answer;
}

// With neither argument it only reports the date and time in force.
SimJson SimSession::Date(const Command& cmd) {
  auto today = cmd.OptText("today");
  auto now = cmd.OptText("now");
  if (today && now) cmd.Fail("give \"today\" or \"now\", not both");
  if (today && !Clock::SetFake(*today))
    cmd.BadArgument("today", "a date \"MM/dd\" of the clock's year, such as \"12/23\"");
  // The form is checked on its own first, so a misspelt time and a well-formed one outside the
  // clock's range get different messages.
  if (now && !Clock::ParseLocal(*now))
    cmd.BadArgument("now", "a local time \"YYYY-MM-DDTHH:MM:SS\" such as \"2026-12-23T10:00:00\"");
  if (now && !Clock::SetFakeNow(*now))
    cmd.BadArgument("now", std::string("a local time the clock holds, from ") + Clock::kEarliestText + " to " + Clock::kLatestText);
  SimJson answer = Ok();
  answer["today"] = Clock::Today();
  answer["now"] = Clock::FormatLocal(Clock::Now());
  return answer;
}

SimJson SimSession::Prefs(const Command& cmd) {
  PrefsStore& store = host_->prefs();
  if (const nlohmann::json* set = cmd.Find("set")) {
    if (!set->is_object())
      cmd.BadArgument("set", "an object of {\"key\":{\"int\"|\"float\"|\"text\":value}}");
    // Check every entry before writing any, so a bad command changes nothing.
    for (const auto& [key, value] : set->items()) {
      if (!IsPrefsValue(value))
        cmd.Fail("the value of " + Quote(key) +
                 " must be {\"int\":32-bit integer}, {\"float\":number}, {\"text\":text} or null, got " + Preview(value));
    }
    // One transaction: a kill half-way leaves none of the entries, not some.
    PrefsStore::Transaction all(store);
    for (const auto& [key, value] : set->items()) WritePrefsValue(store, key, value);
    if (!all.Commit()) cmd.Fail("could not store " + Preview(*set) + " (the database refused it; see the log)");
  }
  // Read after the commit, and the whole store, not just the entries that were set. Without "set"
  // the op is a plain listing.
  SimJson answer = Ok();
  answer["prefs"] = PrefsJson(store);
  return answer;
}

SimJson SimSession::Load(const Command& cmd) {
  std::string scene = cmd.Text("scene");
  Engine& engine = host_->engine();
  if (!scenesRegistered_) {
    // Set before the call, so registering is tried once for each host, whatever comes of it.
    scenesRegistered_ = true;
    if (options_.registerScenes) contentError_ = options_.registerScenes(engine);
  }
  // The error is kept, so every later "load" fails with it too until "reset" starts a new host.
  if (!contentError_.empty()) cmd.Fail("content error: " + contentError_);
  if (!engine.HasScene(scene)) cmd.Fail("no scene named " + Quote(scene));
  engine.LoadSceneNow(scene);
  // One frame runs before the answer, so a "load" already moves the game on by a frame.
  host_->Frame();
  SimJson answer = Ok();
  answer["scene"] = SceneManager::ActiveSceneName();
  return answer;
}

SimJson SimSession::Run(const Command& cmd) {
  auto dtArg = cmd.OptNumber("dt");
  if (dtArg && (*dtArg <= 0.0 || *dtArg > kMaxDt)) cmd.BadArgument("dt", "a number of seconds above 0 and at most 1");
  // Without "dt" each frame lasts the host's own frame time.
  float dt = dtArg ? static_cast<float>(*dtArg) : host_->frameTime();
  bool hasFrames = cmd.Has("frames"), hasSeconds = cmd.Has("seconds");
  // Equal flags mean both were given or neither was; exactly one is wanted.
  if (hasFrames == hasSeconds) cmd.Fail("give either \"frames\" or \"seconds\"");
  int64_t frames = 0;
  if (hasFrames) {
    frames = cmd.Integer("frames", 0, kMaxFrames);
  } else {
    double seconds = cmd.Number("seconds");
    if (seconds < 0) cmd.BadArgument("seconds", "a number of seconds, 0 or more");
    // Tested as a double, before a huge "seconds" is turned into a frame count. The 1e-4 absorbs
    // rounding: 1 s at a dt of 0.01 divides to 100.000002, as the float is slightly under 0.01,
    // and would otherwise count as 101 frames.
    double wanted = std::ceil(seconds / dt - 1e-4);
    if (wanted > static_cast<double>(kMaxFrames))
      cmd.Fail("too long: at most " + std::to_string(kMaxFrames) + " frames per run");
    frames = HeadlessHost::FramesFor(static_cast<float>(seconds), dt);
  }
  // The frame limit alone is not enough: a million frames of 1 s would be fifty times the game
  // time one command may run.
  CheckWork(cmd, *host_, frames, dt);
  host_->RunFrames(static_cast<int>(frames), dt);
  SimJson answer = Ok();
  answer["frames"] = frames;
  answer["time"] = NumberJson(host_->engine().gameTime());
  Scene* scene = host_->engine().activeScene();
  // Null when no scene is active.
  answer["scene"] = scene ? SimJson(scene->name()) : SimJson(nullptr);
  return answer;
}

// Reports what happened since the last "events" and uses it up: a second call straight after has
// nothing to repeat.
SimJson SimSession::Events(const Command&) {
  SimJson log = SimJson::array();
  for (std::string& line : Log::Drain()) log.push_back(ScrubDataDir(std::move(line)));
  SimJson analytics = SimJson::array();
  for (const AnalyticsEvent& e : host_->analytics().Drain())
    // Replace bad UTF-8 rather than throw: event texts may come from anywhere.
    analytics.push_back(SimJson::parse(AnalyticsEventJson(e).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));

  SimJson answer = Ok();
  answer["log"] = std::move(log);
  // Sounds, vibrations and addresses stay in the host's records, so marks tell what is new; the
  // log, analytics and notifications are drained instead.
  answer["sounds"] = Since(host_->audio().played(), soundsSeen_, [](const auto& p) { return p.source; });
  answer["vibrations"] = Since(host_->device().vibrations(), vibrationsSeen_, [](int ms) { return ms; });
  answer["urls"] = Since(host_->device().openedUrls(), urlsSeen_, [](const std::string& u) { return u; });
  answer["analytics"] = std::move(analytics);
  answer["notifications"] = NotificationRecordsJson(host_->notifications().Drain());
  answer["ads"] = AdsEvents();
  return answer;
}

SimJson SimSession::TimeScale(const Command& cmd) {
  if (auto value = cmd.OptNumber("value")) {
    // Zero is allowed. Frames can still run then, and CheckWork counts them as at scale 1.
    if (*value < 0 || *value > kMaxTimeScale) cmd.BadArgument("value", "a time scale from 0 to 100");
    host_->engine().SetTimeScale(static_cast<float>(*value));
  }
  SimJson answer = Ok();
  answer["timeScale"] = NumberJson(host_->engine().timeScale());
  return answer;
}

SimJson SimSession::Screen(const Command& cmd) {
  bool hasWidth = cmd.Has("width"), hasHeight = cmd.Has("height");
  // A single side is refused rather than paired with the current other one; with neither, the op
  // just reports the size.
  if (hasWidth != hasHeight) cmd.Fail("give both \"width\" and \"height\", or neither");
  if (hasWidth) {
    int64_t w = cmd.Integer("width", 1, 16384), h = cmd.Integer("height", 1, 16384);
    host_->input().SetScreenSize(static_cast<int>(w), static_cast<int>(h));
  }
  SimJson answer = Ok();
  answer["width"] = host_->input().screenWidth();
  answer["height"] = host_->input().screenHeight();
  return answer;
}

SimJson SimSession::Quit(const Command&) {
  // Only sets the flag; the host stays up and this command is still answered.
  quit_ = true;
  return Ok();
}

}  // namespace tov
