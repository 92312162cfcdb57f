#include "tiling/operations.h"

#include <gtest/gtest.h>

#include <random>

#include "support/tilings.h"
#include "tiling/catalogue.h"
#include "tiling/multi_shape.h"

namespace tavrik {
namespace {

using testing_support::squareAt;

// Runs an operation on the test thread, as a queue would.
void run(const std::shared_ptr<Operation>& op) {
    OperationQueue queue("Test", 1);
    queue.addOperation(op);
    queue.waitUntilAllOperationsAreFinished();
}

TEST(EdgeNeighbors, OneCandidatePerVariantInOffsetOrder) {
    const auto tile = squareAt(0, 0);
    const auto& edge = tile->edges()[1];
    run(EdgeNeighborsOperation::make(edge, {Shapes::rhombus, Shapes::octagon}));
    const auto rhombi = edge->neighbors->candidates(Shapes::rhombus);
    ASSERT_EQ(rhombi.size(), 2u) << "a rhombus has two variants";
    EXPECT_EQ(rhombi[0]->edgeOffset, 0);
    EXPECT_EQ(rhombi[1]->edgeOffset, 1);
    EXPECT_EQ(edge->neighbors->candidates(Shapes::octagon).size(), 1u);
    for (const auto& c : rhombi) {
        EXPECT_EQ(c->checked, Checked::unknown);
        EXPECT_EQ(c->parent.lock(), edge);
        // Its glued edge lies on the border edge, the other way round.
        const auto& own = c->edges()[size_t(c->edgeOffset)];
        const Point s = c->transformation.apply({own->vertex.x, own->vertex.y});
        const Point e = c->transformation.apply({own->next.lock()->vertex.x, own->next.lock()->vertex.y});
        EXPECT_NEAR(s.x, 20, 1e-9);
        EXPECT_NEAR(s.y, 20, 1e-9);
        EXPECT_NEAR(e.x, 20, 1e-9);
        EXPECT_NEAR(e.y, 0, 1e-9);
    }
}

TEST(EdgeNeighbors, NothingToDo) {
    struct Case {
        const char* what;
        std::vector<Shapes> tools;
        bool removeTile;
        bool cancelFirst;
        bool keepEdge = false;
    };
    const Case cases[] = {
        {"only the group kind", {Shapes::multi}, false, false},
        {"no kinds", {}, false, false},
        {"tile removed before the run", {Shapes::octagon}, true, false},
        {"tile removed, its edge kept alive", {Shapes::octagon}, true, false, true},
        {"cancelled before it started", {Shapes::octagon}, false, true},
    };
    for (const Case& c : cases) {
        auto tile = squareAt(0, 0);
        const std::shared_ptr<NeighborSlot> slot = tile->edges()[0]->neighbors;
        const auto kept = c.keepEdge ? tile->edges()[0] : nullptr;
        auto op = EdgeNeighborsOperation::make(tile->edges()[0], c.tools);
        if (c.removeTile) tile.reset();
        if (c.cancelFirst) op->cancel();
        run(op);
        EXPECT_TRUE(slot->empty()) << c.what;
    }
}

TEST(EdgeNeighbors, AKindPresentIsNotComputedAgain) {
    const auto tile = squareAt(0, 0);
    const auto& edge = tile->edges()[2];
    run(EdgeNeighborsOperation::make(edge, {Shapes::hexagon}));
    const auto first = edge->neighbors->candidates(Shapes::hexagon);
    run(EdgeNeighborsOperation::make(edge, {Shapes::hexagon}));
    const auto second = edge->neighbors->candidates(Shapes::hexagon);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "the same objects, nothing added";
    edge->neighbors->set(Shapes::square, {});
    run(EdgeNeighborsOperation::make(edge, {Shapes::square}));
    EXPECT_TRUE(edge->neighbors->candidates(Shapes::square).empty()) << "an empty entry also counts as present";
}

TEST(EdgeMultiNeighbors, LandsOnlyInThePresetEntryOfItsGroup) {
    auto copies = testing_support::squaresOn({{0, 0}, {1, 0}});
    const auto group = MultiShape::make(copies[0], copies);
    const auto tile = squareAt(5, 0);
    const auto& edge = tile->edges()[0];

    run(EdgeMultiNeighborsOperation::make(edge, *group));
    EXPECT_FALSE(edge->neighbors->has(Shapes::multi)) << "without a preset entry nothing is made";

    edge->neighbors->preset(Shapes::multi);
    run(EdgeMultiNeighborsOperation::make(edge, *group));
    const auto made = edge->neighbors->candidates(Shapes::multi);
    EXPECT_EQ(made.size(), 6u) << "one per edge of the group's outline";
    // A candidate's size does not grow with its group's outline.
    for (const auto& c : made) {
        EXPECT_EQ(c->figurePtr(), group->figure()) << "every candidate shares the group's figure";
        for (const auto& e : c->edges()) EXPECT_EQ(e->neighbors.existing(), nullptr) << "nothing is glued to a candidate's edge";
    }

    // The group is replaced: its entry is removed and preset again before the
    // old group's operation runs. None of the old candidates may land.
    edge->neighbors->remove(Shapes::multi);
    edge->neighbors->preset(Shapes::multi);
    auto stale = EdgeMultiNeighborsOperation::make(edge, *group);
    edge->neighbors->remove(Shapes::multi);
    edge->neighbors->preset(Shapes::multi);
    run(stale);
    EXPECT_TRUE(edge->neighbors->candidates(Shapes::multi).empty());

    // An edge that outlives its tile gets no group candidates either.
    auto gone = squareAt(8, 0);
    const auto kept = gone->edges()[0];
    kept->neighbors->preset(Shapes::multi);
    auto late = EdgeMultiNeighborsOperation::make(kept, *group);
    gone.reset();
    run(late);
    EXPECT_TRUE(kept->neighbors->candidates(Shapes::multi).empty());
}

// Every candidate is placed by one grouping of the gluing maps, (own edge
// inverse, then parent edge) then the parent tile, and a tile re-placed on its
// parent lands on the very same digits: documents and SVG written from a long
// chain depend on them.
TEST(EdgeNeighbors, CandidatesAndReplacedTilesShareOneGrouping) {
    const auto parent = Shape::make(figures().pointer(Shapes::pentagon));
    parent->transformation = AffineTransform::concat(AffineTransform::rotation(0.7), AffineTransform{20, 0, 0, 20, 13.25, -7.5});
    const auto& edge = parent->edges()[2];
    const Vertex v = edge->vertex, n = edge->next.lock()->vertex;
    std::vector<Shapes> kinds(shapes::all().begin(), shapes::all().end());
    run(EdgeNeighborsOperation::make(edge, kinds));
    for (Shapes kind : kinds) {
        for (const auto& c : edge->neighbors->candidates(kind)) {
            const auto& own = c->edges()[size_t(c->edgeOffset)];
            const Vertex s = own->vertex, e = own->next.lock()->vertex;
            const AffineTransform written = AffineTransform::concat(
                AffineTransform::concat(edgeMap(s, e).inverted(), edgeMap(n, v)), parent->transformation);
            ASSERT_EQ(c->transformation, written) << shapes::caseName(kind) << " offset " << c->edgeOffset;
            const auto placed = Shape::make(c->figurePtr());
            edge->joinChild(placed->edges()[size_t(c->edgeOffset)]);
            placed->updateTransformation();
            ASSERT_EQ(placed->transformation, c->transformation) << shapes::caseName(kind) << " offset " << c->edgeOffset;
        }
    }
}

// The main thread reads candidates while operations publish, with
// cancellations and group replacements in between; run under the thread
// sanitizer this shows any race, and at the end no candidate is lost.
TEST(NeighborSearchStress, MainThreadReadsWhileOperationsPublish) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < 6; ++i) tiles.push_back(squareAt(3 * i, 0));
    std::vector<std::shared_ptr<Edge>> border;
    for (const auto& t : tiles)
        for (const auto& e : t->edges()) border.push_back(e);
    const std::vector<Shapes> kinds{Shapes::rhombus, Shapes::octagon, Shapes::star, Shapes::hexagon, Shapes::pentagon};

