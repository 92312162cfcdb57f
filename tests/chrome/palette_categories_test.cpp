/*
 * Checks how kinds of tiles are sorted into the sections of the palette's categories and how those
 * sections are titled. Most tests call the functions that build sections and titles directly, with
 * either the measures of the whole catalogue or a few made-up kinds whose angles, edges and
 * spacings sit right at a tolerance. The sections and the titles are computed by separate
 * functions and are joined only by position, so many tests compare their sizes or walk both
 * together. Usage comes in from outside as placed counts and a recent list, and a null usage
 * stands for having no canvas.
 */
#include "chrome/palette_categories.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chrome/angle_fraction.h"
#include "tiling/shapes.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;

// Built on the first call and then shared by the tests, which only read it.
const std::vector<KindMeasure>& catalogue() {
    static const std::vector<KindMeasure> kinds = kindMeasures(catalogueMeasureRows());
    return kinds;
}

// Uses the kind's case index as the position, which holds because the catalogue is in case order;
// the first test checks just that. Not for made-up kinds, whose measures are not in here.
const KindMeasure& measureOf(Shapes kind) { return catalogue()[size_t(int(kind))]; }

// A made-up kind: only the measures a test names matter.
KindMeasure fake(int caseIndex, double angle, int edges = 4, int variantCount = 4, int axisCount = 0, double spacing = 1) {
    KindMeasure m;
    m.kind = Shapes(caseIndex);
    m.edges = edges;
    m.variantCount = variantCount;
    m.angle = angle;
    // Holds the one angle whatever variantCount says, so these kinds suit functions that go by the
    // smallest angle, not ones that walk all corners.
    m.angles = {angle};
    m.minimumDistance = spacing;
    m.axisCount = axisCount;
    return m;
}

