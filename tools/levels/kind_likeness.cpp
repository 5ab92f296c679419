/*
 * Turns the catalogue's kinds into comparable looks and finds which ones could be confused.
 * LookOfKinds builds a mesh per kind and reduces it to a mean colour and three sorted extents;
 * Likeness puts two such looks on one scale where 1 is the limit; LookAlikes compares each kind
 * with the others. Positions follow catalogue order throughout, so an index in a result is an
 * index into the catalogue's kinds.
 */
#include "tools/levels/kind_likeness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace levels {
namespace {

// Two colours closer than this (in RGB, 0..1 per channel) read as the same colour.
constexpr float kSameColour = 0.12f;
// Two outlines whose proportions and size differ by less than this read as the same shape.
constexpr float kSameShape = 0.08f;

float TriangleArea(tov::Vec3 a, tov::Vec3 b, tov::Vec3 c) { return tov::Length(tov::Cross(b - a, c - a)) * 0.5f; }

}  // namespace

std::vector<KindLook> LookOfKinds(const content::Catalogue& catalogue) {
  std::vector<KindLook> out;
  for (const content::KindDef& kind : catalogue.kinds) {
    tov::MeshData mesh = content::BuildKindMesh(kind);
    KindLook look{.name = kind.name};
    double r = 0, g = 0, b = 0, area = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const tov::Vertex& v0 = mesh.vertices[mesh.indices[t]];
      const tov::Vertex& v1 = mesh.vertices[mesh.indices[t + 1]];
      const tov::Vertex& v2 = mesh.vertices[mesh.indices[t + 2]];
      // Weighting by area keeps a small part cut into many triangles from outweighing a large
      // plain one. The corner colours count a third each.
      const double a = TriangleArea(v0.position, v1.position, v2.position);
      r += a * (v0.color.r + v1.color.r + v2.color.r) / 3;
      g += a * (v0.color.g + v1.color.g + v2.color.g) / 3;
      b += a * (v0.color.b + v1.color.b + v2.color.b) / 3;
      area += a;
    }
    // A mesh without surface keeps the default colour, as there is no area to divide by.
    if (area > 0) look.color = {static_cast<float>(r / area), static_cast<float>(g / area), static_cast<float>(b / area), 1};
    const tov::Vec3 size = mesh.GetBounds().Size();
    std::array<float, 3> sides{size.x, size.y, size.z};
    std::sort(sides.begin(), sides.end(), std::greater<>());
    look.longSide = sides[0];
    look.wideSide = sides[1];
    look.thin = sides[2];
    out.push_back(look);
  }
  return out;
}

float Likeness(const KindLook& a, const KindLook& b) {
  const float colour = std::hypot(a.color.r - b.color.r, a.color.g - b.color.g, a.color.b - b.color.b);
  // The outline from above: how long the toy is, and how round (wide over long).
  const float length = std::abs(a.longSide - b.longSide) / std::max(a.longSide, b.longSide);
  const float round = std::abs(a.wideSide / a.longSide - b.wideSide / b.longSide);
  const float flat = std::abs(a.thin / a.longSide - b.thin / b.longSide);
  const float shape = std::max({length, round, flat});
  // The smaller ratio decides, so one close trait is enough: a colour distance of 0.06 gives 0.5
  // and a shape difference of 0.16 gives 2, and the result 0.5 marks look-alikes.
  return std::min(colour / kSameColour, shape / kSameShape);
}

std::vector<std::vector<int>> LookAlikes(const std::vector<KindLook>& looks) {
  std::vector<std::vector<int>> out(looks.size());
  for (size_t i = 0; i < looks.size(); ++i) {
    std::vector<std::pair<float, int>> near;
    for (size_t j = 0; j < looks.size(); ++j) {
      if (i == j) continue;
      const float l = Likeness(looks[i], looks[j]);
      if (l < 1) near.emplace_back(l, static_cast<int>(j));
    }
    std::sort(near.begin(), near.end());
    for (const auto& n : near) out[i].push_back(n.second);
  }
  return out;
}

}  // namespace levels
