#pragma once
// Which kinds of the catalogue a player may take for one another: toys whose outline seen
// from above is close (the proportions of the side they lie on and their size), or whose
// colour is close (the mean colour of their surface). Later levels mix such kinds on
// purpose, so a glance is no longer enough to find a twin.
#include <string>
#include <vector>

#include "assets/content/content.h"

namespace levels {

struct KindLook {
  std::string name;
  tov::Color color;  ///< surface-weighted mean colour
  /// Extents lying on its broadest side, largest first, in world units: long, wide, thin.
  float longSide = 0, wideSide = 0, thin = 0;
};

/// How each kind looks, in catalogue order.
std::vector<KindLook> LookOfKinds(const content::Catalogue& catalogue);

/// 0 for identical looks; below 1 the two kinds are look-alikes (by outline or by colour).
float Likeness(const KindLook& a, const KindLook& b);

/// For each kind (by catalogue index) the other kinds it looks like, closest first.
std::vector<std::vector<int>> LookAlikes(const std::vector<KindLook>& looks);

}  // namespace levels
