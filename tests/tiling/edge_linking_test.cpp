#include "tiling/edge_linking.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "support/tilings.h"

namespace tavrik {
namespace {

// Which edge of which tile each edge is joined to, as positions; (-2, -2)
// for an edge outside the list.
std::vector<std::vector<std::pair<int, int>>> links(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::map<const Edge*, std::pair<int, int>> where;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t k = 0; k < tiles[i]->edges().size(); ++k) where[tiles[i]->edges()[k].get()] = {int(i), int(k)};
    std::vector<std::vector<std::pair<int, int>>> out;
    for (const auto& t : tiles) {
        out.emplace_back();
        for (const auto& e : t->edges()) {
            const auto j = e->join.lock();
            const auto at = j ? where.find(j.get()) : where.end();
            out.back().push_back(!j ? std::pair{-1, -1} : at == where.end() ? std::pair{-2, -2} : at->second);
        }
    }
    return out;
}

// A random tiling of squares: cells of a small grid, some stacked twice or
// three times, some turned so that their edges are numbered differently.
std::vector<std::shared_ptr<Shape>> randomTiling(std::mt19937& random, int largestSide = 9) {
    std::vector<std::shared_ptr<Shape>> tiles;
    const int side = std::uniform_int_distribution(2, largestSide)(random);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            if (random() % 4 == 0) continue;
            const int copies = random() % 5 == 0 ? 2 + int(random() % 2) : 1;
            for (int c = 0; c < copies; ++c) tiles.push_back(testing_support::squareAt(x, y, int(random() % 4)));
        }
    std::shuffle(tiles.begin(), tiles.end(), random);
    return tiles;
}

std::vector<std::shared_ptr<Shape>> copyOf(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::vector<std::shared_ptr<Shape>> out;
    for (const auto& t : tiles) {
        auto c = Shape::make(t->figurePtr());
        c->transformation = t->transformation;
        out.push_back(c);
    }
    return out;
}

TEST(EdgeLinking, TwoSquaresShareOnePairOfLinks) {
    auto tiles = testing_support::squaresOn({{0, 0}, {1, 0}});
    EXPECT_EQ(tiles[0]->edges()[1]->join.lock(), tiles[1]->edges()[3]);
    EXPECT_EQ(tiles[1]->edges()[3]->join.lock(), tiles[0]->edges()[1]);
    int count = 0;
    for (const auto& t : tiles)
        for (const auto& e : t->edges()) count += !e->join.expired();
    EXPECT_EQ(count, 2);
}

// A strip one cell high under the grid's first row, from x0 to x1: its top
// side has a vertex at every cell, so each square of that row can glue to
// it. Its first edges end at x1, so far from the squares near x0 that either
// scan of such a pair stops before it reaches their glued edges.
std::shared_ptr<Shape> stripBelow(int x0, int x1) {
    auto figure = std::make_shared<Figure>(Shapes::multi, "Multi");
    figure->vertices = {{double(x0), -1}, {double(x1), -1}};
    for (int x = x1; x >= x0; --x) figure->vertices.push_back({double(x), 0});
    figure->variantCount = int(figure->vertices.size());
    auto strip = Shape::make(figure);
    strip->transformation = AffineTransform::scaling(20, 20);
    return strip;
}

// The same tiles on a figure of their own that is not finished yet, as a
// tile read from a file may have.
std::vector<std::shared_ptr<Shape>> onUnfinishedFigure(const std::vector<std::shared_ptr<Shape>>& tiles) {
    auto figure = std::make_shared<Figure>(Shapes::square, "Square");
    figure->setDividends({1, 1, 1, 1});
    std::vector<std::shared_ptr<Shape>> out;
    for (const auto& t : tiles) {
        auto c = Shape::make(t->figurePtr() == testing_support::unitSquare() ? figure : t->figurePtr());
        c->transformation = t->transformation;
        out.push_back(c);
    }
    return out;
}

// Small and large tilings (the large ones are split among many threads),
// some with edges linked beforehand, some with tiles whose scans stop early
// or that lie nowhere, some on a figure still to be finished.
TEST(EdgeLinkingProperty, ParallelEqualsSerialOnRandomTilings) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(31);
    for (int round = 0; round < 90; ++round) {
        const bool odd = round % 5 == 1;
        auto tiles = randomTiling(random, round % 3 == 0 || odd ? 45 : 9);
        if (odd) {
            std::vector<std::shared_ptr<Shape>> extra{stripBelow(-10, 100)};
            for (const AffineTransform& t : {AffineTransform{2000, 0, 0, 2000, -30, -30}, AffineTransform{nan, 0, 0, nan, 0, 0},
                                             AffineTransform{20, 0, 0, 20, inf, -inf}}) {
                extra.push_back(Shape::make(tiles[0]->figurePtr()));
                extra.back()->transformation = t;
            }
            for (auto& tile : extra) tiles.insert(tiles.begin() + long(random() % tiles.size()), tile);
        }
        const auto serial = tiles;
        const auto parallel = round % 7 == 3 ? onUnfinishedFigure(serial) : copyOf(serial);
        // Candidates on an edge that gets linked are dropped in both forms.
        serial[0]->edges()[0]->neighbors->set(Shapes::square, {});
        parallel[0]->edges()[0]->neighbors->set(Shapes::square, {});
        // Some edges taken before, in both forms the same: a part of the
        // tiles linked, and a few edges glued to a tile that is not in the list.
        const auto elsewhere = std::make_shared<Edge>(Vertex{0, 0});
        if (round % 4 == 2) {
            const long linked = long(random() % serial.size());
            linkEdgesSerially(std::vector(serial.begin(), serial.begin() + linked));
            linkEdgesSerially(std::vector(parallel.begin(), parallel.begin() + linked));
            for (int k = 0; k < 5; ++k) {
                const size_t t = random() % serial.size(), e = random() % serial[t]->edges().size();
                serial[t]->edges()[e]->join = elsewhere;
                parallel[t]->edges()[e]->join = elsewhere;
            }
        }
        linkEdgesSerially(serial);
        linkEdgesInParallel(parallel);
        ASSERT_EQ(links(serial), links(parallel)) << "round " << round << ", " << serial.size() << " tiles";
        EXPECT_EQ(serial[0]->edges()[0]->neighbors->empty(), parallel[0]->edges()[0]->neighbors->empty());
    }
}