// Works on its own copy, so the section under test keeps its order. Sorting by enum value is
// sorting by case index.
Section caseOrder(std::vector<Shapes> kinds) {
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

// Gives the first section that holds the kind, or sections.size() if none does. That value is not
// a valid index, so check it before using it as one.
size_t sectionOf(const Sections& sections, Shapes kind) {
    for (size_t s = 0; s < sections.size(); ++s)
        if (std::find(sections[s].begin(), sections[s].end(), kind) != sections[s].end()) return s;
    return sections.size();
}

// The counts have 334 entries for 333 kinds: place() puts a kind at its case index plus one, so
// the decagon, index 0, is entry 1 and entry 0 belongs to no kind. A negative number in place()
// takes tiles away.
struct CanvasCounts {
    std::vector<int> counts = std::vector<int>(334, 0);
    std::vector<Shapes> recent;
    Usage usage() const { return {counts, recent}; }
    void place(Shapes kind, int n) { counts[size_t(int(kind)) + 1] += n; }
};

TEST(PaletteCategories, CatalogueMeasuresCoverEveryKindInCaseOrder) {
    ASSERT_EQ(catalogue().size(), 333u);
    for (size_t i = 0; i < catalogue().size(); ++i) {
        EXPECT_EQ(catalogue()[i].caseIndex(), int(i));
        // One angle is stored for each variant, so code that walks the variants can index the
        // angles.
        EXPECT_EQ(catalogue()[i].angles.size(), size_t(catalogue()[i].variantCount));
        // Edge counts, mirror axes and rotation orders stay within 3 to 42 and 0 to 42,
        // the ranges the edge and symmetry sections walk.
        EXPECT_GE(catalogue()[i].edges, 3);
        EXPECT_LE(catalogue()[i].edges, 42);
        EXPECT_LE(catalogue()[i].axisCount, 42);
        EXPECT_GE(catalogue()[i].rotationOrder(), 1);
    }
}

TEST(PaletteCategories, EveryCategoryButFamiliesSplitsTheCatalogueIntoDisjointSections) {
    CanvasCounts canvas;
    // One placed kind and one recent kind, so that the used category is split too and does not
    // fall back to a single section.
    canvas.place(Shapes::hexagon, 3);
    canvas.recent = {Shapes::square};
    const Usage usage = canvas.usage();
    PaletteCategories palette;
    palette.updateItems(catalogue(), &usage);
    palette.updateSectionNames(catalogue(), &usage);
    ASSERT_EQ(palette.items.size(), size_t(kCategoryCount));
    ASSERT_EQ(palette.sectionNames.size(), size_t(kCategoryCount));
    for (int c = 0; c < kCategoryCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(palette.items[size_t(c)].size(), palette.sectionNames[size_t(c)].size());
        std::vector<Shapes> seen;
        for (const Section& section : palette.items[size_t(c)]) seen.insert(seen.end(), section.begin(), section.end());
        // Families overlap, since a kind belongs to each family its corners fit, so the check
        // below would find duplicates there.
        if (Category(c) == Category::families) continue;
        // All sections joined and sorted must equal the full list. This one comparison finds a
        // kind that is absent as well as one listed twice.
        EXPECT_EQ(caseOrder(seen), shapes::all());
    }
    // One angle for each angle section, in the same order; the headers rely on that.
    EXPECT_EQ(palette.sectionAngles.size(), palette.items[size_t(Category::angle)].size());
}

TEST(PaletteCategories, UsageFollowsTheCanvasCountsAndTheRecentList) {
    CanvasCounts canvas;
    {
        SCOPED_TRACE("an empty document");
        const Sections sections = usageItems(catalogue(), canvas.usage());
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0], shapes::all());
        // With nothing placed and nothing recent there is nothing to set apart, so the single
        // section is not called "Unused".
        EXPECT_THAT(usageSectionNames(catalogue(), canvas.usage()), ElementsAre("All Tiles"));
    }
    // Two of the octagon, one of the bow tie: the higher count first, not the case order.
    canvas.place(Shapes::octagon, 2);
    canvas.place(Shapes::bowtie, 1);
    {
        SCOPED_TRACE("two kinds placed");
        const Sections sections = usageItems(catalogue(), canvas.usage());
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_THAT(sections[0], ElementsAre(Shapes::octagon, Shapes::bowtie));
        // 333 kinds less the two placed ones.
        EXPECT_EQ(sections[1].size(), 331u);
        EXPECT_TRUE(std::is_sorted(sections[1].begin(), sections[1].end()));
        EXPECT_THAT(usageSectionNames(catalogue(), canvas.usage()), ElementsAre("Used", "Unused"));
    }
    // The octagons removed; the octagon and a kind placed only elsewhere are recent,
    // listed in case order, not in the order they were placed.
    canvas.place(Shapes::octagon, -2);
    // The bow tie is both on the canvas and in the recent list. Being placed wins, so it appears
    // under "Used" only.
    canvas.recent = {Shapes::octagon, Shapes::bowtie, Shapes::pentagon};
    {
        SCOPED_TRACE("one kind removed again");
        const Sections sections = usageItems(catalogue(), canvas.usage());
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_THAT(sections[0], ElementsAre(Shapes::bowtie));
        EXPECT_THAT(sections[1], ElementsAre(Shapes::pentagon, Shapes::octagon));
        // 333 less one used and two recent kinds.
        EXPECT_EQ(sections[2].size(), 330u);
        EXPECT_THAT(usageSectionNames(catalogue(), canvas.usage()), ElementsAre("Used", "Recent", "Unused"));
    }
    // Recent only: the rest is "Unused", not "All Tiles".
    canvas.place(Shapes::bowtie, -1);
    EXPECT_THAT(usageSectionNames(catalogue(), canvas.usage()), ElementsAre("Recent", "Unused"));
}

TEST(PaletteCategories, ShortCountsReadAsNothingPlaced) {
    // The list ends after two entries, far short of the catalogue. Kinds beyond its end have to
    // read as zero rather than be looked up past the end.
    const std::vector<int> counts = {0, 5};  // only the decagon's entry
    const Sections sections = usageItems(catalogue(), {counts, {}});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_THAT(sections[0], ElementsAre(Shapes::decagon));
}

