// tovarin-levels: draws the game's levels on the curve, proves each at a human pace and
// writes them into the content (tools/levels/level_tool.h).
//
//   tovarin-levels [--seed S] [--count N] [--keep K] [--tries T] [--content DIR] [--out DIR]
//                  [--report FILE] [--unproven]
//       draws levels K+1..N after the first K of DIR (default: the game's content), proves
//       them and writes levels.json and time_table.json into --out (default DIR)
//       (--unproven: only the plan, as report lines; nothing written)
//   tovarin-levels --look-alikes [--content DIR]
//       lists each kind and the kinds it looks like
//   tovarin-levels --check [--levels A-B] [--content DIR] [--report FILE]
//       proves the levels the content has (A to B only, 1 the first) and writes nothing
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "assets/content/content.h"
#include "tools/levels/level_tool.h"

namespace {

constexpr const char* kUsage =
    "usage: tovarin-levels [--seed S] [--count N] [--keep K] [--tries T] [--content DIR] [--out DIR] [--report FILE] [--unproven]\n"
    "       tovarin-levels --look-alikes [--content DIR]\n"
    "       tovarin-levels --check [--levels A-B] [--content DIR] [--report FILE]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tovarin-levels: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < min || v > max) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  levels::ToolOptions o;
  o.contentDir = content::DefaultContentDir();
  std::optional<std::filesystem::path> out;
  std::filesystem::path reportFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    auto number = [&](long long min, long long max) { return WholeNumber(argv[++i], min, max); };
    if (arg == "--check") {
      o.checkOnly = true;
    } else if (arg == "--unproven") {
      o.unproven = true;
    } else if (arg == "--look-alikes") {
      o.lookAlikes = true;
    } else if (arg == "--seed" && hasValue) {
      auto n = number(0, INT64_MAX);
      if (!n) return Usage("--seed wants a whole number from 0");
      o.seed = static_cast<uint64_t>(*n);
    } else if (arg == "--count" && hasValue) {
      auto n = number(1, 10000);
      if (!n) return Usage("--count wants a whole number from 1 to 10000");
      o.count = static_cast<int>(*n);
    } else if (arg == "--keep" && hasValue) {
      auto n = number(0, 10000);
      if (!n) return Usage("--keep wants a whole number from 0 to 10000");
      o.keep = static_cast<int>(*n);
    } else if (arg == "--tries" && hasValue) {
      auto n = number(1, 100);
      if (!n) return Usage("--tries wants a whole number from 1 to 100");
      o.tries = static_cast<int>(*n);
    } else if (arg == "--levels" && hasValue) {
      const std::string range = argv[++i];
      const size_t dash = range.find('-');
      auto a = WholeNumber(range.substr(0, dash), 1, 10000);
      auto b = dash == std::string::npos ? a : WholeNumber(range.substr(dash + 1), 1, 10000);
      if (!a || !b || *b < *a) return Usage("--levels wants A-B, whole numbers from 1 with A <= B, or one number");
      o.first = static_cast<int>(*a);
      o.last = static_cast<int>(*b);
    } else if (arg == "--content" && hasValue) {
      o.contentDir = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = std::filesystem::path(argv[++i]);
    } else if (arg == "--report" && hasValue) {
      reportFile = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Usage("unknown argument \"" + arg + "\"" + (hasValue ? "" : " (or a value missing)"));
    }
  }
  if (o.checkOnly && (out || o.unproven)) return Usage("--check writes nothing: leave out --out and --unproven");
  if (!o.checkOnly && o.first) return Usage("--levels is for --check");
  if (o.unproven && out) return Usage("--unproven writes nothing: leave out --out");
  if (!o.checkOnly && !o.unproven) o.outDir = out.value_or(o.contentDir);

  std::ofstream reportOut;
  if (!reportFile.empty()) {
    reportOut.open(reportFile, std::ios::trunc);
    if (!reportOut) {
      std::fprintf(stderr, "tovarin-levels: cannot write %s\n", reportFile.generic_string().c_str());
      return 1;
    }
  }
  std::ostream& report = reportFile.empty() ? std::cout : reportOut;
  return levels::RunLevelTool(o, report, std::cerr);
}
