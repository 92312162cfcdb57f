#include "tiling/pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "tiling/figure.h"

namespace tavrik {
namespace {

constexpr double pi = std::numbers::pi;
using Kind = PathElement::Kind;

std::unique_ptr<Figure> figureOf(std::vector<int> weights) {
    auto f = std::make_unique<Figure>(Shapes(0), "Test");
    f->setDividends(std::move(weights));
    return f;
}

std::unique_ptr<Figure> regular(int n) { return figureOf(std::vector<int>(size_t(n), 1)); }

// The chains of an element list, each as its list of points (close dropped).
std::vector<std::vector<Vertex>> chainsOf(const std::vector<PathElement>& elements) {
    std::vector<std::vector<Vertex>> chains;
    bool open = false;
    for (const PathElement& e : elements) {
        switch (e.kind) {
        case Kind::move:
            EXPECT_FALSE(open) << "a chain starts before the last one closed";
            chains.push_back({e.vertex()});
            open = true;
            break;
        case Kind::line:
            EXPECT_TRUE(open) << "a line outside a chain";
            if (open) chains.back().push_back(e.vertex());
            break;
        case Kind::close:
            EXPECT_TRUE(open) << "a close without a chain";
            open = false;
            break;
        }
    }
    EXPECT_FALSE(open) << "the last chain is not closed";
    return chains;
}

double distance(Vertex a, Vertex b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Pattern, ZeroAnglesDrawTheOutline) {
    const auto f = regular(4);
    Pattern p;
    p.update(f->vertices, *f, 0, 0);
    EXPECT_EQ(p.pathElements, (std::vector{PathElement::move(0, 0), PathElement::line(1, 0), PathElement::line(1, 1),
                                           PathElement::line(0, 1), PathElement::close()}));
    EXPECT_TRUE(p.pathElements2.empty());
    EXPECT_TRUE(p.path2().isEmpty());
}

TEST(Pattern, UnitSquareGivesOneChainOfEightPoints) {
    const auto f = regular(4);
    Pattern p;
    p.update(f->vertices, *f, 0.3 * pi, 0);
    ASSERT_EQ(p.pathElements.size(), 9u);
    EXPECT_EQ(p.pathElements.front(), PathElement::move(0.5, 0));
    EXPECT_EQ(p.pathElements.back().kind, Kind::close);
    // Alternately the crossing on the bisector of the next corner and the next midpoint.
    const double c = std::cos(0.3 * pi), s = std::sin(0.3 * pi), t = 0.5 / (c + s);
    const Vertex corners[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vertex x = p.pathElements[size_t(1 + 2 * k)].vertex();
        // The first crossing, turned to corner k: distance t·sin from the edge, measured from the corner.
        const Vertex corner = corners[k];
        EXPECT_NEAR(distance(x, corner), std::hypot(0.5 - t * c, t * s), 1e-12) << "crossing " << k;
        EXPECT_NEAR(std::abs(x.x - corner.x), std::abs(x.y - corner.y), 1e-12) << "on the bisector";
        if (k < 3) {
            EXPECT_EQ(p.pathElements[size_t(2 + 2 * k)].vertex(), edgeMidpoint(f->vertices, k + 1));
        }
    }
    EXPECT_EQ(p.path().elements().size(), 9u);
}

TEST(Pattern, ChainCountsOfRegularPolygons) {
    struct Case {
        int n, chains;
    };
    const Case cases[] = {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 1}, {10, 2}, {11, 1}, {12, 2}};
    for (const Case& c : cases) {
        const auto f = regular(c.n);
        Pattern p;
        p.update(f->vertices, *f, 0.3 * pi, 0);
        EXPECT_EQ(chainsOf(p.pathElements).size(), size_t(c.chains)) << c.n << " sides";
    }
}

TEST(Pattern, SevenSidesSkipToTheEdgeAfterNext) {
    const auto f = regular(7);
    Pattern p;
    p.update(f->vertices, *f, 0.3 * pi, 0);
    const auto chains = chainsOf(p.pathElements);
    ASSERT_EQ(chains.size(), 1u);
    // Midpoints sit at the even positions of the chain.
    int previous = 0;
    for (size_t k = 2; k < chains[0].size(); k += 2) {
        int edge = -1;
        for (int i = 0; i < 7; ++i)
            if (distance(chains[0][k], edgeMidpoint(f->vertices, i)) < 1e-12) edge = i;
        EXPECT_EQ(edge, (previous + 2) % 7);
        previous = edge;
    }
}

TEST(Pattern, InnerRosetteOnlyForManySidesAndOneVariant) {
    struct Case {
        std::vector<int> weights;
        double angle;
        bool rosette;
    };
    const Case cases[] = {
        {std::vector<int>(8, 1), 0.3 * pi, true},
        {std::vector<int>(12, 1), 0.4 * pi, true},
        {std::vector<int>(6, 1), 0.3 * pi, false},   // fewer than seven sides
        {std::vector<int>(8, 1), -0.3 * pi, false},  // no positive angle
        {{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, 0.3 * pi, false},  // two variants
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.weights));
        const auto f = figureOf(c.weights);
        Pattern p;
        p.update(f->vertices, *f, c.angle, 0);
        EXPECT_EQ(!p.pathElements2.empty(), c.rosette);
        if (c.rosette) {
            const auto rings = chainsOf(p.pathElements2);
            ASSERT_EQ(rings.size(), 1u);
            EXPECT_EQ(rings[0].size() % f->vertices.size(), 0u);
            for (Vertex v : rings[0]) EXPECT_TRUE(polygonContains(f->vertices, v.x, v.y));
        } else {
            EXPECT_TRUE(p.path2().isEmpty());
        }
    }
}

