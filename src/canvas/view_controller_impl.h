#pragma once

// The controller's private bookkeeping, shared by its source files.

#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/add_tiles_edit.h"
#include "canvas/remove_tiles_edit.h"
#include "canvas/tile_set.h"
#include "canvas/view_controller.h"
#include "platform/operation_queue.h"
#include "tiling/outline_overlap.h"

namespace tavrik {

namespace canvas_detail {
std::vector<Shapes>& recentToolList();
}  // namespace canvas_detail

struct ViewController::Impl {
    bool loaded = false;  // the layer tree is built
    // The document's colours in the palette, made on first use.
    std::shared_ptr<ColorList> colorList;
    std::optional<std::vector<std::shared_ptr<Pattern>>> anglePatterns;

    // The hover choice at a point among the candidates already there (no search).
    void pick(ViewController& c, Vertex at);
    struct NearCandidate {
        double distance;  // squared, from the point to the candidate's centre
        std::shared_ptr<NeighborModel> candidate;
    };
    std::vector<NearCandidate> pickList;  // pick's working list, kept for its room

    // Cancels every queued neighbour operation; group entries whose operation
    // has not finished are removed, so that the next search queues them again.
    void cancelAll(ViewController& c);
    // Takes every tile off the canvas with its layers, and everything that
    // refers to them (edit, hover, marks, queued searches), without undo.
    void dropTiles(ViewController& c);

    // The tile list as the undoable tile edits change it.
    class Tiles;
    // The undo of an edit, over the canvas's tiles.
    static void revert(ViewController& c, const AddTilesEdit& edit);
    static void revert(ViewController& c, const RemoveTilesEdit& edit);

    // The rubber band's commit: every tile in list order, inside the band
    // or not, marked, unmarked or toggled alone or with its group, each
    // test reading the marks as the turns before it left them. A group is
    // walked when its marks change, not at every member's turn, and one
    // undo action is registered per tile whose mark ends changed.
    void commitRubberband(ViewController& c, const Path& band, bool option, bool keep);

    // How far from an edge's start a candidate glued there can reach, per
    // unit of edge length: the largest diameter among the kinds offered.
    double reachFactor(const ViewController& c) const;

    // The border after the last `count` tiles of `shapes` were appended:
    // the edges they joined leave, their free edges join at the end, as a
    // full rebuild would order them. Then the search restarts.
    void extendBorder(ViewController& c, size_t count);

    // Each tile's crossing marks in canvas coordinates, kept while nothing
    // they depend on changes: the pattern (and its generation), which edges
    // are joined, the tile's two pattern line widths and its transformation.
    struct CrossingKey {
        const Pattern* pattern = nullptr;
        uint64_t generation = 0;
        uint64_t joined[2] = {0, 0};  // which edges are joined; tiles with more edges are never reused
        bool reusable = true;
        double width = 0, width2 = 0;
        AffineTransform transformation;
        friend bool operator==(const CrossingKey& a, const CrossingKey& b) {
            return a.reusable && b.reusable && a.pattern == b.pattern && a.generation == b.generation &&
                   a.joined[0] == b.joined[0] && a.joined[1] == b.joined[1] && a.width == b.width &&
                   a.width2 == b.width2 && a.transformation == b.transformation;
        }
    };
    struct CrossingEntry {
        std::weak_ptr<Shape> tile;
        CrossingKey key;
        Path path;
    };
    // One cache per crossing layer: strapwork, star pattern, angle pattern.
    std::unordered_map<const Shape*, CrossingEntry> crossingCache[3];
    uint64_t anglePatternGeneration = 1;
    // A crossing layer draws its marks through sublayers of a few hundred
    // tiles each, so that a change rebuilds only the pieces it touches
    // instead of one path over the whole tiling.
    static constexpr size_t kCrossingChunk = 256;
    struct CrossingChunk {
        std::vector<const Shape*> tiles;
        std::shared_ptr<ShapeLayer> layer;
    };
    std::vector<CrossingChunk> crossingChunks[3];
    void updateCrossingLayer(ViewController& c, int family, ShapeLayer& target);
    // Takes a crossing layer's pieces and cached marks away.
    void dropCrossingLayer(int family);
    // Set while a placement updates the marks: only these tiles can have
    // changed, when the family was brought up to date last over the tiles before.
    const std::vector<const Shape*>* crossingTouched = nullptr;
    int crossingFamily = -1;      // the family updated last
    size_t crossingTiles = 0;     // over this many tiles
    // The chunks draw with their crossing layer's stroke.
    void syncCrossingStyle(ViewController& c);


    // Puts the tiles' layers (face, border and the families made) last in the
    // containers where they rest, tile after tile.
    static void attachTiles(ViewController& c, const std::vector<std::shared_ptr<Shape>>& tiles);

    // The families of layers a tile has beside its face and border: the
    // balls, and the outer (with the rosette) and inner lines of the
    // strapwork, star and angle patterns, each family to a container. A
    // family is made for every tile the first time its containers show, and
    // from then on for every tile added: one that never shows costs nothing.
    enum Family { ballsFamily, patternFamily, pattern2Family, starFamily, star2Family, angleFamily, angle2Family };
    std::array<bool, 7> families{};
    static bool familyShown(const ViewController& c, int family);
    // Makes, styles and draws a family's layers of one tile; `attach` puts
    // them in the containers of the tile's face.
    static void makeFamily(ViewController& c, Shape& tile, int family, double outer, bool attach);
    // Every family that shows and was not made yet, for every tile.
    void makeShownFamilies(ViewController& c);
    // The families made so far, for a tile being added.
    void makeFamilies(ViewController& c, Shape& tile, bool attach);

    // Set while a pasted group's tiles are added: they are joined with the
    // tiling all at once when the last is in, as one by one they would be.
    bool joinsDeferred = false;
};

}  // namespace tavrik
