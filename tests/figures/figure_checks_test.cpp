// The catalogue invariants must catch broken figures, not only pass good ones.

#include "support/figure_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tavrik {
namespace {

using testing_support::Check;

// Makes the figure that the tests below break on purpose. Four equal weights give a unit square,
// and both lists are filled by the generic construction at each pattern's own angle, with 0 as the
// second angle. It has to pass all checks untouched, or a failure could not be put down to the
// breakage.
std::unique_ptr<Figure> square() {
    auto f = std::make_unique<Figure>(Shapes(0), "Square");
    // The weights come first because both updates read the vertices they produce.
    f->setDividends({1, 1, 1, 1});
    f->pattern->update(f->vertices, *f, f->pattern->angle, 0);
    f->starPattern->update(f->vertices, *f, f->starPattern->angle, 0);
    return f;
}

// Several findings of the same check collapse into one entry, so callers ask which checks failed
// and not how often.
std::set<Check> failures(const Figure& f) {
    std::set<Check> out;
    for (const auto& finding : testing_support::checkFigure(f)) out.insert(finding.check);
    return out;
}

TEST(FigureChecks, AGoodFigurePasses) { EXPECT_TRUE(failures(*square()).empty()); }

TEST(FigureChecks, EachBreakageIsCaught) {
    struct Case {
        const char* what;
        std::function<void(Figure&)> breakIt;
        Check expected;
    };
    // Each row changes one thing in a good square. Swapping V[1] and V[3], for example, keeps the
    // same four corners but walks them clockwise, and line(1, 0.25) lies on the right edge but not
    // at its midpoint (1, 0.5).
    const Case cases[] = {
        {"a weight of zero", [](Figure& f) { f.dividends[2] = 0; }, Check::vertexCount},
        {"a long edge", [](Figure& f) { f.vertices[2] = {1, 1.5}; }, Check::unitEdges},
        {"edge 0 moved", [](Figure& f) { f.vertices[1] = {1, 1e-12}; }, Check::firstEdge},
        {"clockwise", [](Figure& f) { std::swap(f.vertices[1], f.vertices[3]); }, Check::counterClockwise},
        {"crossed outline", [](Figure& f) { std::swap(f.vertices[2], f.vertices[3]); }, Check::simple},
        {"weights that do not fit the corners", [](Figure& f) { f.dividends = {2, 1, 2, 1}; }, Check::interiorAngles},
        {"variant count too high", [](Figure& f) { f.variantCount = 2; }, Check::variantCount},
        {"axis that is no mirror", [](Figure& f) { f.axis = Axis::vertex(7); }, Check::mirrorAxes},
        {"edge direction off the grid", [](Figure& f) { f.vertices = {{0, 0}, {1, 0}, {1.1, 0.99}, {0.1, 0.99}}; }, Check::edgeDirections},
        {"open chain", [](Figure& f) { f.pattern->pathElements.pop_back(); }, Check::strapworkChains},
        {"no strapwork drawn", [](Figure& f) { f.pattern->pathElements.clear(); }, Check::strapworkChains},
        {"no star pattern drawn", [](Figure& f) { f.starPattern->pathElements.clear(); }, Check::starChains},
        {"zero-length segment",
         [](Figure& f) { f.starPattern->pathElements.insert(f.starPattern->pathElements.begin() + 1, PathElement::line(0.5, 0)); },
         Check::starChains},
        {"point outside",
         [](Figure& f) { f.pattern->pathElements[1] = PathElement::line(0.5, -0.2); }, Check::strapworkInside},
        {"boundary point off a midpoint",
         [](Figure& f) { f.pattern->pathElements[1] = PathElement::line(1, 0.25); }, Check::strapworkContacts},
        {"midpoint met at the wrong angle",
         [](Figure& f) { f.starPattern->pathElements[1] = PathElement::line(0.75, 0.25); }, Check::starContacts},
    };
    // Breakages edit the figure in place, so each case starts from a new square.
    for (const Case& c : cases) {
        auto f = square();
        c.breakIt(*f);
        // One edit may trip other checks as well; only the expected one has to be among them.
        EXPECT_TRUE(failures(*f).count(c.expected)) << c.what << " goes unnoticed";
    }
}

TEST(FigureChecks, MirroredWeights) {
    EXPECT_TRUE(testing_support::mirroredWeights({2, 3, 6, 1}, {1, 6, 3, 2}));
    // Reversing 2, 3, 6, 1 gives 1, 6, 3, 2, and starting that one place later gives 6, 3, 2, 1.
    EXPECT_TRUE(testing_support::mirroredWeights({2, 3, 6, 1}, {6, 3, 2, 1}));  // a rotation of the reverse
    EXPECT_FALSE(testing_support::mirroredWeights({2, 3, 6, 1}, {3, 6, 1, 2}));  // a rotation only
}

}  // namespace
}  // namespace tavrik