TEST(Pattern, UpdateReplacesWhatWasThere) {
    const auto f = regular(5);
    Pattern p(0.3 * pi);
    p.pathElements = {PathElement::move(0.5, 0)};
    p.update(f->vertices, *f, 0.3 * pi, 0.1);
    EXPECT_EQ(p.angle2, 0.1);
    const auto first = p.pathElements;
    p.update(f->vertices, *f, 0.3 * pi, 0.1);
    EXPECT_EQ(p.pathElements, first);
    EXPECT_EQ(p.path().elements().size(), first.size());
}

TEST(RayIntersection, Cases) {
    const Vertex o{0, 0}, x{1, 0}, xy{1, 1}, y{0, 1};
    // Adjacent edges of the square at 54°: the crossing is on the corner's bisector.
    const Vertex near = Pattern::rayIntersection(o, x, x, xy, 0.3 * pi);
    EXPECT_NEAR(near.x + near.y, 1, 1e-12);
    EXPECT_LT(near.y, 0.5);
    // At 45° the two rays lie on one line: the point on the first ray between the midpoints.
    const Vertex inlined = Pattern::rayIntersection(o, x, x, xy, pi / 4);
    EXPECT_NEAR(inlined.x, 0.75, 1e-12);
    EXPECT_NEAR(inlined.y, 0.25, 1e-12);
    // Parallel rays whose directions agree: m1 + a/2.
    EXPECT_EQ(Pattern::rayIntersection(o, x, xy, y, 0), (Vertex{1, 0}));
    // Swapped order: the rays leaning away from the shared corner, whatever the signs.
    const Vertex far = Pattern::rayIntersection(x, xy, o, x, 0.3 * pi);
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
    EXPECT_NEAR(far.x + far.y, 1, 1e-12);
}

TEST(Intersection, Variants) {
    const Vertex o{0, 0}, x{1, 0}, xy{1, 1}, y{0, 1};
    // Neighbouring edges of the square: the first a-ray meets the second b-ray.
    const auto ab = Intersection::between(o, x, x, xy, 0.3 * pi, 0);
    EXPECT_EQ(ab.kind, Intersection::Kind::intersection);
    EXPECT_EQ(ab.variant, IntersectionVariant::ab);
    // Opposite edges at a right contact angle: the a-ray runs into the other's b-ray head on.
    const auto inlined = Intersection::between(o, x, xy, y, pi / 2, 0);
    EXPECT_EQ(inlined.kind, Intersection::Kind::inlined);
    EXPECT_EQ(inlined.vertex, (Vertex{0.5, 0.5}));
}

