#pragma once

// The nine categories of the tile palette: which kinds form which titled
// section, in which order. Free functions over lists of kind measures, so
// that the grouping can be tested on made-up measures; the palette feeds
// them the catalogue's. No Qt here.
//
// Every sort is a std::stable_sort on a strict weak order that ends in the
// case index. The one tolerant comparison (spacings within 2⁻⁹ count as
// equal) is not an order by itself, so spacings are first gathered into
// runs within 2⁻⁹ of the run's first, widest, spacing and the run is sorted on.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "chrome/kind_measures.h"
#include "document/text_values.h"
#include "tiling/shapes_fwd.h"

namespace tavrik {

enum class Category : int { used, tavrik, regular, penrose, angle, edge, convex, families, symmetry };
inline constexpr int kCategoryCount = 9;

// What the categories read of one kind.
struct KindMeasure {
    Shapes kind{};
    int edges = 0;
    int variantCount = 1;
    double angle = 0;            // smallest interior angle, degrees
    std::vector<double> angles;  // corner angles of one rotational period, degrees
    int concave = 0;             // reflex corners
    double area = 0;
    double minimumDistance = 0;  // spacing: smallest distance between two vertices
    int axisCount = 0;           // mirror axes

    int caseIndex() const { return int(kind); }
    int rotationOrder() const { return variantCount > 0 ? edges / variantCount : 0; }
};

KindMeasure kindMeasure(const KindMeasureRow& row);
std::vector<KindMeasure> kindMeasures(std::span<const KindMeasureRow> rows);

using Section = std::vector<Shapes>;
using Sections = std::vector<Section>;

// The canvas's side of category used: counts indexed by raw value (case index
// + 1; a missing entry counts as 0) and the kinds placed since launch.
struct Usage {
    std::span<const int> counts;
    std::span<const Shapes> recentTools;
};

enum class Order {
    byArea,
    byEdgeCount,
    byEdgeCountAndAngle,
    byEdgeCountAndAngleDescending,
    byMinimumDistance,
    bySymmetry,
    byEdgeCountAndSymmetry,
    byPlacedCount,
};

// The kinds in the given order, ties by case index. byPlacedCount reads the usage's counts.
Section sorted(std::span<const KindMeasure> kinds, Order order, const Usage* usage = nullptr);

// The tolerance of the angle grouping and of the spacing comparison.
inline constexpr double kMeasureTolerance = 0x1p-9;

Sections usageItems(std::span<const KindMeasure> kinds, const Usage& usage);
std::vector<std::string> usageSectionNames(std::span<const KindMeasure> kinds, const Usage& usage);
Sections tavrikItems(std::span<const KindMeasure> kinds);
Sections regularItems(std::span<const KindMeasure> kinds);
Sections penroseItems(std::span<const KindMeasure> kinds);
Sections angleItems(std::span<const KindMeasure> kinds);
struct AngleSectionNames {
    std::vector<std::string> names;
    std::vector<double> angles;  // the group angle of every section
};
AngleSectionNames angleSectionNames(std::span<const KindMeasure> kinds);
Sections edgeItems(std::span<const KindMeasure> kinds);
std::vector<std::string> edgeSectionNames(std::span<const KindMeasure> kinds);
Sections convexItems(std::span<const KindMeasure> kinds);
std::vector<std::string> convexSectionNames(std::span<const KindMeasure> kinds);
Sections familyItems(std::span<const KindMeasure> kinds);
std::vector<std::string> familySectionNames(std::span<const KindMeasure> kinds);
Sections symmetryItems(std::span<const KindMeasure> kinds);
std::vector<std::string> symmetrySectionNames(std::span<const KindMeasure> kinds);

extern const std::array<std::string, 4> kTavrikSectionNames;
extern const std::array<std::string, 8> kRegularSectionNames;
extern const std::array<std::string, 2> kPenroseSectionNames;

// The palette's three results, rebuilt as a whole.
struct PaletteCategories {
    std::vector<Sections> items;                         // kCategoryCount entries after updateItems
    std::vector<std::vector<std::string>> sectionNames;  // empty until a run with a canvas
    std::vector<double> sectionAngles;

    // Without a canvas (usage null) category used has no sections.
    void updateItems(std::span<const KindMeasure> kinds, const Usage* usage);
    // Without a canvas nothing changes, neither the titles nor the angles.
    void updateSectionNames(std::span<const KindMeasure> kinds, const Usage* usage);
};

}  // namespace tavrik
