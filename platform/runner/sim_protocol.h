#pragma once
// The scenario runner's protocol: one JSON command in, one JSON answer out, over a headless
// host. `tovarin-sim` is a loop around SimSession::HandleLine; tests call HandleCommand.
// Every op and its answer is described in docs/scenarios.md.
//
// Answers are {"ok":true,…} or {"ok":false,"error":"…"}. Nothing a command contains can
// make the session throw or stop; the same commands and seed always give the same answers
// (the data folder's path never shows in them).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/headless_host.h"

namespace tov {

using SimJson = nlohmann::ordered_json;
class DesktopNotificationBackend;

/// Notification records as the runner shows them (events, "notifications").
SimJson NotificationRecordsJson(std::vector<NotificationRecord> records);

struct SimOptions {
  /// Where the stored values live (prefs.db). Empty: in memory only.
  std::filesystem::path dataDir{};
  /// Registers the game's scenes with a fresh engine; returns "" or the content error.
  std::function<std::string(Engine&)> registerScenes{};
  float frameTime = 1.0f / 60.0f;
  /// Threads::None runs the engine's services as a browser page does; the answers are the
  /// same either way.
  Threads threads = Threads::Own;
};

class SimSession {
 public:
  explicit SimSession(SimOptions options);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  /// Carries out one command. Never throws.
  SimJson HandleCommand(const nlohmann::json& command);
  /// Parses one line, carries it out and returns the answer as one line (no newline).
  std::string HandleLine(std::string_view line);
  /// True once a "quit" was handled.
  bool quitRequested() const { return quit_; }

  HeadlessHost& host() { return *host_; }

  // The ops, one per command name (each gets a validated command; see sim_command.h).
  class Command;
  /// Adds an op of the app's own under `name` for this session (a tool that drives the
  /// game, say); it keeps working across "reset". Returns false, adding nothing, when the
  /// name is already an op.
  bool AddOp(std::string name, std::function<SimJson(HeadlessHost& host, const Command& cmd)> op);

  SimJson Reset(const Command&);
  SimJson Seed(const Command&);
  SimJson Date(const Command&);
  SimJson Prefs(const Command&);
  SimJson Load(const Command&);
  SimJson Run(const Command&);
  SimJson Click(const Command&);
  SimJson Call(const Command&);
  SimJson Pointer(const Command&);
  SimJson Key(const Command&);
  SimJson Drag(const Command&);
  SimJson Inspect(const Command&);
  SimJson Set(const Command&);
  SimJson Find(const Command&);
  SimJson Events(const Command&);
  SimJson TimeScale(const Command&);
  SimJson Screen(const Command&);
  SimJson Ads(const Command&);
  SimJson Quit(const Command&);
  SimJson Notifications(const Command&);
  SimJson Opened(const Command&);
  SimJson Application(const Command&);
  SimJson Push(const Command&);

 private:
  void StartHost();
  SimJson Dispatch(const nlohmann::json& command);
  std::string ScrubDataDir(std::string line) const;
  /// The stand-in ad networks' record since the last call.
  SimJson AdsEvents();

  SimOptions options_;
  std::map<std::string, std::function<SimJson(HeadlessHost&, const Command&)>, std::less<>> addedOps_;
  std::unique_ptr<HeadlessHost> host_;
  /// The schedule kept in the data folder (null without one).
  std::shared_ptr<DesktopNotificationBackend> schedule_;
  bool scenesRegistered_ = false;
  std::string contentError_;
  size_t soundsSeen_ = 0;
  size_t vibrationsSeen_ = 0;
  size_t urlsSeen_ = 0;
  bool quit_ = false;
};

/// An op an app adds with SimSession::AddOp: it gets the session's host and the validated
/// command, answers {"ok":…}, and fails through cmd.Fail or cmd.BadArgument (sim_command.h),
/// which answer {"ok":false,"error":"<op>: …"}.
using SimOp = std::function<SimJson(HeadlessHost& host, const SimSession::Command& cmd)>;

}  // namespace tov
