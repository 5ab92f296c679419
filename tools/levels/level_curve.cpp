/*
 * Plans a run of levels: the kept ones are copied in front, and each later number gets its pairs,
 * kinds and time from where it stands between the first drawn level and the last. PlanLevels
 * drives it, taking targets from the Curve functions, passing them to DrawKinds and then setting
 * the pairs to what was really drawn. Every drawn level has its own generator, made by Mix from
 * the tool's seed and the number, so the order of draws within a level affects its content. Reseed
 * later swaps the heap's seed alone.
 */
#include "tools/levels/level_curve.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/random.h"

namespace levels {
namespace {

// Seconds per pair at the start of the curve and at its end; a breather has more.
constexpr float kFirstSecondsPerPair = 7.4f;
constexpr float kLastSecondsPerPair = 5.6f;
constexpr float kBreatherTime = 1.3f;
constexpr float kBreatherPairs = 0.65f;
constexpr float kFirstLookAlikes = 0.15f;
constexpr float kLastLookAlikes = 0.65f;
// A look-alike group: a kind and up to this many kinds it looks like.
constexpr int kGroupSize = 3;
constexpr int kSecondsStep = 5;

// 0 at the curve's first level, 1 at its last.
float Along(int number, int first, int last) {
  // A curve of a single level, or none, counts as its end; this also avoids a division by zero.
  if (last <= first) return 1;
  return std::clamp(static_cast<float>(number - first) / static_cast<float>(last - first), 0.0f, 1.0f);
}

uint64_t Mix(uint64_t seed, uint64_t number, uint64_t attempt) {
  // The products are taken before the xors. Attempt 0, which PlanLevels uses, adds nothing to the
  // mix; Reseed passes its own attempt number to get another stream.
  uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ (number + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ attempt * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// `pairs` kinds, about `share` of them in look-alike groups, in a drawn order.
std::vector<std::string> DrawKinds(const CurveInputs& in, int pairs, float share, tov::Pcg32& rng) {
  const int n = static_cast<int>(in.kinds.size());
  std::vector<bool> used(static_cast<size_t>(n), false);
  std::vector<int> chosen;
  auto take = [&](int k) {
    used[static_cast<size_t>(k)] = true;
    chosen.push_back(k);
  };
  auto drawUnused = [&]() {
    std::vector<int> free;
    for (int k = 0; k < n; ++k)
      if (!used[static_cast<size_t>(k)]) free.push_back(k);
    return free.empty() ? -1 : free[static_cast<size_t>(rng.Range(0, static_cast<int>(free.size())))];
  };
  // A share of 0.4 over 40 pairs asks for 16 grouped kinds. The last group may run past that,
  // though not past the number of pairs.
  const int grouped = static_cast<int>(std::lround(share * static_cast<float>(pairs)));
  while (static_cast<int>(chosen.size()) < grouped) {
    // A kind with look-alikes still free starts a group.
    std::vector<int> starts;
    for (int k = 0; k < n; ++k) {
      if (used[static_cast<size_t>(k)]) continue;
      for (int o : in.lookAlikes[static_cast<size_t>(k)])
        if (!used[static_cast<size_t>(o)]) {
          starts.push_back(k);
          break;
        }
    }
    if (starts.empty()) break;
    const int start = starts[static_cast<size_t>(rng.Range(0, static_cast<int>(starts.size())))];
    take(start);
    int added = 0;
    for (int o : in.lookAlikes[static_cast<size_t>(start)]) {
      // With the list sorted closest first, a group takes the start's nearest free look-alikes.
      if (added == kGroupSize || static_cast<int>(chosen.size()) >= pairs) break;
      if (used[static_cast<size_t>(o)]) continue;
      take(o);
      ++added;
    }
  }
  // The rest: with the same share, a look-alike of a kind already in; else any kind left.
  while (static_cast<int>(chosen.size()) < pairs) {
    int k = -1;
    if (rng.Unit() < share) {
      std::vector<int> near;
      // A kind that resembles several chosen ones is listed once for each of them and so is drawn
      // more often.
      for (int c : chosen)
        for (int o : in.lookAlikes[static_cast<size_t>(c)])
          if (!used[static_cast<size_t>(o)]) near.push_back(o);
      if (!near.empty()) k = near[static_cast<size_t>(rng.Range(0, static_cast<int>(near.size())))];
    }
    if (k < 0) k = drawUnused();
    // The catalogue has run out: the result is shorter than asked, and PlanLevels lowers the
    // level's pairs to match.
    if (k < 0) break;
    take(k);
  }
  // A shuffle from the back, Range leaving out its upper bound, so the order of the list no longer
  // follows the groups.
  for (size_t i = chosen.size(); i > 1; --i) std::swap(chosen[i - 1], chosen[static_cast<size_t>(rng.Range(0, static_cast<int>(i)))]);
  std::vector<std::string> out;
  for (int k : chosen) out.push_back(in.kinds[static_cast<size_t>(k)]);
  return out;
}

}  // namespace

bool IsBreather(int number) { return number % 5 == 0; }

int CurvePairs(int number, int first, int last, int maxPairs) {
  // Each five levels climb by two pairs a level from a floor that rises along the curve.
  const int step = (number - 1) % 5;
  const int floor = 38 + static_cast<int>(std::lround(4 * Along(number, first, last)));
  int pairs = std::min(maxPairs, floor + 2 * step);
  // A breather has 65% of what the fourth level of the five would have at this floor. With a curve
  // from 31 to 200 and enough kinds, level 34 has 38 + 6 = 44 pairs and level 35 has 0.65 * 44 =
  // 28.6, so 29.
  if (IsBreather(number)) pairs = static_cast<int>(std::lround(kBreatherPairs * static_cast<float>(std::min(maxPairs, floor + 6))));
  return std::max(1, pairs);
}

float CurveSecondsPerPair(int number, int first, int last) {
  const float t = Along(number, first, last);
  const float perPair = kFirstSecondsPerPair + (kLastSecondsPerPair - kFirstSecondsPerPair) * t;
  return IsBreather(number) ? perPair * kBreatherTime : perPair;
}

float CurveLookAlikeShare(int number, int first, int last) {
  if (IsBreather(number)) return 0;
  return kFirstLookAlikes + (kLastLookAlikes - kFirstLookAlikes) * Along(number, first, last);
}

int CountLookAlikes(const std::vector<std::string>& kinds, const CurveInputs& in) {
  std::set<int> present;
  for (const std::string& k : kinds) present.insert(IndexOf(in.kinds, k));
  int count = 0;
  // Likeness is symmetric, so counting just the partners with a higher index takes each pair once.
  // A name the catalogue lacks has index -1 and adds nothing.
  for (int k : present)
    for (int o : k < 0 ? std::vector<int>{} : in.lookAlikes[static_cast<size_t>(k)]) count += o > k && present.count(o) ? 1 : 0;
  return count;
}

std::vector<LevelPlan> PlanLevels(const CurveInputs& in) {
  std::vector<LevelPlan> out;
  const int kept = static_cast<int>(std::min(in.kept.size(), in.keptSeconds.size()));
  for (int i = 0; i < kept && i < in.count; ++i) {
    LevelPlan p{.number = i + 1, .def = in.kept[static_cast<size_t>(i)], .seconds = in.keptSeconds[static_cast<size_t>(i)], .shipped = true};
    p.lookAlikes = CountLookAlikes(p.def.kinds, in);
    out.push_back(std::move(p));
  }
  const int first = kept + 1, last = in.count;
  const int maxPairs = std::min(static_cast<int>(in.kinds.size()), content::kMaxLevelPairs);
  int lastTheme = -1;
  for (int number = first; number <= last; ++number) {
    tov::Pcg32 rng(Mix(in.seed, static_cast<uint64_t>(number), 0));
    LevelPlan p{.number = number, .breather = IsBreather(number)};
    p.def.pairs = CurvePairs(number, first, last, maxPairs);
    p.def.kinds = DrawKinds(in, p.def.pairs, CurveLookAlikeShare(number, first, last), rng);
    p.def.pairs = static_cast<int>(p.def.kinds.size());
    p.def.seed = rng.Next();
    const float seconds = CurveSecondsPerPair(number, first, last) * static_cast<float>(p.def.pairs);
    // Rounded to a step of five seconds before the limits apply: 38 pairs at 7.4 s are 281.2 s,
    // which gives 280.
    p.seconds = std::clamp(kSecondsStep * static_cast<int>(std::lround(seconds / kSecondsStep)), content::kMinLevelSeconds,
                           content::kMaxLevelSeconds);
    if (!in.themes.empty()) {
      int theme = rng.Range(0, static_cast<int>(in.themes.size()));
      // Moves on by 1 to n - 1 places, so the same theme cannot come back: with four themes and a
      // repeated 2, the outcomes are 3, 0 and 1.
      if (theme == lastTheme && in.themes.size() > 1) theme = (theme + 1 + rng.Range(0, static_cast<int>(in.themes.size()) - 1)) % static_cast<int>(in.themes.size());
      p.def.theme = in.themes[static_cast<size_t>(theme)];
      lastTheme = theme;
    }
    p.lookAlikes = CountLookAlikes(p.def.kinds, in);
    out.push_back(std::move(p));
  }
  return out;
}

void Reseed(LevelPlan& plan, uint64_t toolSeed, int attempt) {
  tov::Pcg32 rng(Mix(toolSeed, static_cast<uint64_t>(plan.number), static_cast<uint64_t>(attempt)));
  plan.def.seed = rng.Next();
}

}  // namespace levels