// The lines of a pattern in an outline: at least one closed chain, crossings
// inside, no edge midpoint met twice, and there the lines leave along the two
// rays at the contact angle. Every midpoint is met where `everyEdge` is set;
// elsewhere an edge whose rays find no crossing to close a chain is left out.
void expectWellFormedPattern(const Figure& f, double angle, bool everyEdge) {
    Pattern p;
    p.update(f.vertices, f, angle, 0);
    const auto& v = f.vertices;
    const int n = int(v.size());
    std::vector<int> met(size_t(n), 0);
    const auto chains = chainsOf(p.pathElements);
    EXPECT_FALSE(chains.empty()) << "no lines drawn";
    for (const auto& chain : chains) {
        ASSERT_GE(chain.size(), 4u);
        ASSERT_EQ(chain.size() % 2, 0u);
        for (size_t k = 0; k < chain.size(); ++k) {
            const Vertex point = chain[k];
            ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
            EXPECT_GT(distance(point, chain[(k + 1) % chain.size()]), 1e-9) << "zero-length segment";
            if (k % 2 == 1) {
                EXPECT_TRUE(polygonContains(v, point.x, point.y)) << "crossing outside";
                continue;
            }
            int edge = -1;
            for (int i = 0; i < n; ++i)
                if (distance(point, edgeMidpoint(v, i)) < 1e-12) edge = i;
            ASSERT_GE(edge, 0) << "a chain touches the outline off an edge midpoint";
            ++met[size_t(edge)];
            const Vertex d{v[size_t((edge + 1) % n)].x - v[size_t(edge)].x, v[size_t((edge + 1) % n)].y - v[size_t(edge)].y};
            const Vertex a{d.x * std::cos(angle) - d.y * std::sin(angle), d.x * std::sin(angle) + d.y * std::cos(angle)};
            const Vertex b{-d.x * std::cos(-angle) + d.y * std::sin(-angle), -d.x * std::sin(-angle) - d.y * std::cos(-angle)};
            auto direction = [&](Vertex to) {
                const double len = distance(to, point);
                return Vertex{(to.x - point.x) / len, (to.y - point.y) / len};
            };
            const Vertex before = direction(chain[(k + chain.size() - 1) % chain.size()]);
            const Vertex after = direction(chain[k + 1]);
            const bool ab = distance(after, a) < 1e-9 && distance(before, b) < 1e-9;
            const bool ba = distance(after, b) < 1e-9 && distance(before, a) < 1e-9;
            EXPECT_TRUE(ab || ba) << "edge " << edge << " is not met at the contact angle";
        }
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(met[size_t(i)], 1) << "edge " << i << "'s midpoint is met twice";
        if (everyEdge) {
            EXPECT_EQ(met[size_t(i)], 1) << "the lines miss edge " << i << "'s midpoint";
        }
    }
}

TEST(PatternProperty, RegularPolygonsAtBothContactAngles) {
    for (int n = 3; n <= 42; ++n) {
        SCOPED_TRACE(n);
        const auto f = regular(n);
        expectWellFormedPattern(*f, Figure::defaultPatternAngle, true);
        expectWellFormedPattern(*f, Figure::defaultStarPatternAngle, true);
    }
}

TEST(PatternProperty, RandomWeightLists) {
    std::mt19937 random(1231);
    int tried = 0;
    while (tried < 150) {
        const int k = std::uniform_int_distribution(1, 5)(random);
        const int m = std::uniform_int_distribution(2, 4)(random);
        std::vector<int> base(static_cast<size_t>(k));
        for (int& w : base) w = std::uniform_int_distribution(1, 6)(random);
        std::vector<int> d;
        for (int r = 0; r < m; ++r) d.insert(d.end(), base.begin(), base.end());
        double sum = 0;
        for (int w : d) sum += w;
        bool convex = d.size() >= 3;
        for (int w : d) convex = convex && double(d.size() - 2) * w / sum < 1;
        if (!convex) continue;
        ++tried;
        SCOPED_TRACE(testing::PrintToString(d));
        const auto f = figureOf(d);
        expectWellFormedPattern(*f, Figure::defaultPatternAngle, false);
        expectWellFormedPattern(*f, Figure::defaultStarPatternAngle, false);
    }
}

// The edge midpoints of a regular n-gon lie on its incircle, so the chord from
// midpoint i to midpoint i + s meets edge i at s·180°/n: at that contact angle
// every line drawn lies on a chord of the star {n/s}.
TEST(PatternProperty, RegularPolygonDrawsItsStar) {
    for (int n = 5; n <= 16; ++n) {
        const auto f = regular(n);
        std::vector<Vertex> mids;
        for (int i = 0; i < n; ++i) mids.push_back(edgeMidpoint(f->vertices, i));
        for (int s = 1; 2 * s < n; ++s) {
            SCOPED_TRACE(testing::Message() << "{" << n << "/" << s << "}");
            Pattern p;
            p.update(f->vertices, *f, s * pi / n, 0);
            const auto chains = chainsOf(p.pathElements);
            ASSERT_FALSE(chains.empty());
            std::vector<bool> touched(size_t(n), false);
            for (const auto& chain : chains) {
                for (size_t k = 0; k < chain.size(); ++k) {
                    const Vertex a = chain[k], b = chain[(k + 1) % chain.size()];
                    bool onChord = false;
                    for (int i = 0; i < n && !onChord; ++i) {
                        const Vertex p0 = mids[size_t(i)], p1 = mids[size_t((i + s) % n)];
                        const double len = distance(p0, p1);
                        auto off = [&](Vertex q) {
                            return std::abs((p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x)) / len;
                        };
                        onChord = off(a) < 1e-9 && off(b) < 1e-9;
                    }
                    EXPECT_TRUE(onChord) << "segment " << k << " is off the star";
                    for (int i = 0; i < n; ++i)
                        if (distance(a, mids[size_t(i)]) < 1e-12) touched[size_t(i)] = true;
                }
            }
            for (int i = 0; i < n; ++i) EXPECT_TRUE(touched[size_t(i)]) << "midpoint " << i << " not reached";
        }
    }
}

}  // namespace
}  // namespace tavrik
