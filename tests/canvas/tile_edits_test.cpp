// The tile edits on their own: a small tile set without a canvas, each edit
// applied and reverted through its own entry points.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "canvas/add_tiles_edit.h"
#include "canvas/remove_tiles_edit.h"
#include "tiling/catalogue.h"
#include "tiling/edge_linking.h"

namespace tavrik {
namespace {

// The tiles as a list, with what the canvas would do around the edits
// reduced to counting. A grab's marking takes, after the given tiles, every
// tile hanging from them, as it does where no live neighbour revives one.
class ListTiles final : public TileSet {
public:
    std::vector<std::shared_ptr<Shape>> list;
    int removedCalls = 0, restoredCalls = 0, deleteCalls = 0;
    std::vector<bool> laidAnew;
    RemoveTilesEdit deletion;  // what the last deleteTiles recorded

    std::vector<std::shared_ptr<Shape>>& tileList() override { return list; }
    bool resting(const Shape&) const override { return true; }
    void tilesRemoved(const std::vector<std::shared_ptr<Shape>>&) override { ++removedCalls; }
    void willRestore() override {}
    void styleRestored(Shape&, bool anew) override { laidAnew.push_back(anew); }
    void tilesRestored(const std::vector<std::shared_ptr<Shape>>&) override { ++restoredCalls; }
    void markForRemoval(std::vector<std::shared_ptr<Shape>>& tiles) override {
        for (size_t i = 0; i < tiles.size(); ++i)
            for (const auto& e : tiles[i]->edges())
                if (auto c = e->edge.lock())
                    if (auto child = c->shape.lock(); child && std::find(tiles.begin(), tiles.end(), child) == tiles.end())
                        tiles.push_back(child);
    }
    void deleteTiles(std::vector<std::shared_ptr<Shape>> tiles) override {
        ++deleteCalls;
        deletion = RemoveTilesEdit();
        deletion.apply(*this, tiles);
    }
};

// Squares 20 units a side on a grid, tile (x, y) at position y * columns + x,
// every shared edge joined; each row's first hangs from the tile below it,
// the others from their left neighbour, as gluing them there would.
std::vector<std::shared_ptr<Shape>> squares(int columns, int rows) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            auto tile = shapes::makeShape(Shapes::square);
            tile->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                           AffineTransform::translation(20.0 * x, 20.0 * y));
            tile->index = int64_t(tiles.size());
            tiles.push_back(tile);
        }
    linkEdgesSerially(tiles);
    for (size_t i = 1; i < tiles.size(); ++i) {
        const auto& parent = tiles[i % size_t(columns) == 0 ? i - size_t(columns) : i - 1];
        for (const auto& e : parent->edges())
            if (auto j = e->join.lock(); j && j->shape.lock() == tiles[i]) e->joinChild(j);
    }
    return tiles;
}

// Each tile in list order: kind, centre, mark, colours, group joins, its
// parent link by position and which tile and edge each edge is joined to.
std::vector<std::string> describe(const std::vector<std::shared_ptr<Shape>>& tiles) {
    const auto position = [&](const std::shared_ptr<Edge>& e) -> std::string {
        const auto t = e ? e->shape.lock() : nullptr;
        if (!t) return "-";
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i] == t) return std::to_string(i) + "." + std::to_string(e->index());
        return "gone";
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Shape& t = *tiles[i];
        char b[200];
        std::snprintf(b, sizeof b, "#%lld %d (%.4f %.4f) %d %.2f %.2f %.2f off %d from %s", (long long)t.index,
                      shapes::rawValue(t.figure().tool), t.center().x, t.center().y, int(t.marked),
                      double(t.shapeColor().red), double(t.fillColor().green), double(t.fillColor2().blue),
                      t.edgeOffset, position(t.parent.lock()).c_str());
        std::string s = b;
        for (const auto& e : t.edges()) s += std::string(" ") + (e->groupJoin ? "g" : "") + position(e->join.lock());
        for (const auto& e : t.edges())
            if (auto c = e->edge.lock()) s += " child " + position(c);
        out.push_back(s);
    }
    return out;
}

// Marks, colours and one group, so that the records have something to keep.
void decorate(const std::vector<std::shared_ptr<Shape>>& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        Shape& t = *tiles[i];
        t.marked = i % 2 == 0;
        t.setShapeColor(Color{float(i) / 10, 0.5f, 0.5f, 1});
        t.setFillColor(Color{0.1f, float(i) / 20, 0.2f, 1});
        t.setFillColor2(Color{0.3f, 0.4f, float(i) / 30, 1});
    }
    // Tiles 0 and 1 grouped, joined from both sides.
    for (const auto& e : tiles[0]->edges())
        if (auto j = e->join.lock(); j && j->shape.lock() == tiles[1]) e->groupJoin = j->groupJoin = true;
}

