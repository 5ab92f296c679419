// objects.json: the object kinds, each a list of primitive parts.
#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "assets/content/content.h"
#include "assets/content/json_reader.h"

namespace content {

using detail::Json;
using detail::Key;
using detail::Reader;

namespace {

// One part type of objects.json: its name there, and the keys that give its dimensions.
struct PartShape {
  std::string_view name;
  PartType type;
  // Every key listed here must be in the JSON. One listed in `optional` may be left out, and the
  // part then keeps the value PartDef starts with.
  std::vector<std::string_view> dimensions;
  std::vector<std::string_view> optional = {};
};

// Accepted for every shape. The offset, rotation and scale may be left out; the type may not,
// since it decides which other keys are allowed.
constexpr std::string_view kCommonKeys[] = {"type", "offset", "rotation", "scale", "color"};

// What a part's numbers may be. Parts are scaled together so the kind's largest extent is
// its size, so only proportions matter; these keep every mesh buildable (a part squashed to
// nothing has no normals) and far inside float precision.
constexpr detail::Range kDimension{0.001, 100};
constexpr detail::Range kPartScale{0.01, 100};
constexpr detail::Range kOffset{-100, 100};
constexpr detail::Range kRotation{-360, 360};
constexpr detail::Range kDegrees{1, 360};
constexpr detail::Range kTaper{0.01, 1};

// Built on the first call and kept until the program ends, so ReadPart can hold a pointer to an
// entry. A new shape needs a row here and a larger array size, and any new dimension name needs a
// branch in ReadDimension.
const std::array<PartShape, 12>& PartShapes() {
  static const std::array<PartShape, 12> shapes = {{
      {"box", PartType::Box, {"size"}},
      {"roundedBox", PartType::RoundedBox, {"size", "radius"}},
      {"sphere", PartType::Sphere, {"radius"}},
      {"cylinder", PartType::Cylinder, {"radius", "height"}},
      {"frustum", PartType::Frustum, {"radius", "topRadius", "height"}},
      {"cone", PartType::Cone, {"radius", "height"}},
      {"capsule", PartType::Capsule, {"radius", "height"}},
      {"torus", PartType::Torus, {"major", "minor"}},
      {"arc", PartType::Arc, {"major", "minor", "degrees"}, {"taper"}},
      {"prism", PartType::Prism, {"sides", "radius", "height"}},
      {"pyramid", PartType::Pyramid, {"sides", "radius", "height"}, {"topRadius"}},
      {"star", PartType::Star, {"points", "radius", "innerRadius", "height"}},
  }};
  return shapes;
}

bool ReadDimension(Reader& r, const Json& obj, const std::string& path, std::string_view key, PartDef& part) {
  if (key == "size") return detail::Vec3InRange(r, obj, path, key, kDimension, part.size);
  // Both names fill the same field, a whole number from 3 to 64; no shape in the table has both.
  if (key == "sides" || key == "points") {
    int64_t n = 0;
    if (!detail::IntInRange(r, obj, path, key, 3, 64, n)) return false;
    part.count = static_cast<int>(n);
    return true;
  }
  // The last branch takes whatever name is left as taper, so a dimension added to the table
  // without its own branch here would end up in part.taper.
  float* target = key == "radius"        ? &part.radius
                  : key == "topRadius"   ? &part.topRadius
                  : key == "innerRadius" ? &part.innerRadius
                  : key == "height"      ? &part.height
                  : key == "major"       ? &part.major
                  : key == "minor"       ? &part.minor
                  : key == "degrees"     ? &part.degrees
                                         : &part.taper;
  const detail::Range range = key == "degrees" ? kDegrees : key == "taper" ? kTaper : kDimension;
  return detail::FloatInRange(r, obj, path, key, range, *target);
}

// Shapes whose dimensions contradict each other.
bool CheckProportions(Reader& r, const std::string& path, const PartDef& part) {
  // With radius 0.5, a height of 1 passes and 0.9 fails.
  if (part.type == PartType::Capsule && part.height < 2 * part.radius)
    return r.Fail(Key(path, "height"), "a capsule's height must be at least 2 x radius");
  // Equal values are refused too, so the ring's hole cannot close up.
  if ((part.type == PartType::Torus || part.type == PartType::Arc) && part.minor >= part.major)
    return r.Fail(Key(path, "minor"), "must be smaller than major");
  if (part.type == PartType::Star && part.innerRadius >= part.radius)
    return r.Fail(Key(path, "innerRadius"), "must be smaller than radius");
  return true;
}

// The type is settled first, because it selects the keys that are allowed and required. Then come
// the key names, the dimensions, their proportions and the placement, and the first failure ends
// the part.
bool ReadPart(Reader& r, const Json& j, const std::string& path, PartDef& part) {
  if (!j.is_object()) return r.Fail(path, "expected an object");
  auto typeIt = j.find("type");
  if (typeIt == j.end()) return r.Fail(Key(path, "type"), "missing");
  const PartShape* shape = nullptr;
  // A type that is not a string matches no entry, so it gets the same "expected one of" answer as
  // an unknown name.
  for (const PartShape& s : PartShapes())
    if (typeIt->is_string() && typeIt->get<std::string>() == s.name) shape = &s;
  if (!shape) {
    std::string names;
    for (const PartShape& s : PartShapes()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return r.Fail(Key(path, "type"), "expected one of " + names);
  }
  part.type = shape->type;

  // A key that belongs to another shape is refused, not ignored: "height" on a torus is an error.
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view k : kCommonKeys) known = known || k == key;
    for (std::string_view k : shape->dimensions) known = known || k == key;
    for (std::string_view k : shape->optional) known = known || k == key;
    if (!known) return r.Fail(Key(path, key), "unknown key for a " + std::string(shape->name));
  }
  for (std::string_view key : shape->dimensions)
    if (!ReadDimension(r, j, path, key, part)) return false;
  for (std::string_view key : shape->optional)
    if (j.contains(key) && !ReadDimension(r, j, path, key, part)) return false;
  // Has to wait until the dimensions are read, since each rule compares two of them.
  if (!CheckProportions(r, path, part)) return false;
  if (j.contains("offset") && !detail::Vec3InRange(r, j, path, "offset", kOffset, part.offset)) return false;
  if (j.contains("rotation") && !detail::Vec3InRange(r, j, path, "rotation", kRotation, part.rotation)) return false;
  if (j.contains("scale") && !detail::Vec3InRange(r, j, path, "scale", kPartScale, part.scale)) return false;
  // Called without a contains() test, unlike the fields above, so ColorField itself decides what
  // an absent color means.
  return detail::ColorField(r, j, path, "color", part.color);
}

bool ReadKind(Reader& r, const Json& j, const std::string& path, KindDef& kind) {
  if (!detail::CheckObject(r, j, path, {"name", "size", "parts"})) return false;
  if (!detail::NameField(r, j, path, "name", kind.name)) return false;
  if (!detail::PositiveFloat(r, j, path, "size", kind.size)) return false;
  // Both limits are allowed sizes, and the message names just the one that was crossed.
  if (kind.size > kMaxKindSize || kind.size < kMinKindSize) {
    char limit[96];
    std::snprintf(limit, sizeof limit, kind.size > kMaxKindSize ? "at most %g (the largest toy a slot holds)"
                                                                : "at least %g (the smallest toy a finger picks)",
                  static_cast<double>(kind.size > kMaxKindSize ? kMaxKindSize : kMinKindSize));
    return r.Fail(Key(path, "size"), limit);
  }
  const Json* parts = detail::ArrayField(r, j, path, "parts");
  if (!parts) return false;
  std::string partsPath = Key(path, "parts");
  // Sized up front so that each part is read in place. A failure leaves later parts at their
  // defaults, which does no harm because LoadCatalogue then returns an empty catalogue.
  kind.parts.resize(parts->size());
  for (size_t i = 0; i < parts->size(); ++i)
    if (!ReadPart(r, (*parts)[i], detail::Item(partsPath, i), kind.parts[i])) return false;
  return true;
}

}  // namespace

