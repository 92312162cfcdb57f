#pragma once

// The recipe kit the figure builders share. A recipe appends line elements to
// one pattern list in the builders' notation: V[i] vertex i, M(i) the midpoint
// of edge i, X(i,j) the crossing of M(i)'s forward ray with M(j)'s backward
// ray at the list's contact angle t, and loop(e1, …, ek) the closed chain
// move(M(e1)); line(X(e1,e2)); line(M(e2)); …; line(M(ek)); line(X(ek,e1)); close.
// Indices are taken modulo n, so recipes may use negative ones.

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "tiling/figure.h"

namespace tavrik {

// Whether a builder replaces a list or goes on after its entry move(M(0)).
enum class ListStart { clears, continues };

class Recipe {
public:
    Recipe(const Figure& figure, std::vector<PathElement>& list, double t, ListStart start);

    int n() const { return int(vertices_.size()); }
    double t() const { return t_; }
    Vertex V(int i) const;
    Vertex M(int i) const;
    Vertex X(int i, int j) const;
    // The same crossing on any two segments: the ray from the midpoint of p, q
    // along p→q turned by +t, and the one from the midpoint of r, s along s→r turned by −t.
    Vertex X(Vertex p, Vertex q, Vertex r, Vertex s) const;

    // A continuing recipe whose first element is move(M(0)) takes the entry
    // element as that move; `moveAgain` appends a second, equal move instead.
    Recipe& move(Vertex p);
    Recipe& moveAgain(Vertex p);
    Recipe& line(Vertex p);
    Recipe& close();
    Recipe& loop(std::initializer_list<int> edges);
    Recipe& loop(std::span<const int> edges);

    // Runs a recipe written in the notation, e.g.
    // "move(M(3)); line(X(3,4)); line(M(4)); close; loop(0, 2, -1)".
    // Points are M(i), X(i,j), V[i] and literal (x, y); a malformed recipe stops the program.
    Recipe& run(std::string_view text);

private:
    void append(PathElement e);

    const std::vector<Vertex>& vertices_;
    std::vector<PathElement>& list_;
    double t_;
    bool entryPending_;
};

// A recipe on the strapwork list at 0.3π, or on the star pattern's at 0.4π.
Recipe strapworkRecipe(Figure& figure, ListStart start = ListStart::continues);
Recipe starRecipe(Figure& figure, ListStart start = ListStart::continues);

// Runs one recipe text on each list: `pattern` on the strapwork, then `star`
// on the star pattern.
void runRecipes(Figure& figure, ListStart start, std::string_view pattern, std::string_view star);

// A kind built from its weights alone: the weights, the heading, then both
// recipes after the entry moves.
void buildFromRecipes(Figure& figure, std::vector<int> weights, Heading heading, std::string_view pattern, std::string_view star);

// Runs the same recipe on both lists: the strapwork at 0.3π, then the star pattern at 0.4π.
template <typename F>
void forBothLists(Figure& figure, ListStart start, F&& recipe) {
    Recipe pattern = strapworkRecipe(figure, start);
    recipe(pattern);
    Recipe star = starRecipe(figure, start);
    recipe(star);
}

// The elements a recipe text stands for on a figure at contact angle t, with
// no entry element taken into account (for checking builders against their recipes).
std::vector<PathElement> evaluateRecipe(const Figure& figure, double t, std::string_view text);

}  // namespace tavrik
