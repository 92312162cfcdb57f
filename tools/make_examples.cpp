// Grows the example documents with the canvas itself: from one tile, the
// border edge nearest the centre gets the first candidate, in a kind order of
// the example's own, that does not overlap the tiling, until no edge within
// the example's radius takes one. Writes each document into the folder given.
//
//   make-examples DIR

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "no_window.h"
#include "document/tavrik.h"
#include "figures/registration.h"
#include "tiling/catalogue.h"
#include "tiling/operations.h"

using namespace tavrik;

namespace {

using tools::NoWindow;

// The recipe for one document. The first tile, the kinds and the radius steer the growth; colours
// and settings come in only when the tiling is complete.
struct Example {
    std::string fileName;
    Shapes first;
    std::vector<Shapes> kinds;  // tried in this order at every edge
    double radius;              // canvas points from the centre
    std::function<Color(Shapes)> color;
    DocumentSettings settings;
};

// Takes a point from a tile's own coordinates to the canvas: under scaling(20, 20), (1, 0.5)
// becomes (20, 10).
Vertex onCanvas(const AffineTransform& t, Vertex v) { return {t.a * v.x + t.c * v.y + t.tx, t.b * v.x + t.d * v.y + t.ty}; }

// Measures from the canvas origin to the middle of the edge: from (20, 0) to (20, 20) the middle
// is (20, 10), about 22.4 away. An edge whose tile or successor is gone counts as infinitely far,
// so it sorts last and fails the radius test before grow() would use its tile.
double distanceOf(const Edge& edge) {
    const auto tile = edge.shape.lock();
    const auto next = edge.next.lock();
    if (!tile || !next) return INFINITY;
    const Vertex a = onCanvas(tile->transformation, edge.vertex), b = onCanvas(tile->transformation, next->vertex);
    return std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Each pass places at most one tile and then starts again from the new border, since a placed tile
// changes which edges are open. The growth ends because tiles that do not overlap run out of room
// near the centre. The root's scale of 20 sets the size for the rest, as the candidates are fitted
// to its edges.
std::string grow(const Example& example) {
    NoWindow host;
    auto canvas = ViewController::make(&host, std::make_unique<HeldScheduler>());
    canvas->viewDidLoad();
    auto root = shapes::makeShape(example.first);
    root->transformation = AffineTransform::scaling(20, 20);
    root->updateLayer();
    canvas->setShapes({root});
    // Brings the border up to date with the root, so the first pass has edges to read.
    canvas->updateBorder();

    for (;;) {
        std::vector<std::shared_ptr<Edge>> edges = canvas->borderSearch().edges();
        // Symmetric tilings have many edges at equal distance. The stable sort leaves those in
        // border order, so ties are settled by the border and not by the sorting algorithm.
        std::stable_sort(edges.begin(), edges.end(),
                         [](const auto& a, const auto& b) { return distanceOf(*a) < distanceOf(*b); });
        std::shared_ptr<NeighborModel> chosen;
        for (const auto& edge : edges) {
            // The edges are sorted, so all after the first one beyond the radius are too far as
            // well. This also guards the lock() below, because an edge without a tile is
            // infinitely far.
            if (distanceOf(*edge) > example.radius) break;
            const auto tile = edge->shape.lock();
            // The order is a priority: a later kind gets its turn at this edge only when no
            // candidate of the earlier ones fits. With octagon before square, a square goes only
            // where no octagon does.
            for (Shapes kind : example.kinds) {
                const auto& figure = figures().pointer(kind);
                for (auto& c : gluedCandidates(figure, parentEdgeMap(*edge, tile->transformation), edge, 0, figure->variantCount))
                    if (!canvas->overlapsBorder(*c)) {
                        chosen = c;
                        break;
                    }
                if (chosen) break;
            }
            if (chosen) break;
        }
        // Every edge within the radius refused every kind, so the tiling is finished.
        if (!chosen) break;
        // The commit comes within the same pass, so that the next one tests its candidates against
        // a border that includes this tile.
        canvas->place(Shape::fromModel(chosen));
        canvas->commitAddedTiles();
    }
    // Colours play no part in the growth, so they are set once at the end, on the root as well.
    for (const auto& tile : canvas->tiles()) {
        tile->setShapeColor(example.color(tile->figure().tool));
        tile->setFillColor(example.settings.fillColor);
        tile->setFillColor2(example.settings.fillColor2);
    }
    std::fprintf(stderr, "%s: %zu tiles\n", example.fileName.c_str(), canvas->tiles().size());
    return documentText(canvas->tiles(), canvas->tilesContainer(), example.settings);
}

// Red, green and blue run from 0 to 255 and are scaled to 0 to 1; alpha is given as 0 to 1
// already.
Color rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// Each recipe sits in a block with settings of its own, so nothing set for one reaches the next,
// and a field left unset keeps its default.
std::vector<Example> examples() {
    std::vector<Example> out;
    {
        DocumentSettings s;
        s.patternMode = PatternMode::shapeAndStarPattern;
        s.strokeColor = rgb(120, 40, 20);
        s.fillColor = rgb(238, 196, 92);
        // The same colour with alpha 0, so the second fill is fully transparent; the recipes below
        // do likewise.
        s.fillColor2 = rgb(238, 196, 92, 0);
        s.borderColor = rgb(90, 60, 40);
        s.borderWidth = 1;
        s.lineWidth = 3;
        out.push_back({"01-StarPattern.tavrik", Shapes::decagon,
                       {Shapes::decagon, Shapes::bowtie, Shapes::pentagon, Shapes::rhombus, Shapes::hexagon}, 150,
                       [](Shapes k) {
                           switch (k) {
                           case Shapes::decagon: return rgb(32, 96, 140);
                           case Shapes::hexagon: return rgb(200, 226, 240);
                           case Shapes::bowtie: return rgb(170, 60, 50);
                           // Covers the pentagon and the rhombus.
                           default: return rgb(240, 240, 230);
                           }
                       },
                       s});
    }
    {
        DocumentSettings s;
        s.patternMode = PatternMode::shapeAndPattern2;
        s.strokeColor = rgb(20, 60, 50);
        s.strokeColor2 = rgb(250, 240, 210);
        s.lineWidth = 2;
        s.lineWidth2 = 1;
        s.fillColor = rgb(40, 130, 110);
        s.fillColor2 = rgb(40, 130, 110, 0);
        s.borderWidth = 1;
        out.push_back({"02-Squares0And0Octagons.tavrik", Shapes::octagon, {Shapes::octagon, Shapes::square}, 130,
                       [](Shapes k) { return k == Shapes::octagon ? rgb(244, 232, 200) : rgb(196, 80, 60); }, s});
    }
    {
        DocumentSettings s;
        s.patternMode = PatternMode::shapeAndPattern;
        s.patternAngle = 60;
        s.strokeColor = rgb(60, 30, 110);
        s.fillColor = rgb(230, 200, 90);
        s.fillColor2 = rgb(230, 200, 90, 0);
        s.borderWidth = 1;
        out.push_back({"03-Dodecagons.tavrik", Shapes::dodecagon, {Shapes::dodecagon, Shapes::triangle}, 140,
                       [](Shapes k) {
                           switch (k) {
                           case Shapes::dodecagon: return rgb(236, 226, 250);
                           case Shapes::square: return rgb(120, 70, 170);
                           default: return rgb(250, 214, 120);
                           }
                       },
                       s});
    }
    {
        DocumentSettings s;
        s.patternMode = PatternMode::starPattern;
        s.strokeColor = rgb(20, 20, 60);
        s.fillColor = rgb(200, 60, 80);
        s.fillColor2 = rgb(200, 60, 80, 0);
        s.backgroundColor = rgb(250, 246, 236);
        s.lineWidth = 3;
        out.push_back({"04-Hexagons0And0Stars.tavrik", Shapes::honeycomb, {Shapes::honeycomb, Shapes::triangle}, 140,
                       [](Shapes) { return rgb(255, 255, 255, 0.9f); }, s});
    }
    {
        DocumentSettings s;
        s.patternMode = PatternMode::shapeAndAngle;
        s.patternAngle = 60;
        s.strokeColor = rgb(30, 50, 90);
        s.lineWidth = 2.5;
        s.fillColor = rgb(120, 180, 220);
        s.fillColor2 = rgb(120, 180, 220, 0);
        s.borderWidth = 0.5;
        out.push_back({"05-Angle0Pattern.tavrik", Shapes::square, {Shapes::square}, 120,
                       [](Shapes) { return rgb(252, 248, 238); }, s});
    }
    return out;
}

}  // namespace

// Returns 2 for wrong usage and 1 at the first document that fails, with those written earlier
// left in place.
int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-examples DIR\n");
        return 2;
    }
    for (const Example& example : examples()) {
        // The folder must exist, since opening a stream creates the file but no folders.
        const std::string path = std::string(argv[1]) + "/" + example.fileName;
        // Binary mode keeps the line ends as documentText() made them on every platform.
        std::ofstream out(path, std::ios::binary);
        // A stream that could not be opened stays in its failed state, so the test after the
        // writing reports that case too, though only once the tiling has been grown.
        out << grow(example);
        if (!out) {
            std::fprintf(stderr, "%s: could not be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
