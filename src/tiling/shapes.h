#pragma once

// The tile kinds of the catalogue, in case order. Code names a kind by its
// case; files, menus and identifiers by its raw value, the case index + 1.

#include <optional>
#include <string_view>
#include <vector>

#include "tiling/shapes_fwd.h"

namespace tavrik {

enum class Shapes : int {
#define TAVRIK_KIND(index, ident, ...) ident = index,
#include "tiling/shapes_list.inc"
#undef TAVRIK_KIND
};

inline constexpr int kShapesCount = 334;     // with the copied-group pseudo-kind
inline constexpr int kCatalogueCount = 333;  // the real tile kinds

namespace shapes {

constexpr int index(Shapes kind) { return int(kind); }
constexpr int rawValue(Shapes kind) { return int(kind) + 1; }

constexpr std::optional<Shapes> fromRawValue(long long raw) {
    if (raw < 1 || raw > kShapesCount) return std::nullopt;
    return Shapes(int(raw - 1));
}

// The display name, exactly as menus show it (no-break spaces and fraction characters included).
std::string_view displayName(Shapes kind);
// The case name in code, for tools and messages.
std::string_view caseName(Shapes kind);

// The 333 tile kinds from decagon to compass524; the copied-group kind is not among them.
const std::vector<Shapes>& all();

// Lookups through the figure table.
double angle(Shapes kind);  // smallest interior angle, degrees
double area(Shapes kind);
double minimumDistance(Shapes kind);
int axisCount(Shapes kind);  // number of mirror axes

}  // namespace shapes

}  // namespace tavrik