TEST(PaletteCategories, WithoutACanvasUsageIsEmptyAndTitlesStay) {
    PaletteCategories palette;
    // A null usage empties only the used category; the others depend on the measures alone and are
    // filled as usual.
    palette.updateItems(catalogue(), nullptr);
    palette.updateSectionNames(catalogue(), nullptr);
    EXPECT_TRUE(palette.items[size_t(Category::used)].empty());
    EXPECT_FALSE(palette.items[size_t(Category::tavrik)].empty());
    // Without usage the titles are not touched at all, so on a new palette they are still empty.
    EXPECT_TRUE(palette.sectionNames.empty());
    EXPECT_TRUE(palette.sectionAngles.empty());

    CanvasCounts canvas;
    const Usage usage = canvas.usage();
    palette.updateSectionNames(catalogue(), &usage);
    const auto names = palette.sectionNames;
    const auto angles = palette.sectionAngles;
    // One made-up kind would give quite different titles if they were computed, so equality with
    // the saved ones shows that the call left them alone.
    palette.updateSectionNames(std::vector<KindMeasure>{fake(0, 10)}, nullptr);
    EXPECT_EQ(palette.sectionNames, names);
    EXPECT_EQ(palette.sectionAngles, angles);
}

TEST(PaletteCategories, FixedListsAndTheirOthers) {
    const Sections tavrik = tavrikItems(catalogue());
    ASSERT_EQ(tavrik.size(), 4u);
    // The first three sections keep the order in which they are written down, which is neither
    // case order nor any measure.
    EXPECT_THAT(tavrik[0], ElementsAre(Shapes::decagon, Shapes::pentagon, Shapes::hexagon, Shapes::bowtie, Shapes::rhombus));
    EXPECT_THAT(tavrik[1], ElementsAre(Shapes::navette, Shapes::barrel, Shapes::butterfly, Shapes::handle, Shapes::baluster,
                                       Shapes::bench, Shapes::cross, Shapes::bridge, Shapes::calot, Shapes::lantern));
    EXPECT_THAT(tavrik[2], ElementsAre(Shapes::star, Shapes::boat, Shapes::diamond));
    // 333 less the 5, 10 and 3 kinds of the fixed sections. The rest follows in case order.
    ASSERT_EQ(tavrik[3].size(), 315u);
    EXPECT_THAT(std::vector<Shapes>(tavrik[3].begin(), tavrik[3].begin() + 3), ElementsAre(Shapes::triangle, Shapes::square, Shapes::honeycomb));
    EXPECT_TRUE(std::is_sorted(tavrik[3].begin(), tavrik[3].end()));

    const Sections penrose = penroseItems(catalogue());
    ASSERT_EQ(penrose.size(), 2u);
    EXPECT_THAT(penrose[0], ElementsAre(Shapes::rhombus, Shapes::diamond, Shapes::pentagon, Shapes::star, Shapes::boat));
    // 333 less the five listed kinds, this time sorted by area and not by case.
    ASSERT_EQ(penrose[1].size(), 328u);
    EXPECT_TRUE(std::is_sorted(penrose[1].begin(), penrose[1].end(),
                               [](Shapes a, Shapes b) { return measureOf(a).area < measureOf(b).area; }));
}

