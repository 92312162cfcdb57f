/*
 * Checks the recipes that fill a figure's strapwork and star lists, each test on a fresh regular
 * hexagon. forBothLists runs a recipe, made of calls or of text, into both lists, either after the
 * entry move or in place of what was there; the matchers then compare the lists with recipes
 * spelled out as text. The last tests turn to the tools themselves: a matcher must reject a wrong
 * recipe, and a malformed one must end the process.
 */
#include "figures/recipe.h"

#include <gtest/gtest.h>

#include "support/recipe_matchers.h"

namespace tavrik {
namespace {

std::unique_ptr<Figure> hexagon() {
    auto f = std::make_unique<Figure>(Shapes(0), "Hexagon");
    f->setDividends({1, 1, 1, 1, 1, 1});
    return f;
}

TEST(Recipe, ContinuingRecipeTakesTheEntryMove) {
    auto f = hexagon();
    forBothLists(*f, ListStart::continues, [](Recipe& r) { r.loop({0, 3}); });
    EXPECT_EQ(f->pattern->pathElements.size(), 5u) << "the loop's move(M(0)) is the entry element";
    EXPECT_EQ(f->pattern->pathElements[0], PathElement::move(0.5, 0));
    EXPECT_TRUE(testing_support::patternsMatch(*f, "loop(0, 3)", "move(M(0)); line(X(0,3)); line(M(3)); line(X(3,0)); close"));
}

TEST(Recipe, OtherLeadingMovesFollowTheEntryMove) {
    auto f = hexagon();
    forBothLists(*f, ListStart::continues, [](Recipe& r) { r.run("move(M(2)); line(X(2,3)); line(M(3)); close"); });
    EXPECT_TRUE(testing_support::listMatches(*f, f->pattern->pathElements, Figure::defaultPatternAngle,
                                             "move(M(0)); move(M(2)); line(X(2,3)); line(M(3)); close"));
    auto g = hexagon();
    // The list holds the entry move, the second move, one line and the close, which makes 4; a
    // repeated move to the same point is not folded away.
    forBothLists(*g, ListStart::continues, [](Recipe& r) { r.moveAgain(r.M(0)).line(r.X(0, 1)).close(); });
    EXPECT_EQ(g->starPattern->pathElements.size(), 4u) << "an explicit second move(M(0))";
}

TEST(Recipe, ClearingRecipeReplacesTheList) {
    auto f = hexagon();
    // Indices wrap round the six edges, so -2 names edge 4, and the expected text spells it that
    // way.
    forBothLists(*f, ListStart::clears, [](Recipe& r) { r.run("loop(1, 2, -2)"); });
    EXPECT_TRUE(testing_support::patternsMatch(*f, "loop(1, 2, 4)", "move(M(1)); line(X(1,2)); line(M(2)); line(X(2,4)); "
                                                                     "line(M(4)); line(X(4,1)); close"));
}

TEST(Recipe, NotationPointsAgreeWithTheirDefinitions) {
    auto f = hexagon();
    std::vector<PathElement> list;
    Recipe r(*f, list, Figure::defaultPatternAngle, ListStart::clears);
    EXPECT_EQ(r.M(-1), edgeMidpoint(f->vertices, 5));
    EXPECT_EQ(r.V(6), f->vertices[0]);
    EXPECT_EQ(r.X(0, 1), Pattern::rayIntersection(f->vertices[0], f->vertices[1], f->vertices[1], f->vertices[2], r.t()));
    EXPECT_EQ(testing_support::describePoint(*f, r.t(), r.X(2, 3)), "X(2,3)");
    EXPECT_EQ(testing_support::describePoint(*f, r.t(), r.M(4)), "M(4)");
    // The text mixes an exponent, -1.5e-1 = -0.15, with the Unicode minus sign U+2212, and both
    // must parse.
    EXPECT_EQ(evaluateRecipe(*f, r.t(), "move((0.25, -1.5e-1)); line((\u22122, 3))"),
              (std::vector{PathElement::move(0.25, -0.15), PathElement::line(-2, 3)}));
}

TEST(RecipeMatchers, AWrongIndexFails) {
    auto f = hexagon();
    forBothLists(*f, ListStart::clears, [](Recipe& r) { r.loop({0, 2, 4}); });
    // One wrong index in the strapwork and one surplus close in the star pattern must each fail;
    // the last check shows that the unaltered recipes do match.
    EXPECT_FALSE(testing_support::patternsMatch(*f, "loop(0, 2, 5)", "loop(0, 2, 4)"));
    EXPECT_FALSE(testing_support::patternsMatch(*f, "loop(0, 2, 4)", "loop(0, 2, 4); close"));
    EXPECT_TRUE(testing_support::patternsMatch(*f, "loop(0, 2, 4)", "loop(0, 2, 4)"));
}

TEST(RecipeDeathTest, MalformedRecipesStop) {
    auto f = hexagon();
    EXPECT_DEATH(evaluateRecipe(*f, 1, "move(Q(1))"), "unknown point");
    EXPECT_DEATH(evaluateRecipe(*f, 1, "jump(M(1))"), "unknown step");
}

}  // namespace
}  // namespace tavrik
