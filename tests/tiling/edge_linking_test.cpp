#include "tiling/edge_linking.h"

#include <gtest/gtest.h>

#include <random>

#include "support/tilings.h"

namespace tavrik {
namespace {

// Which edge of which tile each edge is joined to, as positions.
std::vector<std::vector<std::pair<int, int>>> links(const std::vector<std::shared_ptr<Shape>>& tiles) {
    std::map<const Edge*, std::pair<int, int>> where;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t k = 0; k < tiles[i]->edges().size(); ++k) where[tiles[i]->edges()[k].get()] = {int(i), int(k)};
    std::vector<std::vector<std::pair<int, int>>> out;
    for (const auto& t : tiles) {
        out.emplace_back();
        for (const auto& e : t->edges()) {
            const auto j = e->join.lock();
            out.back().push_back(j ? where.at(j.get()) : std::pair{-1, -1});
        }
    }
    return out;
}

// A random tiling of squares: cells of a small grid, some stacked twice or
// three times, some turned so that their edges are numbered differently.
std::vector<std::shared_ptr<Shape>> randomTiling(std::mt19937& random) {
    std::vector<std::shared_ptr<Shape>> tiles;
    const int side = std::uniform_int_distribution(2, 9)(random);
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

TEST(EdgeLinkingProperty, ParallelEqualsSerialOnRandomTilings) {
    std::mt19937 random(31);
    for (int round = 0; round < 60; ++round) {
        const auto serial = randomTiling(random);
        const auto parallel = copyOf(serial);
        // Candidates on an edge that gets linked are dropped in both forms.
        serial[0]->edges()[0]->neighbors->set(Shapes::square, {});
        parallel[0]->edges()[0]->neighbors->set(Shapes::square, {});
        linkEdgesSerially(serial);
        linkEdgesInParallel(parallel);
        ASSERT_EQ(links(serial), links(parallel)) << "round " << round;
        EXPECT_EQ(serial[0]->edges()[0]->neighbors->empty(), parallel[0]->edges()[0]->neighbors->empty());
    }
}

TEST(EdgeLinking, BoxesOverlapWithClosedComparisons) {
    auto tiles = std::vector{testing_support::squareAt(0, 0), testing_support::squareAt(1, 0), testing_support::squareAt(3, 0)};
    const auto pairs = overlappingBoxes(tiles);
    EXPECT_EQ(pairs[0], (std::vector<size_t>{0, 1}));
    EXPECT_EQ(pairs[2], (std::vector<size_t>{2}));
}

}  // namespace
}  // namespace tavrik