TEST(PaletteCategories, RegularPolygonsByEdgesAndRhombiFromTheMostAcute) {
    const Sections sections = regularItems(catalogue());
    // Sections and titles are matched by position, so a new section needs a title at the same
    // place.
    ASSERT_EQ(sections.size(), kRegularSectionNames.size());
    const Section& regular = sections[0];
    ASSERT_FALSE(regular.empty());
    EXPECT_EQ(regular.front(), Shapes::triangle);
    EXPECT_TRUE(std::is_sorted(regular.begin(), regular.end(), [](Shapes a, Shapes b) { return measureOf(a).edges < measureOf(b).edges; }));
    EXPECT_NE(std::find(regular.begin(), regular.end(), Shapes::square), regular.end());
    // Edge counts of sections 1 to 6, so section s goes with entry s - 1: section 3 holds kinds
    // with 8 edges.
    const int edgesOf[] = {4, 6, 8, 10, 12, 16};
    for (size_t s = 1; s <= 6; ++s)
        for (Shapes kind : sections[s]) {
            EXPECT_EQ(measureOf(kind).edges, edgesOf[s - 1]) << shapes::caseName(kind);
            // A kind with a single variant, such as the square, goes to section 0 and must not
            // turn up again under its edge count.
            EXPECT_NE(measureOf(kind).variantCount, 1);
        }
    const Section& rhombi = sections[1];
    ASSERT_GE(rhombi.size(), 2u);
    EXPECT_TRUE(std::is_sorted(rhombi.begin(), rhombi.end(), [](Shapes a, Shapes b) { return measureOf(a).angle < measureOf(b).angle; }));
    // The last section takes what is left: no kind in it has one of the six edge counts above.
    for (Shapes kind : sections[7]) EXPECT_EQ(std::count(std::begin(edgesOf), std::end(edgesOf), measureOf(kind).edges), 0);
}

TEST(PaletteCategories, AngleGroupsCompareWithTheGroupsFirstAngle) {
    // With tolerance t the angles are 30, 30 + 0.75t and 30 + 1.5t, given out of order. The second
    // joins the group of 30. The third is only 0.75t from the second but 1.5t from the group's
    // first angle, so it starts a group of its own.
    const double a = 30;
    const std::vector<KindMeasure> kinds = {
        fake(7, a + 1.5 * kMeasureTolerance, 5),
        fake(5, a + 0.75 * kMeasureTolerance, 3),
        fake(6, a, 4),
        fake(9, 45, 4),
        fake(8, 45 + kMeasureTolerance, 3),  // exactly the tolerance still joins
    };
    const Sections sections = angleItems(kinds);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_THAT(sections[0], ElementsAre(Shapes(5), Shapes(6)));  // by edge count
    EXPECT_THAT(sections[1], ElementsAre(Shapes(7)));
    // Shape 8 has the larger angle but fewer edges, so it comes first: inside a group the edge
    // count decides.
    EXPECT_THAT(sections[2], ElementsAre(Shapes(8), Shapes(9)));
    const AngleSectionNames names = angleSectionNames(kinds);
    // The angle kept for a section is its first and smallest, so the last group has 45 and not 45
    // plus the tolerance.
    EXPECT_THAT(names.angles, ElementsAre(a, a + 1.5 * kMeasureTolerance, 45));
    // The first two titles both round to 30°, but the fraction is taken from the unrounded angle:
    // 30 of 360 is 1/12, and 9241/110880 is 1/12 plus 1/110880.
    EXPECT_THAT(names.names, ElementsAre("30°   \t¹⁄₁₂", "30°   \t⁹²⁴¹⁄₁₁₀₈₈₀", "45°   \t¹⁄₈"));
}

TEST(PaletteCategories, AngleTitlesHaveAtMostTwoDecimalsWhateverTheLocale) {
    struct Row {
        double degrees;
        const char* text;
    };
    // Rounded to two decimals with trailing zeros dropped: 360/7 is 51.428…, so "51.43", while
    // 0.001 becomes "0" and 179.999 becomes "180". The large number must come out without exponent
    // or digit grouping.
    const Row rows[] = {{36, "36"}, {22.5, "22.5"}, {360.0 / 7, "51.43"}, {0.001, "0"}, {1234567.891, "1234567.89"}, {179.999, "180"}};
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because the string setlocale returns may be overwritten by the next call.
    const std::string saved = previous ? previous : "C";
    for (const char* locale : {"C", "de_DE.utf8"}) {
        // setlocale returns null for a locale the system does not have; that one is passed over.
        // The German locale writes a decimal comma, which would show in "22.5".
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const Row& row : rows) EXPECT_EQ(angleNumberText(row.degrees), row.text) << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs and do not leave the test early.
    std::setlocale(LC_ALL, saved.c_str());

    const std::vector<KindMeasure> kinds = {fake(0, 36), fake(1, 22.5), fake(2, 360.0 / 7)};
    // Titles come by ascending angle, not in input order. As parts of 360, 22.5 is 1/16, 36 is
    // 1/10 and 360/7 is 1/7.
    EXPECT_THAT(angleSectionNames(kinds).names, ElementsAre("22.5°   \t¹⁄₁₆", "36°   \t¹⁄₁₀", "51.43°   \t¹⁄₇"));
}

