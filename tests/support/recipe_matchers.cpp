/*
 * Checks path lists against recipe text and words the failures in the recipe's own notation.
 * patternsMatch runs listMatches on the strapwork and then on the star pattern; listMatches
 * evaluates the recipe on the figure and compares element by element. describeList and
 * describePoint turn coordinates back into names for the messages.
 */
#include "recipe_matchers.h"

#include <cmath>
#include <cstdio>

#include "figures/recipe.h"

namespace tavrik::testing_support {

namespace {

bool near(Vertex a, Vertex b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

std::string element(const Figure& f, double t, const PathElement& e) {
    switch (e.kind) {
    case PathElement::Kind::move: return "move(" + describePoint(f, t, e.vertex()) + ")";
    case PathElement::Kind::line: return "line(" + describePoint(f, t, e.vertex()) + ")";
    case PathElement::Kind::close: return "close";
    }
    return "?";
}

}  // namespace

// Searches by coordinates, so a point that coincides with several named ones lists them all,
// joined by "=". The Recipe serves only to compute those points; scratch is the list it is given
// and is not read here.
std::string describePoint(const Figure& f, double t, Vertex p) {
    std::vector<PathElement> scratch;
    Recipe r(f, scratch, t, ListStart::clears);
    const int n = r.n();
    std::string names;
    auto add = [&](const std::string& name) { names += (names.empty() ? "" : "=") + name; };
    for (int i = 0; i < n; ++i)
        if (near(r.M(i), p)) add("M(" + std::to_string(i) + ")");
    for (int i = 0; i < n; ++i)
        if (near(r.V(i), p)) add("V[" + std::to_string(i) + "]");
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j && near(r.X(i, j), p)) add("X(" + std::to_string(i) + "," + std::to_string(j) + ")");
    if (!names.empty()) return names;
    // No name fits, so the coordinates are given to nine decimals, the scale of the tolerance in
    // near.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(%.9f, %.9f)", p.x, p.y);
    return buffer;
}

std::string describeList(const Figure& f, const std::vector<PathElement>& list, double t) {
    std::string out;
    for (const PathElement& e : list) out += (out.empty() ? "" : "; ") + element(f, t, e);
    return out;
}

::testing::AssertionResult listMatches(const Figure& f, const std::vector<PathElement>& list, double t, std::string_view recipe) {
    const std::vector<PathElement> expected = evaluateRecipe(f, t, recipe);
    // The shared part is compared before the lengths, so a missing element in the middle is
    // reported where the lists part, not merely as a wrong count.
    const size_t common = std::min(expected.size(), list.size());
    for (size_t i = 0; i < common; ++i) {
        const PathElement& a = list[i];
        const PathElement& b = expected[i];
        // A close has no position of its own to compare.
        const bool same = a.kind == b.kind && (a.kind == PathElement::Kind::close || near(a.vertex(), b.vertex()));
        if (!same)
            return ::testing::AssertionFailure() << "element " << i << " is " << element(f, t, a) << ", the recipe has "
                                                 << element(f, t, b) << "\n  built: " << describeList(f, list, t);
    }
    if (expected.size() != list.size())
        return ::testing::AssertionFailure() << list.size() << " elements built, the recipe has " << expected.size()
                                             << "\n  built: " << describeList(f, list, t);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult patternsMatch(const Figure& f, std::string_view patternRecipe, std::string_view starRecipe) {
    // The recipes are evaluated at the default angles, not at the pattern's current one, so a list
    // built at another angle won't match. pathElements2 isn't compared.
    auto a = listMatches(f, f.pattern->pathElements, Figure::defaultPatternAngle, patternRecipe);
    if (!a) return ::testing::AssertionFailure() << "strapwork: " << a.message();
    auto b = listMatches(f, f.starPattern->pathElements, Figure::defaultStarPatternAngle, starRecipe);
    if (!b) return ::testing::AssertionFailure() << "star pattern: " << b.message();
    return ::testing::AssertionSuccess();
}

}  // namespace tavrik::testing_support