    auto copies = testing_support::squaresOn({{0, 5}, {1, 5}});
    std::shared_ptr<MultiShape> group = MultiShape::make(copies[0], copies);
    Operations operations;
    std::mt19937 random(7);
    size_t seen = 0;
    for (int round = 0; round < 200; ++round) {
        const auto& edge = border[random() % border.size()];
        operations.neighborQueue().addOperation(EdgeNeighborsOperation::make(edge, kinds));
        edge->neighbors->preset(Shapes::multi);
        operations.neighborQueue().addOperation(EdgeMultiNeighborsOperation::make(edge, *group));
        // The hover test: read whatever is there, mark verdicts, fill caches,
        // the group's shared figure's among them.
        for (const auto& e : border) {
            for (Shapes k : kinds)
                for (const auto& c : e->neighbors->candidates(k)) {
                    c->checked = Checked::ok;
                    seen += c->border().size();
                }
            for (const auto& c : e->neighbors->candidates(Shapes::multi)) {
                c->checked = Checked::overlapping;
                seen += c->figure().points().size() + size_t(c->center().x != 0) + size_t(c->figure().radius() > 0);
            }
        }
        if (round % 37 == 0) {
            operations.neighborQueue().cancelOperations(
                [](const Operation& op) { return dynamic_cast<const EdgeMultiNeighborsOperation*>(&op) != nullptr; });
        }
        if (round % 53 == 0) {
            // A new group: every edge's group entry goes.
            auto more = testing_support::squaresOn({{0, 7}, {1, 7}, {2, 7}});
            group = MultiShape::make(more[0], more);
            for (const auto& e : border) e->neighbors->remove(Shapes::multi);
        }
    }
    // Go on reading while the queue works through what is left.
    auto readAll = [&] {
        for (const auto& e : border)
            for (Shapes k : kinds)
                for (const auto& c : e->neighbors->candidates(k)) {
                    c->checked = Checked::ok;
                    seen += c->border().size();
                }
    };
    while (operations.neighborQueue().operationCount() > 0) readAll();
    operations.neighborQueue().waitUntilAllOperationsAreFinished();
    readAll();
    for (const auto& e : border) {
        for (Shapes k : kinds) {
            if (!e->neighbors->has(k)) continue;
            EXPECT_EQ(int(e->neighbors->candidates(k).size()), figures()[k].variantCount) << "a claimed kind lost candidates";
        }
        for (const auto& c : e->neighbors->candidates(Shapes::multi))
            EXPECT_EQ(c->figure().vertices, group->figure()->vertices) << "a candidate of an old group landed";
    }
    EXPECT_GT(seen, 0u) << "the operations published candidates";
}

}  // namespace
}  // namespace tavrik
