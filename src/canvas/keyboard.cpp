// The canvas's keys: Return places the highlighted candidate, Escape drops
// the highlight, the arrows walk the highlight from candidate to candidate.

#include <cmath>
#include <limits>

#include "canvas/view_controller.h"

namespace tavrik {

namespace {

// The offsets of c from o along the key's direction (p) and across it (q).
bool offsets(char32_t k, Vertex o, Vertex c, double& p, double& q) {
    switch (k) {
    case key::upArrow: p = c.y - o.y, q = c.x - o.x; return true;
    case key::downArrow: p = o.y - c.y, q = c.x - o.x; return true;
    case key::leftArrow: p = o.x - c.x, q = c.y - o.y; return true;
    case key::rightArrow: p = c.x - o.x, q = c.y - o.y; return true;
    default: return false;
    }
}

bool isArrow(char32_t k) {
    return k == key::upArrow || k == key::downArrow || k == key::leftArrow || k == key::rightArrow;
}

}  // namespace

bool ViewController::keyDown(const KeyEvent& event) {
    if (event.characters.empty()) return false;
    const char32_t k = event.characters.front();
    const auto highlight = search_.hovered();

    if (k == key::carriageReturn) {
        auto candidate = std::dynamic_pointer_cast<NeighborModel>(highlight);
        if (!candidate) return false;
        place(Shape::fromModel(candidate));
        commitAddedTiles();
        // The chosen candidate is placed: the hover follows the pointer again.
        pointer_.keyHighlight = false;
        if (host_) host_->requestRedraw();
        return true;
    }
    if (k == key::escape) {
        if (highlight) {
            // With the button still down the gesture is over: its release changes nothing.
            if (pointer_.buttonDown) pointer_.cancelled = true;
            clearHover();
            resetMoveLayer();
            updateHover(false);
            if (host_) host_->requestRedraw();
        }
        return true;
    }
    if (!isArrow(k)) return false;

    if (!highlight) {
        for (auto it = search_.freeCandidates().rbegin(); it != search_.freeCandidates().rend(); ++it) {
            if (!candidateFits(**it)) continue;
            showHover(*it);
            pointer_.keyHighlight = true;
            if (host_) host_->requestRedraw();
            return true;
        }
        return false;
    }

    const Vertex o = highlight->center();
    std::shared_ptr<NeighborModel> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto tools = selectedToolList();
    for (const auto& edge : search_.edges()) {
        if (edge->neighbors.empty()) continue;
        for (Shapes kind : tools) {
            for (const auto& candidate : edge->neighbors->candidates(kind)) {
                if (candidate == highlight || candidate->checked == Checked::overlapping) continue;
                double p = 0, q = 0;
                offsets(k, o, candidate->center(), p, q);
                // Strictly ahead, within 45 degrees either side, the diagonals included.
                if (!(p > 0) || !(std::abs(q) <= p)) continue;
                const double d = p * p + q * q;
                if (!(d < bestDistance)) continue;
                // Only a would-be winner is tested against the tiling.
                if (!candidateFits(*candidate)) continue;
                best = candidate;
                bestDistance = d;
            }
        }
    }
    if (best) {
        showHover(best);
        pointer_.keyHighlight = true;
        searchNeighbors(best->center());
        if (host_) host_->requestRedraw();
    }
    return true;
}

}  // namespace tavrik