TEST(PaletteCategories, CatalogueAngleSectionsAscendAndHoldTheirGroup) {
    const Sections sections = angleItems(catalogue());
    const AngleSectionNames names = angleSectionNames(catalogue());
    ASSERT_EQ(sections.size(), names.angles.size());
    EXPECT_TRUE(std::is_sorted(names.angles.begin(), names.angles.end()));
    for (size_t s = 0; s < sections.size(); ++s) {
        // Measured from the section's first angle and not from the neighbouring kind, so a row of
        // close angles cannot stretch a section beyond the tolerance.
        for (Shapes kind : sections[s]) EXPECT_LE(std::fabs(measureOf(kind).angle - names.angles[s]), kMeasureTolerance);
        EXPECT_TRUE(std::is_sorted(sections[s].begin(), sections[s].end(),
                                   [](Shapes x, Shapes y) { return measureOf(x).edges < measureOf(y).edges; }));
    }
}

TEST(PaletteCategories, TitlesOfEdgesConvexityAndSymmetry) {
    // A hexagon turning in thirds without a mirror, a square, a kite with one
    // mirror, and a triangle.
    std::vector<KindMeasure> kinds = {fake(20, 60, 6, 2, 0), fake(21, 90, 4, 1, 4), fake(22, 70, 4, 2, 1), fake(23, 60, 3, 1, 3)};
    // The number in a concave title comes from this field; the other three kinds keep its default
    // and count as convex.
    kinds[0].concave = 2;
    // Only edge counts that occur get a section, so there is none for 5.
    EXPECT_THAT(edgeSectionNames(kinds), ElementsAre("Polygons with 3 Edges", "Polygons with 4 Edges", "Polygons with 6 Edges"));
    EXPECT_THAT(edgeItems(kinds), ElementsAre(ElementsAre(Shapes(23)), ElementsAre(Shapes(21), Shapes(22)), ElementsAre(Shapes(20))));
    EXPECT_THAT(convexSectionNames(kinds), ElementsAre("Convex", "Concave 2"));
    // Mirror symmetry comes first, from most axes to fewest, with the singular for one axis. The
    // hexagon has no mirror, so it is titled by its turns and comes last, though its order of 3 is
    // higher than the single axis before it.
    EXPECT_THAT(symmetrySectionNames(kinds), ElementsAre("Polygons with 4 Symmetry Axes", "Polygons with 3 Symmetry Axes",
                                                         "Polygons with 1 Symmetry Axis", "Polygons with 3-fold Symmetry"));
    EXPECT_THAT(symmetryItems(kinds), ElementsAre(ElementsAre(Shapes(21)), ElementsAre(Shapes(23)), ElementsAre(Shapes(22)), ElementsAre(Shapes(20))));
}

