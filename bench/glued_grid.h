// Squares 20 units a side glued edge to edge, row by row, as a canvas links
// them: every transformation but the first comes from the gluing chain, with
// its rounding. Shared by the export benchmarks.
#pragma once

#include <memory>
#include <vector>

#include "tiling/catalogue.h"

namespace tavrik::bench {

inline std::vector<std::shared_ptr<Shape>> gluedSquareGrid(int columns, int rows) {
    std::vector<std::shared_ptr<Shape>> tiles;
    std::shared_ptr<Shape> rowStart, previous;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            auto tile = shapes::makeShape(Shapes::square);
            if (x == 0 && y == 0) {
                tile->transformation = AffineTransform::scaling(20, 20);
            } else {
                const auto& parent = x == 0 ? rowStart : previous;
                parent->edges()[x == 0 ? 2 : 1]->joinChild(tile->edges()[0]);
                tile->updateTransformation();
            }
            if (x == 0) rowStart = tile;
            previous = tile;
            tiles.push_back(tile);
        }
    }
    return tiles;
}

}  // namespace tavrik::bench