// Tiles appended to a linked list, as a pasted group is: each joined, as it
// arrives, with every tile then in the list whose box overlaps its own.
TEST(EdgeLinkingProperty, AppendedTilesLinkAsEachOnArrival) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(47);
    for (int round = 0; round < 80; ++round) {
        auto oneByOne = randomTiling(random);
        if (round % 4 == 0) {
            // Tiles that lie nowhere, or everywhere, among the appended ones or before them.
            for (const AffineTransform& bad : {AffineTransform{nan, 0, 0, nan, 0, 0}, AffineTransform{20, 0, 0, 20, inf, -inf},
                                               AffineTransform{1e6, 0, 0, 1e6, -5e5, -5e5}}) {
                auto tile = Shape::make(oneByOne[0]->figurePtr());
                tile->transformation = bad;
                oneByOne.insert(oneByOne.begin() + long(random() % oneByOne.size()), tile);
            }
        }
        const size_t first = random() % (oneByOne.size() + 1);
        auto together = copyOf(oneByOne);
        const std::vector before(oneByOne.begin(), oneByOne.begin() + long(first));
        linkEdgesSerially(before);
        linkEdgesSerially(std::vector(together.begin(), together.begin() + long(first)));
        for (size_t k = first; k < oneByOne.size(); ++k)
            for (size_t j = 0; j <= k; ++j) {
                const Box& a = oneByOne[k]->bounds();
                const Box& b = oneByOne[j]->bounds();
                if (b.max.x >= a.min.x && a.max.x >= b.min.x && b.max.y >= a.min.y &&
                    a.max.y >= b.min.y)
                    oneByOne[k]->joinEdges(*oneByOne[j]);
            }
        linkAppendedTiles(together, first);
        ASSERT_EQ(links(oneByOne), links(together)) << "round " << round << ", appended from " << first;
    }
}

TEST(EdgeLinking, BoxesOverlapWithClosedComparisons) {
    auto tiles = std::vector{testing_support::squareAt(0, 0), testing_support::squareAt(1, 0), testing_support::squareAt(3, 0)};
    const auto pairs = overlappingBoxes(tiles);
    EXPECT_EQ(pairs[0], (std::vector<size_t>{0, 1}));
    EXPECT_EQ(pairs[2], (std::vector<size_t>{2}));
}

TEST(EdgeLinking, TilesWithoutAFinitePlaceLinkNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (bool parallel : {false, true}) {
        auto tiles = std::vector{testing_support::squareAt(0, 0), testing_support::squareAt(1, 0)};
        for (const AffineTransform& bad : {AffineTransform{nan, 0, 0, nan, 0, 0}, AffineTransform{20, 0, 0, 20, inf, -inf},
                                           AffineTransform{20, 0, 0, 20, 1e300, -1e300}}) {
            auto tile = Shape::make(tiles[0]->figurePtr());
            tile->transformation = bad;
            tiles.push_back(tile);
        }
        parallel ? linkEdgesInParallel(tiles) : linkEdgesSerially(tiles);
        const auto l = links(tiles);
        EXPECT_EQ(l[0][1], (std::pair{1, 3})) << "the finite tiles still link";
        for (size_t t = 2; t < tiles.size(); ++t)
            for (const auto& to : l[t]) EXPECT_EQ(to, (std::pair{-1, -1})) << "tile " << t << (parallel ? " parallel" : " serial");
    }
}

// A tile with more edges than a 16-bit counter reaches, glued along its last
// edges to a small tile: the links past edge 65535 are made.
TEST(EdgeLinking, TilesWithMoreThan65535Edges) {
    constexpr int n = 70000, glued = 10;
    auto longFigure = std::make_shared<Figure>(Shapes::multi, "Multi");
    longFigure->vertices.clear();
    for (int k = 0; k < n; ++k) longFigure->vertices.push_back({double(k), 0});
    longFigure->variantCount = n;
    // Its mirror: the same points the other way round, from n − 1 down to n − 1 − glued.
    auto shortFigure = std::make_shared<Figure>(Shapes::multi, "Multi");
    shortFigure->vertices.clear();
    for (int k = 0; k <= glued; ++k) shortFigure->vertices.push_back({double(n - 1 - k), 0});
    shortFigure->variantCount = glued + 1;
    for (bool parallel : {false, true}) {
        const auto big = Shape::make(longFigure), small = Shape::make(shortFigure);
        // All but the last edges are taken already, so only those are scanned.
        const auto elsewhere = std::make_shared<Edge>(Vertex{0, 0});
        for (int k = 0; k < n - 1 - glued; ++k) big->edges()[size_t(k)]->join = elsewhere;
        const std::vector<std::shared_ptr<Shape>> tiles{big, small};
        parallel ? linkEdgesInParallel(tiles) : linkEdgesSerially(tiles);
        for (int k = 0; k < glued; ++k)
            EXPECT_EQ(small->edges()[size_t(k)]->join.lock(), big->edges()[size_t(n - 2 - k)]) << k << (parallel ? " parallel" : " serial");
    }
}

}  // namespace
}  // namespace tavrik