TEST(PaletteCategories, CatalogueSymmetryAndConvexity) {
    const Sections convex = convexItems(catalogue());
    const std::vector<std::string> convexNames = convexSectionNames(catalogue());
    ASSERT_EQ(convex.size(), convexNames.size());
    EXPECT_EQ(convexNames[0], "Convex");
    const size_t bowtie = sectionOf(convex, Shapes::bowtie);
    // Guards the index on the next line, since a kind not found gives the size of the list.
    ASSERT_LT(bowtie, convex.size());
    EXPECT_EQ(convexNames[bowtie], "Concave 2");

    const std::vector<std::string> symmetryNames = symmetrySectionNames(catalogue());
    const Sections symmetry = symmetryItems(catalogue());
    ASSERT_EQ(symmetry.size(), symmetryNames.size());
    for (size_t s = 0; s < symmetry.size(); ++s) {
        for (Shapes kind : symmetry[s]) {
            const KindMeasure& m = measureOf(kind);
            // Rebuilds the title from the measures of each kind. The rotation order counts only
            // without mirror axes; a kind with both is listed by its axes.
            const std::string expected = m.axisCount > 0
                ? "Polygons with " + std::to_string(m.axisCount) + (m.axisCount == 1 ? " Symmetry Axis" : " Symmetry Axes")
                : "Polygons with " + std::to_string(m.rotationOrder()) + "-fold Symmetry";
            EXPECT_EQ(symmetryNames[s], expected) << shapes::caseName(kind);
        }
    }
    EXPECT_EQ(symmetryNames[sectionOf(symmetry, Shapes::decagon)], "Polygons with 10 Symmetry Axes");
}

// The spacing order as written: spacings within the tolerance count as equal
// and the larger smallest angle goes first; otherwise the wider spacing.
bool spacingBefore(const KindMeasure& a, const KindMeasure& b) {
    // The comparison is strict here: spacings exactly the tolerance apart are different. Being
    // near is not transitive, so this rule suits a check of pairs but is no valid ordering for
    // std::sort.
    if (std::fabs(a.minimumDistance - b.minimumDistance) < kMeasureTolerance) return a.angle > b.angle;
    return a.minimumDistance > b.minimumDistance;
}

TEST(PaletteCategories, SpacingOrderTreatsNearSpacingsAsEqual) {
    const std::vector<KindMeasure> kinds = {fake(1, 30, 4, 4, 0, 0.5), fake(2, 20, 4, 4, 0, 1), fake(3, 60, 4, 4, 0, 1 - kMeasureTolerance / 2),
                                            fake(4, 60, 4, 4, 0, 1)};
    // Shapes 2, 3 and 4 have spacings within the tolerance and so count as equal. 3 and 4 lead
    // with 60° and tie, which the case index settles; 2 follows with 20°, and 1 is last with half
    // the spacing.
    EXPECT_THAT(sorted(kinds, Order::byMinimumDistance), ElementsAre(Shapes(3), Shapes(4), Shapes(2), Shapes(1)));
    // A chain of spacings each within the tolerance of the next: runs start at
    // the widest, so the narrowest, 1.5 tolerances away, sorts on its own.
    const double t = kMeasureTolerance;
    const std::vector<KindMeasure> chain = {fake(1, 80, 4, 4, 0, 1), fake(2, 70, 4, 4, 0, 1 + 0.75 * t), fake(3, 90, 4, 4, 0, 1 + 1.5 * t)};
    // The run starts at shape 3 and takes in shape 2, 0.75t away, but not shape 1, 1.5t away.
    // Comparing 1 and 2 as a pair would put 1 first, as its 80° is larger than 70°; the runs
    // decide instead.
    EXPECT_THAT(sorted(chain, Order::byMinimumDistance), ElementsAre(Shapes(3), Shapes(2), Shapes(1)));
    // In the catalogue no later kind of a convexity section comes before an earlier one.
    for (const Section& section : convexItems(catalogue()))
        for (size_t i = 0; i < section.size(); ++i)
            for (size_t j = i + 1; j < section.size(); ++j)
                EXPECT_FALSE(spacingBefore(measureOf(section[j]), measureOf(section[i])))
                    << shapes::caseName(section[j]) << " before " << shapes::caseName(section[i]);
}

