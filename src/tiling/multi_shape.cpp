#include "tiling/multi_shape.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "platform/check.h"
#include "tiling/grid_index.h"

namespace tavrik {

namespace {

std::mutex currentMutex;
std::shared_ptr<MultiShape>& currentGroup() {
    static std::shared_ptr<MultiShape> group;
    return group;
}

Point canvasPoint(const Edge& e) {
    const auto tile = e.shape.lock();
    TAVRIK_CHECK(tile != nullptr, "a group edge without its tile");
    return tile->transformation.apply(toPoint(e.vertex));
}

// Open edges starting at nearly the same canvas point, found through a grid
// of cells wider than the tolerance.
class StartIndex {
public:
    void add(const std::shared_ptr<Edge>& e) {
        const Point p = canvasPoint(*e);
        starts_.insert(starts_.cellOf(p.x, p.y), p);
    }
    int countAt(Point p) const {
        int count = 0;
        starts_.forEachNear(starts_.cellOf(p.x, p.y),
                            [&](const Point& q) { count += squaredDistance(p, q) < kSamePointSquaredDistance; });
        return count;
    }

private:
    GridIndex<Point> starts_{0.25};
};

}  // namespace

std::shared_ptr<MultiShape> MultiShape::current() {
    std::lock_guard lock(currentMutex);
    return currentGroup();
}

void MultiShape::setCurrent(std::shared_ptr<MultiShape> group) {
    std::shared_ptr<MultiShape> previous;
    {
        std::lock_guard lock(currentMutex);
        previous = std::move(currentGroup());
        currentGroup() = std::move(group);
    }
    // `previous` is released here, outside the lock.
}

std::shared_ptr<MultiShape> MultiShape::make(const std::shared_ptr<Shape>& selected, std::vector<std::shared_ptr<Shape>> templates) {
    TAVRIK_CHECK(selected != nullptr, "a group needs its grabbed tile");
    TAVRIK_CHECK(std::find(templates.begin(), templates.end(), selected) != templates.end(), "the grabbed tile is not in the group");
    std::shared_ptr<MultiShape> group(new MultiShape());
    auto figure = std::make_shared<Figure>(Shapes::multi, "Multi");
    figure->vertices.clear();
    group->selected_ = selected;
    group->templates_ = std::move(templates);
    group->detachTemplates();
    group->clearLinks();
    auto chains = group->collectBorderChains();
    group->joinChains(chains);
    std::vector<Vertex> points;
    std::shared_ptr<Edges> ring;
    if (group->outerChain(chains, points, ring)) group->border_ = borderEdges(ring);
    figure->vertices = std::move(points);
    figure->variantCount = int(figure->vertices.size());
    group->figure_ = std::move(figure);
    setCurrent(group);
    return group;
}


void MultiShape::detachTemplates() {
    std::unordered_set<const Shape*> group;
    for (const auto& t : templates_) group.insert(t.get());
    for (const auto& t : templates_) {
        for (const auto& e : t->edges()) {
            const auto j = e->join.lock();
            if (!j) continue;
            const auto other = j->shape.lock();
            TAVRIK_CHECK(other != nullptr, "a glued edge without its tile");
            if (group.count(other.get())) continue;
            e->join.reset();
            e->edge.reset();
            j->join.reset();
            j->edge.reset();
        }
        t->removeLayers();
        t->index = 0;
    }
}

void MultiShape::clearLinks() {
    for (const auto& t : templates_) {
        for (const auto& e : t->edges()) e->edge.reset();
        t->parent.reset();
    }
}

std::vector<std::shared_ptr<Edges>> MultiShape::collectBorderChains() {
    // First the walk over the group's glues, breadth first from the grabbed
    // tile, which builds the fresh tree; then the open edges of the visited
    // tiles in the same order.
    std::vector<Shape*> visited;
    std::deque<Shape*> work{selected_.get()};
    selected_->index = 1;
    while (!work.empty()) {
        Shape* t = work.front();
        work.pop_front();
        visited.push_back(t);
        for (const auto& e : t->edges()) {
            const auto j = e->join.lock();
            if (!j || !e->edge.expired()) continue;
            const auto other = j->shape.lock();
            TAVRIK_CHECK(other != nullptr, "a glued edge without its tile");
            if (!other->parent.expired() || other->index != 0) continue;
            e->edge = j;
            j->edge = e;
            other->parent = e;
            other->index = 1;
            work.push_back(other.get());
        }
    }

    // Where the outline passes one point twice (a hole touching the border,
    // two parts meeting at a corner), chains end at that point, so that the
    // joining can choose the continuation that keeps the group inside.
    StartIndex starts;
    for (Shape* t : visited)
        for (const auto& e : t->edges())
            if (e->join.expired()) starts.add(e);

    std::vector<std::shared_ptr<Edges>> chains;
    for (Shape* t : visited) {
        std::vector<std::shared_ptr<Edge>> current;
        std::shared_ptr<Edge> expected;
        auto closeChain = [&] {
            if (current.empty()) return;
            auto c = std::make_shared<Edges>();
            c->edges = std::move(current);
            current.clear();
            chains.push_back(std::move(c));
        };
        for (const auto& e : t->edges()) {
            if (!e->join.expired()) continue;
            const bool pinch = starts.countAt(canvasPoint(*e)) > 1;
            if (!current.empty() && (e != expected || pinch)) closeChain();
            current.push_back(e);
            expected = e->next.lock();
            TAVRIK_CHECK(expected != nullptr, "an edge ring is broken");
        }
        closeChain();
    }
    return chains;
}

void MultiShape::joinChains(std::vector<std::shared_ptr<Edges>>& chains) const {
    // The chains starting near a point, in list order, through a grid of
    // their start points with cells wider than the tolerance.
    GridIndex<size_t> starts(0.25);
    for (size_t k = 0; k < chains.size(); ++k) {
        const Point q = canvasPoint(*chains[k]->edges.front());
        starts.insert(starts.cellOf(q.x, q.y), k);
    }
    std::vector<size_t> near;
    for (const auto& c : chains) {
        const auto& last = c->edges.back();
        const auto end = last->next.lock();
        TAVRIK_CHECK(end != nullptr, "an edge ring is broken");
        const Point p = canvasPoint(*end);
        const Point from = canvasPoint(*last);
        const Point in{p.x - from.x, p.y - from.y};
        near.clear();
        starts.forEachNear(starts.cellOf(p.x, p.y), [&](size_t k) { near.push_back(k); });
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        std::shared_ptr<Edges> best;
        double bestTurn = 0;
        for (size_t k : near) {
            const auto& d = chains[k];
            if (d->used) continue;
            const auto& first = d->edges.front();
            if (squaredDistance(p, canvasPoint(*first)) >= kSamePointSquaredDistance) continue;
            // Among several continuations at one point, the rightmost turn
            // keeps the group on the left of the outline all the way round.
            const auto firstNext = first->next.lock();
            const Point to = canvasPoint(*firstNext);
            const Point out{to.x - p.x, to.y - p.y};
            const double turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
            if (!best || turn < bestTurn - 1e-12) {
                best = d;
                bestTurn = turn;
            }
        }
        if (best) {
            c->next = best;
            best->used = true;
        }
    }
}

bool MultiShape::outerChain(const std::vector<std::shared_ptr<Edges>>& chains, std::vector<Vertex>& points,
                            std::shared_ptr<Edges>& ring) const {
    double bestX = std::numeric_limits<double>::max();
    double bestArea = 0;
    bool found = false;
    for (const auto& r : chains) {
        if (!r->used) continue;
        std::vector<Vertex> walk;
        double leastX = std::numeric_limits<double>::max();
        std::shared_ptr<Edges> k = r;
        bool closed = false;
        for (size_t guard = 0; guard <= chains.size(); ++guard) {
            const auto tile = k->edges.front()->shape.lock();
            TAVRIK_CHECK(tile != nullptr, "a group edge without its tile");
            for (const auto& e : k->edges) {
                const Point q = tile->transformation.apply(toPoint(e->vertex));
                walk.push_back({q.x * 0.05, q.y * 0.05});
                leastX = std::min(leastX, q.x);
            }
            const auto n = k->next.lock();
            if (!n) break;
            n->used = false;
            if (n == r) {
                closed = true;
                break;
            }
            k = n;
        }
        if (!closed) continue;  // only a walk that comes back to its start is an outline
        double area = 0;
        for (size_t i = 0; i < walk.size(); ++i) {
            const Vertex& a = walk[i];
            const Vertex& b = walk[(i + 1) % walk.size()];
            area += a.x * b.y - b.x * a.y;
        }
        // The outer ring holds the leftmost point. A hole that touches the
        // outline there ties on it, within the same-point tolerance since the
        // two reach that point through different tiles; the outer ring is then
        // the one of larger area (a hole's ring runs the other way round, with
        // negative area).
        const bool tie = std::abs(leastX - bestX) < kSamePointDistance;
        if ((!tie && leastX < bestX) || (tie && area > bestArea)) {
            bestX = leastX;
            bestArea = area;
            points = std::move(walk);
            ring = r;
            found = true;
        }
    }
    if (!found) points.clear();
    return found;
}

std::vector<std::shared_ptr<Edge>> MultiShape::borderEdges(const std::shared_ptr<Edges>& ring) {
    std::vector<std::shared_ptr<Edge>> out(ring->edges.begin(), ring->edges.end());
    for (auto k = ring->next.lock(); k && k != ring; k = k->next.lock()) out.insert(out.end(), k->edges.begin(), k->edges.end());
    return out;
}

}  // namespace tavrik
