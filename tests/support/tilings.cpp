/*
 * Builds small square tilings for tests. All tiles share one unit-square figure, and squareAt
 * gives each its place through a transformation to 20-unit cells. squaresOn numbers the tiles in
 * the order of the cells and then links their edges.
 */
#include "tilings.h"

#include <numbers>

#include "tiling/edge_linking.h"

namespace tavrik::testing_support {

std::shared_ptr<const Figure> unitSquare() {
    // Shared by the tests' threads like a catalogue figure, so finished as one.
    static const std::shared_ptr<const Figure> figure = [] {
        // Initialisation of a function's static runs once even when threads race, and the others
        // wait until finish() has returned.
        auto f = std::make_shared<Figure>(Shapes::square, "Square");
        f->setDividends({1, 1, 1, 1});
        f->pattern->update(f->vertices, *f, f->pattern->angle, 0);
        f->starPattern->update(f->vertices, *f, f->starPattern->angle, 0);
        f->finish();
        return f;
    }();
    return figure;
}

std::shared_ptr<Shape> squareAt(int x, int y, int quarterTurns) {
    auto s = Shape::make(unitSquare());
    // Turn about the cell's centre, so the tile still covers its cell.
    const auto turn = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::translation(-0.5, -0.5), AffineTransform::rotation(quarterTurns * std::numbers::pi / 2)),
        AffineTransform::translation(0.5, 0.5));
    // concat applies its first argument first: turn, scale, then move. Cell (2, 1) therefore has
    // its lower corner at (40, 20).
    s->transformation = AffineTransform::concat(AffineTransform::concat(turn, AffineTransform::scaling(20, 20)),
                                                AffineTransform::translation(20.0 * x, 20.0 * y));
    return s;
}

std::vector<std::shared_ptr<Shape>> squaresOn(const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::shared_ptr<Shape>> tiles;
    for (const auto& [x, y] : cells) {
        tiles.push_back(squareAt(x, y));
        tiles.back()->index = int64_t(tiles.size() - 1);
    }
    // Linking works on the whole list, so every tile must be in it first.
    linkEdgesSerially(tiles);
    return tiles;
}

}  // namespace tavrik::testing_support
