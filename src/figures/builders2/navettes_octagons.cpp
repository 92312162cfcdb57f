// Eight-cornered kinds (two octagons, a cushion and six navettes) whose lines
// are chains of ray crossings. They share one frame and differ only in their
// weights, heading and the two chains they lay.

#include <string_view>
#include <utility>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

namespace {

constexpr std::string_view kRing = "loop(0, 1, 2, 3, 4, 5, 6, 7)";
constexpr std::string_view kAlternate = "loop(0, 2, 4, 6); loop(1, 3, 5, 7)";
constexpr std::string_view kCushion = "loop(0, 3, 4, 7); loop(1, 2, 5, 6)";
// Each chain turns at one navette tip, runs along the long sides and crosses
// the tile once; the second is the half-turn image of the first.
constexpr std::string_view kCrossed = "loop(0, 2, 5, 7); loop(1, 3, 4, 6)";
// A kite at each tip (V[0] and V[4]) and one chain round the waist corners V[2] and V[6].
constexpr std::string_view kTipsAndWaist = "loop(0, 7); loop(1, 2, 5, 6); loop(3, 4)";

// A run of weights repeated to fill the eight corners.
std::vector<int> repeated(std::vector<int> run, int times) {
    std::vector<int> weights;
    for (int k = 0; k < times; ++k) weights.insert(weights.end(), run.begin(), run.end());
    return weights;
}

// Every recipe opens with a loop on edge 0, so both lists go on from their entry move(M(0)).
}  // namespace

void buildOctagon514(Figure& figure) { buildFromRecipes(figure, repeated({5, 6, 5, 5}, 2), Heading::west, kRing, kRing); }

void buildOctagon13(Figure& figure) { buildFromRecipes(figure, repeated({5, 4, 4, 5}, 2), Heading::north, kAlternate, kAlternate); }

void buildCushion516(Figure& figure) { buildFromRecipes(figure, repeated({7, 5}, 4), Heading::southWest, kCushion, kCushion); }

void buildNavette415(Figure& figure) { buildFromRecipes(figure, repeated({13, 11, 13, 8}, 2), Heading::west, kCrossed, kCrossed); }

void buildNavette730(Figure& figure) { buildFromRecipes(figure, repeated({12, 14, 12, 7}, 2), Heading::west, kCrossed, kTipsAndWaist); }

void buildNavette314(Figure& figure) { buildFromRecipes(figure, repeated({2, 2, 2, 1}, 2), Heading::west, kCrossed, kTipsAndWaist); }

void buildNavette311(Figure& figure) { buildFromRecipes(figure, repeated({3, 3, 3, 2}, 2), Heading::west, kCrossed, kRing); }

void buildNavette14(Figure& figure) { buildFromRecipes(figure, repeated({5, 5, 5, 3}, 2), Heading::west, kCrossed, kRing); }

void buildNavette15(Figure& figure) { buildFromRecipes(figure, repeated({13, 13, 13, 6}, 2), Heading::west, kCrossed, kTipsAndWaist); }

}  // namespace tavrik
