// tovarin-bench start: exec -> first picture of the game beside the empty window program
// (tovarin-empty-window, built beside it), one launch of each in turn, --runs times; the
// medians and their ratio. Both log "window: first frame shown" after their first picture;
// the time is taken from just before the fork to that line.
//
//   tovarin-bench start [--runs N] [--scene NAME] [--size WxH] [--msaa N|auto]
//
// tovarin-bench window-cpu: the processor time a running window takes, in cores, measured
// over --seconds once each program has shown its first picture and run --settle seconds.
//
//   tovarin-bench window-cpu [--runs N] [--scene NAME] [--level N] [--size WxH] [--msaa N|auto] [--seconds S]
//
// The empty window gets --msaa samples; auto (the default) gives it the game's own setting:
// the game is launched once first and its log says how it smooths edges on this renderer
// (N samples of multisampling, or the edge pass or nothing, drawn into a window of one).
//
// Without a display both run on SDL's offscreen driver. The game gets a data folder of its
// own (made once, so every launch but the first is a returning player's).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/runner.h"

namespace tov::bench {
namespace {

namespace fs = std::filesystem;

double NowSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  if (n == 0) return 0;
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

fs::path Sibling(const char* name) { return fs::read_symlink("/proc/self/exe").parent_path() / name; }

struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard error
};

Child Launch(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads the child's standard error until the first-frame line; false on end or timeout.
// What was read is left in `seen` when given.
bool WaitForFirstFrame(const Child& c, double timeoutSeconds, std::string* seen = nullptr) {
  std::string local;
  std::string& buffer = seen ? *seen : local;
  const double until = NowSeconds() + timeoutSeconds;
  while (NowSeconds() < until) {
    pollfd p{c.out, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(c.out, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    if (buffer.find("window: first frame shown") != std::string::npos) return true;
  }
  return false;
}

// Reads what the child writes from now on, so it never blocks on a full pipe.
std::thread Drain(int fd) {
  return std::thread([fd] {
    char chunk[4096];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
    close(fd);
  });
}

void Stop(Child& c) {
  kill(c.pid, SIGTERM);
  int status = 0;
  // A window that does not end on SIGTERM within a few seconds is killed.
  for (int i = 0; i < 50 && waitpid(c.pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(c.pid, &status, WNOHANG) == 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
  }
}

// User plus system time of a running process, in seconds.
double ProcessCpu(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stod(f);
    if (i == 15) stime = std::stod(f);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The machine's load over the last minute, printed beside the figures it colours.
double LoadAverage() {
  double load = 0;
  std::ifstream in("/proc/loadavg");
  in >> load;
  return load;
}

struct Options {
  int runs = 5;
  std::string scene;
  std::string size = "549x976";
  std::string msaa = "auto";
  std::string level;
  double seconds = 5, settle = 3;
};

bool Parse(const std::vector<std::string>& args, Options& o, const char* defaultScene) {
  try {
    o.runs = std::stoi(Option(args, "--runs", "5"));
    o.seconds = std::stod(Option(args, "--seconds", "5"));
    o.settle = std::stod(Option(args, "--settle", "3"));
  } catch (const std::exception&) {
    std::fprintf(stderr, "tovarin-bench: --runs, --seconds and --settle take numbers\n");
    return false;
  }
  o.scene = Option(args, "--scene", defaultScene);
  o.size = Option(args, "--size", o.size);
  o.msaa = Option(args, "--msaa", o.msaa);
  o.level = Option(args, "--level", "");
  if (o.runs < 1 || o.seconds <= 0 || o.settle < 0) {
    std::fprintf(stderr, "tovarin-bench: --runs at least 1, --seconds above 0\n");
    return false;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}

struct Programs {
  std::vector<std::string> game, floor;
  fs::path dataDir;
  std::string smoothing;  ///< how the game smooths edges, from its log
};

// How the game smooths edges here ("4x multisampling", "edge pass", "none"), from its log,
// and the samples of the window that does the same: the edge pass and none draw into a
// window of one sample.
std::string SmoothingOf(const std::vector<std::string>& game, int& samples) {
  Child c = Launch(game);
  std::string log;
  WaitForFirstFrame(c, 30, &log);
  std::thread drain = Drain(c.out);
  Stop(c);
  drain.join();
  const std::string tag = "window: smoothing edges by ";
  size_t at = log.find(tag);
  if (at == std::string::npos) return "";
  std::string how = log.substr(at + tag.size(), log.find('\n', at) - at - tag.size());
  samples = std::atoi(how.c_str());  // "4x multisampling"; 0 for the others
  return how;
}

Programs Make(const Options& o) {
  Programs p;
  p.dataDir = fs::temp_directory_path() / ("tovarin-bench-start-" + std::to_string(getpid()));
  fs::create_directories(p.dataDir);
  p.game = {Sibling("tovarin").string(), "--data-dir", p.dataDir.string(), "--scene", o.scene, "--size", o.size};
  if (!o.level.empty()) p.game.insert(p.game.end(), {"--level", o.level});
  std::string msaa = o.msaa;
  if (msaa == "auto") {
    int samples = 0;
    p.smoothing = SmoothingOf(p.game, samples);
    msaa = std::to_string(samples);
  }
  p.floor = {Sibling("tovarin-empty-window").string(), "--size", o.size, "--msaa", msaa};
  return p;
}

// Milliseconds from the fork to the first picture; negative when it never came.
double TimeToFirstFrame(const std::vector<std::string>& argv) {
  const double t0 = NowSeconds();
  Child c = Launch(argv);
  if (c.pid < 0) return -1;
  const bool shown = WaitForFirstFrame(c, 30);
  const double ms = 1000.0 * (NowSeconds() - t0);
  std::thread drain = Drain(c.out);
  Stop(c);
  drain.join();
  return shown ? ms : -1;
}

int StartRun(const std::vector<std::string>& args) {
  Options o;
  if (!Parse(args, o, "Loading")) return 2;
  Programs p = Make(o);
  std::vector<double> game, floor;
  for (int i = 0; i < o.runs; ++i) {
    // In turn, the order swapped every run, so both meet the same load.
    for (int k = 0; k < 2; ++k) {
      const bool gameNow = (i + k) % 2 == 0;
      double ms = TimeToFirstFrame(gameNow ? p.game : p.floor);
      if (ms < 0) {
        std::fprintf(stderr, "tovarin-bench start: %s showed no first frame\n", (gameNow ? p.game : p.floor)[0].c_str());
        fs::remove_all(p.dataDir);
        return 1;
      }
      (gameNow ? game : floor).push_back(ms);
    }
  }
  fs::remove_all(p.dataDir);
  const double g = Median(game), f = Median(floor);
  std::printf(
      "{\"run\":\"start\",\"scene\":\"%s\",\"runs\":%d,\"size\":\"%s\",\"game_smoothing\":\"%s\",\"floor_msaa\":%s,"
      "\"game_ms\":%.1f,\"floor_ms\":%.1f,\"ratio\":%.2f,\"load\":%.1f}\n",
      o.scene.c_str(), o.runs, o.size.c_str(), p.smoothing.c_str(), p.floor.back().c_str(), g, f, g / f, LoadAverage());
  return 0;
}

// Cores the program takes while it runs, after its first picture and a settling time.
double CoresWhileRunning(const std::vector<std::string>& argv, const Options& o) {
  Child c = Launch(argv);
  if (c.pid < 0) return -1;
  const bool shown = WaitForFirstFrame(c, 30);
  std::thread drain = Drain(c.out);
  double cores = -1;
  if (shown) {
    std::this_thread::sleep_for(std::chrono::duration<double>(o.settle));
    const double t1 = NowSeconds(), c1 = ProcessCpu(c.pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    cores = (ProcessCpu(c.pid) - c1) / (NowSeconds() - t1);
  }
  Stop(c);
  drain.join();
  return cores;
}

int WindowCpuRun(const std::vector<std::string>& args) {
  Options o;
  if (!Parse(args, o, "GamePlay")) return 2;
  Programs p = Make(o);
  std::vector<double> game, floor;
  for (int i = 0; i < o.runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      const bool gameNow = (i + k) % 2 == 0;
      double cores = CoresWhileRunning(gameNow ? p.game : p.floor, o);
      if (cores < 0) {
        std::fprintf(stderr, "tovarin-bench window-cpu: %s showed no first frame\n", (gameNow ? p.game : p.floor)[0].c_str());
        fs::remove_all(p.dataDir);
        return 1;
      }
      (gameNow ? game : floor).push_back(cores);
    }
  }
  fs::remove_all(p.dataDir);
  const double g = Median(game), f = Median(floor);
  std::printf(
      "{\"run\":\"window-cpu\",\"scene\":\"%s\",\"runs\":%d,\"size\":\"%s\",\"game_smoothing\":\"%s\",\"floor_msaa\":%s,"
      "\"seconds\":%.1f,\"game_cores\":%.3f,\"floor_cores\":%.3f,\"ratio\":%.2f,\"load\":%.1f}\n",
      o.scene.c_str(), o.runs, o.size.c_str(), p.smoothing.c_str(), p.floor.back().c_str(), o.seconds, g, f, g / f, LoadAverage());
  return 0;
}

}  // namespace

TOVARIN_BENCH_RUN("start", StartRun);
TOVARIN_BENCH_RUN("window-cpu", WindowCpuRun);

}  // namespace tov::bench
