// Cross, Bridge, Handle, Bench, Compass 1/12, Cushion, Tristar 1/9, Calot,
// Boat and Meteor 1/12: tiles whose two line lists are fixed point by point.
// Every point but six is a midpoint or a ray crossing of the tile's own
// outline, so the lists are written as recipes; the six others are decimal
// constants taken exactly as drawn. Both lists go on after the entry move(M(0)).

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "figures/builders.h"
#include "figures/recipe.h"
#include "platform/check.h"

namespace tavrik {

namespace {

// flat(c) is the kite at corner V[c+1] without its near crossing, which lies
// on the segment M(c)–M(c+1) there: move(M(c)); line(M(c+1)); line(X(c+1,c)); close.
// The recipe reader does not know it, so it is written out before reading.
std::string expandFlats(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = text.find("flat(", i);
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, at - i));
        const size_t end = text.find(')', at);
        TAVRIK_CHECK(end != std::string_view::npos, "malformed flat kite");
        const int c = std::stoi(std::string(text.substr(at + 5, end - at - 5)));
        const std::string a = std::to_string(c), b = std::to_string(c + 1);
        out += "move(M(" + a + ")); line(M(" + b + ")); line(X(" + b + "," + a + ")); close";
        i = end + 1;
    }
    return out;
}

// Appends the strapwork, then the star pattern, each after its entry move.
void lay(Figure& f, std::string_view patternRecipe, std::string_view starRecipe) {
    runRecipes(f, ListStart::continues, expandFlats(patternRecipe), expandFlats(starRecipe));
}

// The ten-cornered outlines of Handle and Bench share all but V[3] and V[8].
void storeDecagonOutline(Figure& f, std::vector<int> weights, double x3, double x8) {
    const double s = sqrt5;
    const double low = -std::sqrt(s * (-0.125) + 0.625);
    const double mid = std::sqrt(s * (-2) + 5) * 0.5;
    const double high = std::sqrt((5 - s) * 2.5) * 0.5;
    const double top = std::sqrt(s * (-2) + 5);
    f.dividends = std::move(weights);
    f.variantCount = 5;
    f.vertices.insert(f.vertices.end(), {{(s + 5) * 0.25, low},
                                         {x3, mid},
                                         {(s + 5) * 0.25, high},
                                         {1, top},
                                         {0, top},
                                         {(s + 1) * (-0.25), high},
                                         {x8, mid},
                                         {(s + 1) * (-0.25), low}});
}

}  // namespace

void buildCross(Figure& f) {
    f.setDividends({6, 2, 6, 1, 6, 2, 6, 1});
    f.heading = Heading::west;
    lay(f,
        "line(X(0,6)); line(M(5)); line(X(2,5)); line(M(2)); line(X(1,7)); line(M(7)); line(X(7,0)); close; "
        "move(M(1)); line(X(4,2)); line(M(4)); line(X(3,4)); line(M(3)); line(X(5,3)); line(M(6)); line(X(6,1)); close",
        "line(X(0,7)); line(M(7)); close; loop(1, 2, 5, 6); flat(3)");
}

void buildBridge(Figure& f) {
    f.setDividends({7, 1, 6, 1, 7, 1, 6, 1});
    f.heading = Heading::west;
    // One chain of fourteen points; P1 and P2 are the two drawn by hand.
    lay(f,
        "line(M(5)); line((1.11447304466056, 1.114673385283416)); line(M(6)); line(X(6,3)); line(M(3)); "
        "line(X(3,4)); line(M(4)); line(M(1)); line((1.302845370464082, -0.523725829952751)); line(M(2)); "
        "line(X(2,7)); line(M(7)); line(X(7,0)); close",
        "line(X(0,7)); line(M(7)); close; flat(1); flat(3); flat(5)");
}

