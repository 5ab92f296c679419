// boosters.json: the boosters' own numbers.
#include "assets/content/content.h"
#include "assets/content/json_reader.h"

namespace content {

using detail::Json;
using detail::Key;
using detail::Reader;

// Parsing, the object checks and the range check each run only if the one before passed, so the
// first problem is the one reported. A failure returns a default BoostersDef with the error text,
// a success an empty error.
Result<BoostersDef> LoadBoosters(const std::filesystem::path& file) {
  Reader r(file);
  Json root;
  BoostersDef out;
  if (r.Parse(root) && detail::CheckObject(r, root, "", {"magnet"})) {
    auto magnet = root.find("magnet");
    if (magnet == root.end()) {
      r.Fail("magnet", "missing");
    } else if (detail::CheckObject(r, *magnet, "magnet", {"Pick_NO_Obj"})) {
      int64_t pairs = 0;
      if (detail::IntInRange(r, *magnet, "magnet", "Pick_NO_Obj", 1, kMaxMagnetPairs, pairs)) out.magnetPairs = static_cast<int>(pairs);
    }
  }
  if (r.Failed()) return {{}, r.Error()};
  return {out, {}};
}

}  // namespace content