TEST(TileEdits, RemovingThenRevertingGivesTheTilesBackWithTheirLinksColoursAndGroups) {
    // A 3 by 2 block: 0 1 2 on the bottom row, 3 4 5 above; 3 hangs from 0.
    struct Case {
        const char* name;
        std::vector<size_t> grabbed;
        size_t left;  // tiles after the removal
    };
    // With no canvas to revive a tile through a neighbour that stays, a
    // removal takes whatever hangs from the grabbed tiles.
    const Case cases[] = {
        {"a leaf", {5}, 5},
        {"a tile with the row hanging from it", {3}, 3},
        {"the root, which hands the root to its first child first", {0}, 2},
        {"the two of the group, and the tile hanging from them", {0, 1}, 3},
        {"every tile", {0, 1, 2, 3, 4, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListTiles set;
        set.list = squares(3, 2);
        decorate(set.list);
        const auto before = describe(set.list);
        std::vector<std::shared_ptr<Shape>> grabbed;
        for (size_t i : c.grabbed) grabbed.push_back(set.list[i]);
        // As a grab does: the links as they were, then a parentless tile
        // hands the root to a child that stays.
        LinkSnapshot snapshot;
        snapshot.take(set.list);
        TileMembers members(grabbed);
        for (const auto& g : grabbed)
            if (g->parent.expired()) rerootAt(*g, members);
        RemoveTilesEdit removal(snapshot.changes(set.list));
        removal.apply(set, grabbed);
        ASSERT_EQ(set.list.size(), c.left);
        EXPECT_EQ(removal.records().size(), 6 - c.left);
        EXPECT_EQ(removal.actionName(), std::string(6 - c.left < 2 ? "Remove Tile" : "Remove Tiles"));
        for (size_t i = 0; i < set.list.size(); ++i) EXPECT_EQ(set.list[i]->index, int64_t(i));
        const auto after = describe(set.list);
        for (const auto& line : after) EXPECT_EQ(line.find("gone"), std::string::npos) << line;

        const AddTilesEdit back = removal.revert(set);
        EXPECT_EQ(describe(set.list), before);
        EXPECT_EQ(set.restoredCalls, 1);
        EXPECT_EQ(back.indices().size(), removal.records().size());
        // Onto an empty canvas the first tile back is laid as a new one.
        EXPECT_EQ(!set.laidAnew.empty() && set.laidAnew.front(), c.left == 0);

        // Its redo is the returned addition reverted: the same removal again.
        back.revert(set);
        EXPECT_EQ(set.deleteCalls, 1);
        EXPECT_EQ(describe(set.list), after);
    }
}

TEST(TileEdits, AddingThenRevertingGivesTheTilesAndLinksBefore) {
    // The records of tiles to add come from a larger block: its last
    // `added` tiles, glued to the tiles of the smaller one.
    struct Case {
        const char* name;
        int columns, rows, added;
    };
    const Case cases[] = {
        {"one tile on an end", 3, 1, 1},
        {"a row hanging from the block", 2, 2, 2},
        {"onto an empty canvas", 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = squares(c.columns, c.rows);
        decorate(whole);
        ListTiles set;
        set.list.assign(whole.begin(), whole.end() - c.added);
        for (const auto& t : set.list)
            for (const auto& e : t->edges())
                if (auto j = e->join.lock(); j && j->shape.lock()->index >= int64_t(set.list.size())) {
                    e->join.reset();
                    e->edge.reset();
                }
        std::vector<ShapeInfo> records;
        for (int64_t i = int64_t(whole.size()) - 1; i >= int64_t(set.list.size()); --i)
            records.push_back(ShapeInfo::of(*whole[size_t(i)]));
        const auto before = describe(set.list);
        AddTilesEdit addition(records, {});
        addition.apply(set);
        ASSERT_EQ(set.list.size(), whole.size());
        EXPECT_EQ(addition.indices().size(), size_t(c.added));
        auto block = squares(c.columns, c.rows);
        decorate(block);
        EXPECT_EQ(describe(set.list), describe(block)) << "the tiles come as the block has them";

        addition.revert(set);
        EXPECT_EQ(describe(set.list), before);
        EXPECT_EQ(set.deletion.records().size(), size_t(c.added));
    }
}

TEST(TileEdits, RevertingAnAdditionRemovesOnlyWhatItAdded) {
    ListTiles set;
    set.list = squares(3, 1);  // 0 - 1 - 2
    // A grab re-hung the older tile 1 under the newest tile 2.
    flipParentLink(set.list[1]->edges()[1]);
    ASSERT_EQ(set.list[1]->parent.lock()->shape.lock(), set.list[2]);
    AddTilesEdit({2}).revert(set);
    ASSERT_EQ(set.list.size(), 2u);
    EXPECT_TRUE(set.list[1]->parent.expired()) << "the older tile stays, as a root";
    EXPECT_EQ(set.list[1]->edges()[1]->join.lock(), nullptr);

    // A stale index takes nothing.
    const auto before = describe(set.list);
    AddTilesEdit({0, 7}).revert(set);
    EXPECT_EQ(describe(set.list), before);
    EXPECT_EQ(set.deleteCalls, 1);
}

TEST(TileEdits, LinksLeaveOutWhatIsNotThere) {
    ListTiles set;
    set.list = squares(3, 1);
    const auto before = describe(set.list);
    const std::vector<TileLink> links = {
        {7, 0, 1, 0},   // no such tile
        {1, 9, 1, 0},   // no such parent: a root
        {2, 1, 99, 0},  // no such parent edge: a root
        {2, 1, 1, 42},  // no such own edge: left alone after unhanging
    };
    applyLinks(set.list, links);
    EXPECT_TRUE(set.list[1]->parent.expired());
    EXPECT_TRUE(set.list[2]->parent.expired());
    EXPECT_EQ(set.list[0]->edges()[1]->edge.lock(), nullptr);
    // The snapshot gives the two changed links back by position.
    LinkSnapshot snapshot;
    ListTiles fresh;
    fresh.list = squares(3, 1);
    snapshot.take(fresh.list);
    applyLinks(fresh.list, {{1, -1, 0, 0}, {2, -1, 0, 0}});
    const auto changes = snapshot.changes(fresh.list);
    applyLinks(fresh.list, changes);
    EXPECT_EQ(describe(fresh.list), before);
    EXPECT_TRUE(snapshot.changes(fresh.list).empty()) << "a snapshot is used once";
}

}  // namespace
}  // namespace tavrik