TEST(PaletteCategories, EveryOrderEndsInTheCaseIndex) {
    // These kinds differ in nothing but their case index and are given out of order, so each
    // ordering reaches its last tie-break.
    std::vector<KindMeasure> kinds = {fake(9, 30), fake(3, 30), fake(6, 30)};
    CanvasCounts canvas;
    const Usage usage = canvas.usage();
    // The usage is passed for the sake of byPlacedCount; with all counts at zero that order is a
    // tie as well.
    for (Order order : {Order::byArea, Order::byEdgeCount, Order::byEdgeCountAndAngle, Order::byEdgeCountAndAngleDescending,
                        Order::byMinimumDistance, Order::bySymmetry, Order::byEdgeCountAndSymmetry, Order::byPlacedCount})
        EXPECT_THAT(sorted(kinds, order, &usage), ElementsAre(Shapes(3), Shapes(6), Shapes(9))) << int(order);
}

TEST(PaletteCategories, FamiliesHoldEveryKindWithACornerOfTheirTurn) {
    const Sections sections = familyItems(catalogue());
    const std::vector<std::string> names = familySectionNames(catalogue());
    // One family per turn that some corner of the catalogue is a multiple of, smallest denominator first.
    EXPECT_THAT(names, ElementsAre("Family ¹⁄₃", "Family ¹⁄₄", "Family ¹⁄₅", "Family ¹⁄₆", "Family ¹⁄₇", "Family ¹⁄₈",
                                   "Family ¹⁄₉", "Family ¹⁄₁₀", "Family ¹⁄₁₁", "Family ¹⁄₁₂", "Family ¹⁄₁₄", "Family ¹⁄₁₅",
                                   "Family ¹⁄₁₆", "Family ¹⁄₁₈", "Family ¹⁄₂₀", "Family ¹⁄₂₁", "Family ¹⁄₂₂", "Family ¹⁄₂₄",
                                   "Family ¹⁄₂₈", "Family ¹⁄₃₀", "Family ¹⁄₃₂", "Family ¹⁄₃₆", "Family ¹⁄₄₂"));
    ASSERT_EQ(sections.size(), names.size());
    // Finds a section through its title, as the two lists run in parallel, and gives null for an
    // unknown title.
    auto family = [&](const char* title) -> const Section* {
        const auto it = std::find(names.begin(), names.end(), title);
        return it == names.end() ? nullptr : &sections[size_t(it - names.begin())];
    };
    // A null section counts as not containing the kind, so an EXPECT_TRUE on a wrong title fails
    // instead of crashing.
    auto contains = [](const Section* s, Shapes kind) { return s && std::find(s->begin(), s->end(), kind) != s->end(); };
    // The decagon's 144° corners are 2⁄5 of a turn, the pentagon's 108° 3⁄10.
    EXPECT_TRUE(contains(family("Family ¹⁄₅"), Shapes::decagon));
    // A kind belongs to more than one family: 2/5 is also 4/10, so the decagon is here as well.
    EXPECT_TRUE(contains(family("Family ¹⁄₁₀"), Shapes::decagon));
    EXPECT_TRUE(contains(family("Family ¹⁄₁₀"), Shapes::pentagon));
    // 3/10 lies between 1/5 and 2/5 and is a multiple of neither, so the pentagon stays out.
    EXPECT_FALSE(contains(family("Family ¹⁄₅"), Shapes::pentagon));
    EXPECT_TRUE(contains(family("Family ¹⁄₅"), Shapes::rhombus));
    EXPECT_TRUE(contains(family("Family ¹⁄₂₀"), Shapes::pentagon));
    // 3/10 is 9/30, just as it is 6/20 for the family above: each finer family whose denominator
    // is a multiple of 10 takes the pentagon in.
    EXPECT_TRUE(contains(family("Family ¹⁄₃₀"), Shapes::pentagon));
    // A family exists only because some corner fits it, so none may be empty.
    for (const Section& s : sections) EXPECT_FALSE(s.empty());
}

}  // namespace
}  // namespace tavrik