void buildHandle(Figure& f) {
    storeDecagonOutline(f, {3, 1, 2, 1, 3, 3, 1, 2, 1, 3}, sqrt5 * 0.5 + 1, sqrt5 * (-0.5));
    lay(f,
        "loop(0, 5); move(M(1)); line(M(2)); line(X(2,1)); line(M(4)); line(M(3)); line(X(4,3)); close; "
        "move(M(9)); line(X(7,6)); line(M(7)); line(M(6)); line(X(9,8)); line(M(8)); close",
        "loop(0, 5); loop(1, 2, 3, 4); loop(9, 6, 7, 8)");
}

void buildBench(Figure& f) {
    storeDecagonOutline(f, {6, 1, 6, 1, 6, 6, 1, 6, 1, 6}, 1.5, -0.5);
    lay(f, "loop(0, 5); loop(1, 2); loop(3, 4); loop(6, 7); loop(8, 9)", "loop(0, 5); flat(1); flat(3); flat(6); flat(8)");
}

void buildCompass112(Figure& f) {
    const double r = sqrt3;
    f.dividends = {8, 1, 8, 1, 8, 1, 8, 1};
    f.variantCount = 2;
    f.axis = Axis::vertex(0);
    f.vertices.insert(f.vertices.end(), {{1.5, r * (-0.5)},
                                         {1.5, r * (-0.5) + 1},
                                         {r * 0.5 + 1.5, 1.5 - r * 0.5},
                                         {r * 0.5 + 0.5, 1.5 - r * 0.5},
                                         {r * 0.5, 1.5},
                                         {r * 0.5, 0.5}});
    lay(f, "loop(0, 7); loop(1, 2); loop(3, 4); loop(5, 6)", "loop(0, 7); loop(1, 2); loop(3, 4); loop(5, 6)");
}

void buildCushion(Figure& f) {
    f.setDividends({5, 4, 5, 4, 5, 4, 5, 4});
    f.heading = Heading::southWest;
    lay(f, "loop(0, 3, 4, 7); loop(1, 2, 5, 6)", "loop(0, 3, 4, 7); loop(1, 2, 5, 6)");
}

void buildTristar19(Figure& f) {
    f.setDividends({5, 1, 5, 1, 5, 1});
    f.heading = Heading::north;
    lay(f, "loop(0, 3, 4, 1, 2, 5)", "loop(0, 3, 4, 1, 2, 5)");
}

void buildCalot(Figure& f) {
    f.setDividends({3, 1, 7, 1, 3});
    // C1 and C2 are M(2) and M(3) moved down by 0.5.
    lay(f,
        "line(X(0,1)); line(M(1)); line(X(1,2)); line(M(2)); line((0.904508497187474, 0.157163890148917)); "
        "line(X(4,1)); line((0.095491502812526, 0.157163890148917)); line(M(3)); line(X(3,4)); line(M(4)); "
        "line(X(4,0)); close",
        "line(X(0,1)); line(X(4,0)); close; flat(1); flat(3)");
}

void buildBoat(Figure& f) {
    f.setDividends({4, 1, 7, 1, 7, 1, 4});
    // B1 and B2 lie straight below V[3] and V[5].
    lay(f,
        "line((0.809016994374947, 0.42532540417602)); line(M(4)); line(X(3,4)); line(M(3)); "
        "line((0.190983005625053, 0.42532540417602)); close; loop(1, 2); loop(5, 6)",
        "line(X(0,1)); line(M(4)); line(M(3)); line(X(6,0)); close; flat(1); flat(5)");
}

void buildMeteor(Figure& f) {
    f.setDividends({9, 1, 9, 1, 4, 11, 4, 1, 9, 1, 9, 1});
    f.heading = Heading::north;
    lay(f, "loop(0, 11); loop(1, 2); loop(3, 4); loop(7, 8); loop(9, 10)",
        "loop(0, 11); loop(1, 2); loop(3, 4); loop(7, 8); loop(9, 10)");
}

}  // namespace tavrik