// A linear search by exact name, null when nothing matches. The pointer leads into `kinds`, so it
// is valid only while that vector's elements stay where they are.
const KindDef* Catalogue::Find(std::string_view name) const {
  for (const KindDef& k : kinds)
    if (k.name == name) return &k;
  return nullptr;
}

Result<Catalogue> LoadCatalogue(const std::filesystem::path& file) {
  Reader r(file);
  Json root;
  Catalogue catalogue;
  if (r.Parse(root) && detail::CheckObject(r, root, "", {"kinds"})) {
    if (const Json* kinds = detail::ArrayField(r, root, "", "kinds")) {
      std::map<std::string, size_t> firstIndex;
      catalogue.kinds.resize(kinds->size());
      for (size_t i = 0; i < kinds->size() && !r.Failed(); ++i) {
        std::string path = detail::Item("kinds", i);
        if (!ReadKind(r, (*kinds)[i], path, catalogue.kinds[i])) break;
        // emplace leaves an existing entry alone, so on a duplicate `it` still holds the first
        // index. With the names cup, ball, cup, the third kind fails and the message points to
        // kinds[0]. That failure also ends the loop through its r.Failed() test.
        auto [it, fresh] = firstIndex.emplace(catalogue.kinds[i].name, i);
        if (!fresh)
          r.Fail(Key(path, "name"), "duplicate kind \"" + it->first + "\" (first at kinds[" +
                                        std::to_string(it->second) + "])");
      }
    }
  }
  // Kinds read before a failure are thrown away, so a caller gets the whole catalogue or none of
  // it.
  if (r.Failed()) return {{}, r.Error()};
  return {std::move(catalogue), {}};
}

}  // namespace content
