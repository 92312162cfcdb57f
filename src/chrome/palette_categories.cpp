/*
 * Sorts a list of measured tile kinds into nine categories of sections and builds the section
 * titles where these depend on the data. Helpers work on pointers into the caller's span, so
 * nothing is copied while filtering and sorting; kindsOf turns the result into plain kind values
 * before it leaves. The order of a section comes from sortKinds or, for fixed and unsorted lists,
 * from the list itself or the case index. Section lists and their titles are computed separately
 * and matched by position alone, so each pair has to derive its sections from the same helper, in
 * the same order, and from the same kinds.
 */
#include "chrome/palette_categories.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "chrome/angle_fraction.h"

namespace tavrik {

KindMeasure kindMeasure(const KindMeasureRow& row) {
    KindMeasure m;
    m.kind = Shapes(row.caseIndex);
    m.edges = row.edges;
    m.variantCount = row.variantCount;
    m.angle = row.angle;
    // The corner angles are copied, so the measure does not depend on the row's storage
    // afterwards.
    m.angles.assign(row.angles, row.angles + row.angleCount);
    m.concave = row.concave;
    m.area = row.area;
    m.minimumDistance = row.minimumDistance;
    m.axisCount = row.axisCount;
    return m;
}

std::vector<KindMeasure> kindMeasures(std::span<const KindMeasureRow> rows) {
    std::vector<KindMeasure> v;
    v.reserve(rows.size());
    for (const KindMeasureRow& row : rows) v.push_back(kindMeasure(row));
    return v;
}

// Titles for the fixed categories, matched by position: tavrikItems, regularItems and penroseItems
// return exactly as many sections as there are names here, whatever the kinds. Adding a list or an
// edge count there needs a name here.
const std::array<std::string, 4> kTavrikSectionNames = {"Tavrik Tiles", "Extended Tavrik Tiles", "Penrose Tiles", "Other"};
const std::array<std::string, 8> kRegularSectionNames = {"Regular Polygons", "Rhombi",     "Hexagons",     "Octagons",
                                                         "Decagons",         "Dodecagons", "Hexadecagons", "Other"};
const std::array<std::string, 2> kPenroseSectionNames = {"Penrose Tiles", "Other"};

namespace {

using Kinds = std::vector<const KindMeasure*>;

// The pointers lead into the span, so the span's elements must stay in place as long as the list
// is used.
Kinds pointers(std::span<const KindMeasure> kinds) {
    Kinds v;
    v.reserve(kinds.size());
    for (const KindMeasure& k : kinds) v.push_back(&k);
    return v;
}

Section kindsOf(const Kinds& kinds) {
    Section s;
    s.reserve(kinds.size());
    for (const KindMeasure* k : kinds) s.push_back(k->kind);
    return s;
}

// Three-way on one key, so that each order reads as its list of keys.
template <typename T>
int compareKey(T a, T b) {
    // Callers swap the two arguments to get a descending key.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int placedCount(const Usage& usage, Shapes kind) {
    // The counts are indexed by case index plus one, so case 4 reads counts[5]; a list too short
    // for that yields 0.
    const size_t raw = size_t(int(kind)) + 1;
    return raw < usage.counts.size() ? usage.counts[raw] : 0;
}

// Fewer variants come first, then more mirror axes, then fewer reflex corners, then the larger
// smallest angle. A kind with 1 variant precedes one with 2 whatever their axes.
int symmetryKeys(const KindMeasure& a, const KindMeasure& b) {
    if (int c = compareKey(a.variantCount, b.variantCount)) return c;
    if (int c = compareKey(b.axisCount, a.axisCount)) return c;  // more mirror axes first
    if (int c = compareKey(a.concave, b.concave)) return c;
    return compareKey(b.angle, a.angle);  // largest smallest angle first
}

// Every order falls back on the case index, which makes it a strict total order.
void sortKinds(Kinds& kinds, Order order, const Usage* usage) {
    // Spacings within the tolerance of a run's first (widest) spacing share
    // the run, and the run is the key: a strict order, unlike the pairwise
    // tolerance, which would chain a, a + 0.75·tol, a + 1.5·tol.
    std::map<const KindMeasure*, int> spacingRun;
    // The map is filled for this order only; the other orders never look into it.
    if (order == Order::byMinimumDistance) {
        Kinds widest = kinds;
        std::stable_sort(widest.begin(), widest.end(), [](const KindMeasure* a, const KindMeasure* b) {
            if (a->minimumDistance != b->minimumDistance) return a->minimumDistance > b->minimumDistance;
            return a->caseIndex() < b->caseIndex();
        });
        // Starting at -1 makes the first kind open run 0, so first is set before it is compared.
        int run = -1;
        double first = 0;
        for (const KindMeasure* k : widest) {
            // The distance is taken from the run's first spacing. With a tolerance of about
            // 0.00195, spacings 1.0, 0.999 and 0.9975 give runs 0, 0 and 1: the last is 0.0015
            // from its neighbour but 0.0025 from the first. A spacing exactly the tolerance away
            // opens a new run.
            if (run < 0 || !(std::fabs(first - k->minimumDistance) < kMeasureTolerance)) {
                ++run;
                first = k->minimumDistance;
            }
            spacingRun[k] = run;
        }
    }
    // Returns a negative, zero or positive result for the order's own keys; zero leaves the
    // decision to the case index in the sort below.
    auto keys = [&](const KindMeasure& a, const KindMeasure& b) -> int {
        switch (order) {
        case Order::byArea:
            return compareKey(a.area, b.area);
        case Order::byEdgeCount:
            return compareKey(a.edges, b.edges);
        case Order::byEdgeCountAndAngle:
            if (int c = compareKey(a.edges, b.edges)) return c;
            return compareKey(a.angle, b.angle);
        case Order::byEdgeCountAndAngleDescending:
            if (int c = compareKey(a.edges, b.edges)) return c;
            return compareKey(b.angle, a.angle);
        case Order::byMinimumDistance:
            // The map is keyed by address, which works because the sort passes the pointed-to
            // measures themselves, not copies. Run 0 holds the widest spacings, so ascending runs
            // mean descending spacing.
            if (int c = compareKey(spacingRun.at(&a), spacingRun.at(&b))) return c;
            return compareKey(b.angle, a.angle);
        case Order::bySymmetry:
            return symmetryKeys(a, b);
        case Order::byEdgeCountAndSymmetry:
            if (int c = compareKey(a.edges, b.edges)) return c;
            return symmetryKeys(a, b);
        case Order::byPlacedCount:
            // The swapped arguments put the most placed kind first. Without usage every pair ties
            // and the result is plain case order.
            return usage ? compareKey(placedCount(*usage, b.kind), placedCount(*usage, a.kind)) : 0;
        }
        return 0;
    };
    // Entries with the same case index tie completely and keep their incoming order, because the
    // sort is stable.
    std::stable_sort(kinds.begin(), kinds.end(), [&](const KindMeasure* a, const KindMeasure* b) {
        if (int c = keys(*a, *b)) return c < 0;
        return a->caseIndex() < b->caseIndex();
    });
}

Kinds inCaseOrder(std::span<const KindMeasure> kinds) {
    Kinds v = pointers(kinds);
    std::stable_sort(v.begin(), v.end(), [](const KindMeasure* a, const KindMeasure* b) { return a->caseIndex() < b->caseIndex(); });
    return v;
}

// Keeps the incoming order, so a list that is sorted before filtering stays sorted.
Kinds where(const Kinds& kinds, const std::function<bool(const KindMeasure&)>& keep) {
    Kinds v;
    for (const KindMeasure* k : kinds)
        if (keep(*k)) v.push_back(k);
    return v;
}

// The list is taken by value, so sorting it leaves the caller's list as it was.
Section sortedSection(Kinds kinds, Order order, const Usage* usage = nullptr) {
    sortKinds(kinds, order, usage);
    return kindsOf(kinds);
}

// Fixed lists of case indices, each kept to the kinds given; the kinds in
// none of them are left in `rest`, in case order.
Sections fixedSections(std::span<const KindMeasure> kinds, std::initializer_list<std::initializer_list<int>> lists, Kinds& rest) {
    Sections sections;
    std::vector<int> listed;
    for (const auto& list : lists) {
        Section section;
        for (int index : list) {
            // A listed index that is not among the kinds is skipped, and one that occurs twice
            // among them is still shown once.
            const bool present = std::any_of(kinds.begin(), kinds.end(), [&](const KindMeasure& k) { return k.caseIndex() == index; });
            if (present) section.push_back(Shapes(index));
            listed.push_back(index);
        }
        // The section is added even when it is empty, which keeps the later sections under their
        // fixed titles.
        sections.push_back(std::move(section));
    }
    rest = where(inCaseOrder(kinds), [&](const KindMeasure& k) { return std::find(listed.begin(), listed.end(), k.caseIndex()) == listed.end(); });
    return sections;
}

enum class Use { placed, recent, unused };

// Placement wins over recency: a kind with a count of 2 that is also a recent tool is placed. It
// counts as recent only while its count is 0, so each kind has exactly one use.
Use useOf(const KindMeasure& k, const Usage& usage) {
    if (placedCount(usage, k.kind) > 0) return Use::placed;
    if (std::find(usage.recentTools.begin(), usage.recentTools.end(), k.kind) != usage.recentTools.end()) return Use::recent;
    return Use::unused;
}

// Walks the kinds by smallest angle; a kind joins the group while it is
// within the tolerance of the group's first angle, not of its neighbour.
struct AngleGroup {
    double angle;
    Kinds kinds;
};

std::vector<AngleGroup> angleGroups(std::span<const KindMeasure> kinds) {
    Kinds byAngle = pointers(kinds);
    std::stable_sort(byAngle.begin(), byAngle.end(), [](const KindMeasure* a, const KindMeasure* b) {
        if (a->angle != b->angle) return a->angle < b->angle;
        return a->caseIndex() < b->caseIndex();
    });
    std::vector<AngleGroup> groups;
    for (const KindMeasure* k : byAngle) {
        // The group's angle stays that of its first, smallest member. With a tolerance of about
        // 0.00195, angles 30, 30.0015 and 30.003 give the groups {30, 30.0015} and {30.003}.
        // Unlike the spacing runs, a difference of exactly the tolerance still joins.
        if (groups.empty() || !(std::fabs(k->angle - groups.back().angle) <= kMeasureTolerance)) groups.push_back({k->angle, {}});
        groups.back().kinds.push_back(k);
    }
    return groups;
}

// The distinct values of a key, ascending.
std::vector<int> distinctValues(std::span<const KindMeasure> kinds, const std::function<int(const KindMeasure&)>& key) {
    std::vector<int> values;
    for (const KindMeasure& k : kinds) values.push_back(key(k));
    std::sort(values.begin(), values.end());
    // std::unique drops only adjacent repeats, hence the sort before it.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::int64_t turnDenominator(double degrees) { return turnFraction(degrees).denominator; }

// One family per distinct turn denominator of the kinds' smallest angles, ascending. The other
// corners create no family; they only decide membership in familyItems.
std::vector<int> familyValues(std::span<const KindMeasure> kinds) {
    return distinctValues(kinds, [](const KindMeasure& k) { return int(turnDenominator(k.angle)); });
}

std::vector<int> mirrorCounts(std::span<const KindMeasure> kinds) {
    std::vector<int> v = distinctValues(kinds, [](const KindMeasure& k) { return k.axisCount; });
    // Kinds without a mirror axis are left to rotationOrders, so the two lists together cover each
    // kind once.
    std::erase_if(v, [](int m) { return m < 1; });
    std::reverse(v.begin(), v.end());
    return v;
}

// Only kinds without a mirror axis count here. The order is edges divided by variants, so 6 edges
// in 2 variants give 3; the highest order comes first.
std::vector<int> rotationOrders(std::span<const KindMeasure> kinds) {
    Kinds withoutMirror = where(pointers(kinds), [](const KindMeasure& k) { return k.axisCount < 1; });
    std::vector<int> v;
    for (const KindMeasure* k : withoutMirror) v.push_back(k->rotationOrder());
    std::sort(v.begin(), v.end(), std::greater<>());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

Section sorted(std::span<const KindMeasure> kinds, Order order, const Usage* usage) {
    return sortedSection(pointers(kinds), order, usage);
}


// Up to three sections: placed kinds by descending count, then recent and unused ones in case
// order. Empty sections are left out, so their number varies and usageSectionNames has to leave
// out the same ones.
Sections usageItems(std::span<const KindMeasure> kinds, const Usage& usage) {
    const Kinds all = inCaseOrder(kinds);
    Sections sections;
    const Kinds placed = where(all, [&](const KindMeasure& k) { return useOf(k, usage) == Use::placed; });
    if (!placed.empty()) sections.push_back(sortedSection(placed, Order::byPlacedCount, &usage));
    for (Use use : {Use::recent, Use::unused}) {
        const Kinds list = where(all, [&](const KindMeasure& k) { return useOf(k, usage) == use; });
        if (!list.empty()) sections.push_back(kindsOf(list));
    }
    return sections;
}

std::vector<std::string> usageSectionNames(std::span<const KindMeasure> kinds, const Usage& usage) {
    bool placed = false, recent = false, unused = false;
    for (const KindMeasure& k : kinds) {
        switch (useOf(k, usage)) {
        case Use::placed: placed = true; break;
        case Use::recent: recent = true; break;
        case Use::unused: unused = true; break;
        }
    }
    std::vector<std::string> names;
    if (placed) names.push_back("Used");
    if (recent) names.push_back("Recent");
    // With nothing placed or recent, this is the only section and holds all the kinds, hence the
    // different title.
    if (unused) names.push_back(placed || recent ? "Unused" : "All Tiles");
    return names;
}

Sections tavrikItems(std::span<const KindMeasure> kinds) {
    Kinds rest;
    // Each list's order is the display order, not case order: the second puts 107 before 33. Kinds
    // in none of the lists form the last section.
    Sections sections = fixedSections(kinds, {{0, 1, 2, 3, 4}, {5, 6, 7, 19, 107, 33, 17, 18, 42, 104}, {9, 43, 8}}, rest);
    sections.push_back(kindsOf(rest));
    return sections;
}

Sections regularItems(std::span<const KindMeasure> kinds) {
    const Kinds all = pointers(kinds);
    Sections sections;
    // Kinds with a single variant go here whatever their edge count, and are kept out of the
    // sections by edge count below.
    sections.push_back(sortedSection(where(all, [](const KindMeasure& k) { return k.variantCount == 1; }), Order::byEdgeCount));
    Kinds rest = where(all, [](const KindMeasure& k) { return k.variantCount != 1; });
    // Sorting once before the split is enough, since the filters below preserve order.
    sortKinds(rest, Order::byEdgeCountAndAngle, nullptr);
    // These follow the titles from the second to the seventh in kRegularSectionNames; any other
    // edge count falls into the last section.
    static constexpr int kEdgeSections[] = {4, 6, 8, 10, 12, 16};
    for (int edges : kEdgeSections) sections.push_back(kindsOf(where(rest, [&](const KindMeasure& k) { return k.edges == edges; })));
    sections.push_back(kindsOf(where(rest, [](const KindMeasure& k) {
        return std::find(std::begin(kEdgeSections), std::end(kEdgeSections), k.edges) == std::end(kEdgeSections);
    })));
    return sections;
}

Sections penroseItems(std::span<const KindMeasure> kinds) {
    Kinds rest;
    Sections sections = fixedSections(kinds, {{4, 8, 1, 9, 43}}, rest);
    // Kinds outside the fixed list run from the smallest area to the largest.
    sections.push_back(sortedSection(rest, Order::byArea));
    return sections;
}

Sections angleItems(std::span<const KindMeasure> kinds) {
    Sections sections;
    // The groups are temporary, so their lists can be moved out. Angles within a group may differ
    // slightly, but its kinds are ordered by edge count and then case index, not by angle.
    for (AngleGroup& group : angleGroups(kinds)) sections.push_back(sortedSection(std::move(group.kinds), Order::byEdgeCount));
    return sections;
}

// Uses the same grouping as angleItems, so names, angles and sections correspond one to one. Each
// title shows the group's first angle, not an average.
AngleSectionNames angleSectionNames(std::span<const KindMeasure> kinds) {
    AngleSectionNames result;
    for (const AngleGroup& group : angleGroups(kinds)) {
        result.angles.push_back(group.angle);
        result.names.push_back(angleNumberText(group.angle) + "\u00B0   \t" + fractionText(turnFraction(group.angle)));
    }
    return result;
}

// The edge counts are taken from the kinds themselves, so no section is empty and edgeSectionNames
// yields a matching title for each.
Sections edgeItems(std::span<const KindMeasure> kinds) {
    Sections sections;
    for (int n : distinctValues(kinds, [](const KindMeasure& k) { return k.edges; }))
        sections.push_back(sortedSection(where(pointers(kinds), [&](const KindMeasure& k) { return k.edges == n; }), Order::bySymmetry));
    return sections;
}

std::vector<std::string> edgeSectionNames(std::span<const KindMeasure> kinds) {
    std::vector<std::string> names;
    for (int n : distinctValues(kinds, [](const KindMeasure& k) { return k.edges; }))
        names.push_back("Polygons with " + std::to_string(n) + " Edges");
    return names;
}

// One section per number of reflex corners, ascending, so convex kinds come first if there are
// any. Within a section the widest spacing leads.
Sections convexItems(std::span<const KindMeasure> kinds) {
    Sections sections;
    for (int c : distinctValues(kinds, [](const KindMeasure& k) { return k.concave; }))
        sections.push_back(sortedSection(where(pointers(kinds), [&](const KindMeasure& k) { return k.concave == c; }), Order::byMinimumDistance));
    return sections;
}

std::vector<std::string> convexSectionNames(std::span<const KindMeasure> kinds) {
    std::vector<std::string> names;
    for (int c : distinctValues(kinds, [](const KindMeasure& k) { return k.concave; }))
        names.push_back(c == 0 ? std::string("Convex") : "Concave " + std::to_string(c));
    return names;
}

Sections familyItems(std::span<const KindMeasure> kinds) {
    Sections sections;
    const Kinds all = inCaseOrder(kinds);
    // The turn denominators of every corner, once per run rather than once per family.
    std::vector<std::vector<std::int64_t>> denominators(all.size());
    // Entry i belongs to all[i]; the loop over the families relies on the two staying parallel.
    for (size_t i = 0; i < all.size(); ++i)
        for (double a : all[i]->angles) denominators[i].push_back(turnDenominator(a));
    // A kind belongs to a family when the turn denominator of at least one corner divides the
    // family's value. Family 10 takes a corner with denominator 5, since 10 % 5 is 0, but not one
    // with 3, where 1 remains. The same kind can therefore appear in several families. The
    // denominators must not be zero, as they are used as divisors.
    for (int v : familyValues(kinds)) {
        Kinds members;
        for (size_t i = 0; i < all.size(); ++i)
            if (std::any_of(denominators[i].begin(), denominators[i].end(), [&](std::int64_t n) { return v % n == 0; }))
                members.push_back(all[i]);
        sections.push_back(sortedSection(members, Order::byEdgeCountAndSymmetry));
    }
    return sections;
}

std::vector<std::string> familySectionNames(std::span<const KindMeasure> kinds) {
    std::vector<std::string> names;
    // The title is rebuilt from the value: for 5 it is the turn fraction of 360 / 5 = 72 degrees.
    for (int v : familyValues(kinds)) names.push_back("Family " + fractionText(turnFraction(360.0 / v)));
    return names;
}

// Mirror-symmetric kinds come first, by falling number of axes, then the rest by falling rotation
// order. Both loops must run in the same sequence as those in symmetrySectionNames.
Sections symmetryItems(std::span<const KindMeasure> kinds) {
    Sections sections;
    const Kinds all = pointers(kinds);
    for (int m : mirrorCounts(kinds))
        sections.push_back(sortedSection(where(all, [&](const KindMeasure& k) { return k.axisCount == m; }), Order::byEdgeCountAndAngleDescending));
    for (int m : rotationOrders(kinds))
        sections.push_back(sortedSection(where(all, [&](const KindMeasure& k) { return k.axisCount < 1 && k.rotationOrder() == m; }),
                                         Order::byEdgeCountAndAngleDescending));
    return sections;
}

std::vector<std::string> symmetrySectionNames(std::span<const KindMeasure> kinds) {
    std::vector<std::string> names;
    for (int m : mirrorCounts(kinds))
        names.push_back("Polygons with " + std::to_string(m) + " Symmetry " + (m == 1 ? "Axis" : "Axes"));
    for (int m : rotationOrders(kinds)) names.push_back("Polygons with " + std::to_string(m) + "-fold Symmetry");
    return names;
}

void PaletteCategories::updateItems(std::span<const KindMeasure> kinds, const Usage* usage) {
    items.clear();
    // Without usage an empty entry still takes the first place, so the later categories keep the
    // positions given by the Category enumerators. The calls below have to follow that
    // enumeration.
    items.push_back(usage ? usageItems(kinds, *usage) : Sections{});
    items.push_back(tavrikItems(kinds));
    items.push_back(regularItems(kinds));
    items.push_back(penroseItems(kinds));
    // The angle category before those that read the reflex corners.
    items.push_back(angleItems(kinds));
    items.push_back(edgeItems(kinds));
    items.push_back(convexItems(kinds));
    items.push_back(familyItems(kinds));
    items.push_back(symmetryItems(kinds));
}

void PaletteCategories::updateSectionNames(std::span<const KindMeasure> kinds, const Usage* usage) {
    // Returning before any assignment keeps titles and angles from the same earlier run together.
    if (!usage) return;
    AngleSectionNames angles = angleSectionNames(kinds);
    sectionNames = {
        usageSectionNames(kinds, *usage),
        {kTavrikSectionNames.begin(), kTavrikSectionNames.end()},
        {kRegularSectionNames.begin(), kRegularSectionNames.end()},
        {kPenroseSectionNames.begin(), kPenroseSectionNames.end()},
        std::move(angles.names),
        edgeSectionNames(kinds),
        convexSectionNames(kinds),
        familySectionNames(kinds),
        symmetrySectionNames(kinds),
    };
    // Only the names were moved out of the local result above; its angles are still intact here.
    sectionAngles = std::move(angles.angles);
}

}  // namespace tavrik
