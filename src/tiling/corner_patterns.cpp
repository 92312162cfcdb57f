// Small closed figures placed at selected corners: the strapwork of many
// kinds that do not use the generic construction. The order in which each
// method appends is relied on by the builders that combine them.

#include <algorithm>

#include "tiling/figure.h"

namespace tavrik {

namespace {

// Index arithmetic around one polygon, where edge i runs from vertex i to vertex i + 1. It refers
// to the caller's vertices and keeps their count, so the vertices must not be resized while it is
// in use.
struct CornerKit {
    const std::vector<Vertex>& v;
    int n;

    // The second remainder brings negative indices into range: with n = 6, -1 becomes 5 and 7
    // becomes 1. n must not be 0.
    int wrap(int i) const { return ((i % n) + n) % n; }
    Vertex m(int i) const { return edgeMidpoint(v, wrap(i)); }
    Vertex r(int e, int f, double angle) const {
        return Pattern::rayIntersection(v[size_t(wrap(e))], v[size_t(wrap(e + 1))], v[size_t(wrap(f))], v[size_t(wrap(f + 1))], angle);
    }
};

// Appends one chain to each pattern: first the strapwork, then the star pattern.
template <typename Chain>
void appendToBoth(Figure& figure, Chain chain) {
    chain(figure.pattern->pathElements, Figure::defaultPatternAngle);
    chain(figure.starPattern->pathElements, Figure::defaultStarPatternAngle);
}

}  // namespace

// Replaces both patterns with one four-point figure for each corner of the smallest weight found.
// Dividend j stands for the corner where edges j and j + 1 meet, which is vertex j + 1.
void Figure::makeSharpestCornerPatterns() {
    pattern->pathElements.clear();
    starPattern->pathElements.clear();
    const int n = int(vertices.size());
    const int count = std::min(n, int(dividends.size()));
    std::vector<int> corners;
    // Stops at the first weight that occurs: dividends 2, 3, 2, 3 select corners 0 and 2, and
    // weight 3 is not tried. If no weight from 1 to 6 occurs, both patterns stay empty.
    for (int weight = 1; weight <= 6 && corners.empty(); ++weight) {
        for (int j = 0; j < count; ++j)
            if (dividends[size_t(j)] == weight) corners.push_back(j);
    }
    const CornerKit k{vertices, n};
    for (int j : corners) {
        appendToBoth(*this, [&](std::vector<PathElement>& out, double angle) {
            out.push_back(PathElement::move(k.m(j + 1)));
            out.push_back(PathElement::line(k.r(j + 1, j, angle)));
            out.push_back(PathElement::line(k.m(j)));
            out.push_back(PathElement::line(k.r(j, j + 1, angle)));
            out.push_back(PathElement::close());
        });
    }
}

// Appends without clearing, so a builder can add these figures to others. Each spans four
// successive corners of weight w and the five edges around them, giving ten points.
void Figure::makeRunPatterns(int w) {
    const int n = int(vertices.size());
    if (n == 0 || dividends.size() != size_t(n)) return;
    const CornerKit k{vertices, n};
    auto d = [&](int i) { return dividends[size_t(k.wrap(i))]; };
    for (int b = 0; b < n; ++b) {
        // Runs may overlap and wrap past the last corner: weights 1, 1, 1, 1, 1, 2 with w = 1
        // match at b = 0 and b = 1, giving two figures.
        if (d(b) != w || d(b + 1) != w || d(b + 2) != w || d(b + 3) != w) continue;
        appendToBoth(*this, [&](std::vector<PathElement>& out, double angle) {
            out.push_back(PathElement::move(k.m(b)));
            for (int i = 0; i < 4; ++i) {
                out.push_back(PathElement::line(k.r(b + i, b + i + 1, angle)));
                out.push_back(PathElement::line(k.m(b + i + 1)));
            }
            out.push_back(PathElement::line(k.r(b + 4, b, angle)));
            out.push_back(PathElement::close());
        });
    }
}

// Appends a six-point figure for each pair of neighbouring corners whose weights are both listed;
// the two may differ. With 2 and 3 listed, dividends 2, 3, 5, 5 give one figure, at b = 0.
void Figure::makeCornerPatterns(const std::vector<int>& weights) {
    const int n = int(vertices.size());
    if (n == 0 || dividends.size() != size_t(n)) return;
    const CornerKit k{vertices, n};
    auto selected = [&](int i) {
        return std::find(weights.begin(), weights.end(), dividends[size_t(k.wrap(i))]) != weights.end();
    };
    for (int b = 0; b < n; ++b) {
        if (!selected(b) || !selected(b + 1)) continue;
        appendToBoth(*this, [&](std::vector<PathElement>& out, double angle) {
            out.push_back(PathElement::move(k.m(b + 1)));
            out.push_back(PathElement::line(k.r(b + 1, b + 2, angle)));
            out.push_back(PathElement::line(k.m(b + 2)));
            // Joins the two outer edges of the three, b + 2 and b, which closes the side away from
            // the corners.
            out.push_back(PathElement::line(k.r(b + 2, b, angle)));
            out.push_back(PathElement::line(k.m(b)));
            out.push_back(PathElement::line(k.r(b, b + 1, angle)));
            out.push_back(PathElement::close());
        });
    }
}

}  // namespace tavrik
