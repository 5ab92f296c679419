#pragma once
// One scenario runner command with typed accessors that fail with an answer naming the op,
// the argument and what was wrong with it. The runner's ops take it, and so do the ops an
// app adds (SimSession::AddOp).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/runner/sim_protocol.h"

namespace tov {

/// Thrown while a command is validated or carried out; becomes {"ok":false,"error":what()}.
/// It never leaves SimSession::HandleCommand.
class SimCommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SimSession::Command {
 public:
  Command(const nlohmann::json& json, std::string op) : json_(json), op_(std::move(op)) {}

  const std::string& op() const { return op_; }
  const nlohmann::json& json() const { return json_; }
  bool Has(const char* key) const { return json_.contains(key); }
  const nlohmann::json* Find(const char* key) const;

  std::string Text(const char* key) const;
  std::optional<std::string> OptText(const char* key) const;
  double Number(const char* key) const;
  std::optional<double> OptNumber(const char* key) const;
  /// A whole number in [min, max].
  int64_t Integer(const char* key, int64_t min, int64_t max) const;
  std::optional<int64_t> OptInteger(const char* key, int64_t min, int64_t max) const;

  /// Throws "<op>: <message>".
  [[noreturn]] void Fail(const std::string& message) const;
  /// Throws "<op>: "<key>" must be <what>, got <value>".
  [[noreturn]] void BadArgument(const char* key, const std::string& what) const;

 private:
  const nlohmann::json& json_;
  std::string op_;
};

/// Game seconds one command may run at most, so that the work of a line stays bounded at
/// any time scale (a frame at scale 100 runs a hundred times the physics of one at 1). As
/// much as a million frames of 1/60 s, the most a plain `run` takes.
inline constexpr double kMaxGameSecondsPerCommand = 20000.0;

/// The most frames of `dt` a command may run on `host` at its engine's time scale (counted
/// as 1 while it is below, since game code may set it back to 1 during the frames).
int64_t FramesWithinWork(HeadlessHost& host, double dt);
/// Fails ("<op>: … game seconds …") if `frames` frames of `dt` would pass that bound.
void CheckWork(const SimSession::Command& cmd, HeadlessHost& host, int64_t frames, double dt);

/// A short, one-line rendering of a JSON value for error messages.
std::string Preview(const nlohmann::json& value);
/// "\"text\"".
std::string Quote(const std::string& text);

}  // namespace tov
