// Glues every tile kind to every tile kind and checks the canvas's overlap
// verdict of each candidate against the area it truly shares with the tile
// it is glued to (an independent polygon clipping of the candidate's outline
// inset by 1/32 of each edge, as the canvas tests it). Fails when a
// candidate that overlaps is offered or one that shares nothing is refused.
// About half a minute.
//
//   gluing-overlaps [FIRST LAST] [--list FILE]
//
// FIRST and LAST bound the case indices of the placed kind (default: all), so
// that several processes can share the work. With --list, one line per
// candidate goes to FILE: placed kind, its edge, candidate kind, own edge,
// verdict (1 overlapping), shared area in unit squares.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "no_window.h"
#include "polygon_overlap.h"
#include "figures/registration.h"
#include "tiling/catalogue.h"
#include "tiling/operations.h"

using namespace tavrik;

namespace {

using tools::NoWindow;

std::vector<Vertex> mapped(const AffineTransform& t, const std::vector<Vertex>& points) {
    std::vector<Vertex> out;
    out.reserve(points.size());
    for (const Vertex& v : points) {
        const Point p = t.apply({v.x, v.y});
        out.push_back({p.x, p.y});
    }
    return out;
}

double polygonArea(const std::vector<Vertex>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return s / 2;
}

}  // namespace

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    int first = 0, last = int(shapes::all().size()) - 1;
    const char* listPath = nullptr;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list" && i + 1 < args.size()) {
            listPath = args[i + 1].c_str();
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() == 2) {
        first = std::atoi(positional[0].c_str());
        last = std::atoi(positional[1].c_str());
    }
    FILE* list = listPath ? std::fopen(listPath, "w") : nullptr;
    if (listPath && !list) {
        std::fprintf(stderr, "cannot write %s\n", listPath);
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    figures();
    // The reference itself must hold on every figure: the triangles of an
    // outline cover exactly its area.
    for (Shapes kind : shapes::all()) {
        const auto& f = figures()[kind];
        const double whole = std::abs(polygonArea(f.vertices));
        const double self = tools::overlapArea(f.vertices, f.vertices);
        if (std::abs(self - whole) > 1e-9 * whole) {
            std::fprintf(stderr, "reference fails on %s: %.12g of %.12g\n", f.name.c_str(), self, whole);
            return 1;
        }
    }

    // In unit squares: no more than rounding shares nothing; up to the
    // tolerance's width along an edge is a sliver, which either verdict may
    // take; more overlaps.
    constexpr double kClear = 1e-12, kSliver = 1e-4;
    long long candidates = 0, flagged = 0, overlapping = 0, missed = 0, falseAlarms = 0, slivers = 0, sliversRefused = 0;
    double worstMissed = 0;
    NoWindow host;
    for (int a = first; a <= last && a < int(shapes::all().size()); ++a) {
        const Shapes placed = shapes::all()[size_t(a)];
        auto canvas = ViewController::make(&host, std::make_unique<HeldScheduler>());
        canvas->viewDidLoad();
        auto root = shapes::makeShape(placed);
        root->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
        root->updateLayer();
        canvas->setShapes({root});
        canvas->updateBorder();
        const auto outline = mapped(root->transformation, root->figure().vertices);
        for (const auto& edge : canvas->borderSearch().edges()) {
            const int e = edge->index();
            const auto map = parentEdgeMap(*edge, root->transformation);
            for (Shapes kind : shapes::all()) {
                const auto& figure = figures().pointer(kind);
                for (const auto& c : gluedCandidates(figure, map, edge, 0, figure->variantCount)) {
                    const bool verdict = canvas->overlapsBorder(*c);
                    const double area = tools::overlapArea(mapped(c->transformation, figure->points()), outline) / 400;
                    const bool truly = area > kSliver;
                    ++candidates;
                    flagged += verdict;
                    overlapping += truly;
                    if (area > kClear && !truly) {
                        ++slivers;
                        sliversRefused += verdict;
                    }
                    if (truly && !verdict) {
                        ++missed;
                        if (area > worstMissed) worstMissed = area;
                        std::printf("offered though overlapping: %s (%d) edge %d, %s (%d) own edge %d, %.6f unit squares\n",
                                    root->figure().name.c_str(), a + 1, e, figure->name.c_str(),
                                    shapes::rawValue(kind), c->edgeOffset, area);
                    }
                    if (area <= kClear && verdict) {
                        ++falseAlarms;
                        std::printf("refused though clear: %s (%d) edge %d, %s (%d) own edge %d, %.3g unit squares\n",
                                    root->figure().name.c_str(), a + 1, e, figure->name.c_str(), shapes::rawValue(kind),
                                    c->edgeOffset, area);
                    }
                    if (list)
                        std::fprintf(list, "%d,%d,%d,%d,%d,%.9g\n", a + 1, e, shapes::rawValue(kind), c->edgeOffset, int(verdict),
                                     area);
                }
            }
        }
    }
    if (list) std::fclose(list);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("placed kinds %d to %d: %lld candidates, %lld refused as overlapping, %lld overlapping by more than %g unit squares\n",
                first + 1, last + 1, candidates, flagged, overlapping, kSliver);
    std::printf("offered though overlapping: %lld (largest %.6f unit squares)\n", missed, worstMissed);
    std::printf("refused though sharing nothing: %lld\n", falseAlarms);
    std::printf("slivers (%g to %g unit squares): %lld, %lld of them refused\n", kClear, kSliver, slivers, sliversRefused);
    std::printf("%.1f s\n", seconds);
    return missed == 0 && falseAlarms == 0 ? 0 : 2;
}
