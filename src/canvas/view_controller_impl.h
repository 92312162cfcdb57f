#pragma once

// The controller's private bookkeeping, shared by its source files.

#include <map>
#include <memory>
#include <vector>

#include "canvas/view_controller.h"
#include "platform/operation_queue.h"

namespace tavrik {

namespace canvas_detail {
std::vector<Shapes>& recentToolList();
}  // namespace canvas_detail

struct ViewController::Impl {
    // The group operation queued for each edge, so that an entry whose
    // operation was cancelled before it ran to the end can be dropped and
    // searched again.
    // The hover choice at a point among the candidates already there (no search).
    void pick(ViewController& c, Vertex at);

    // Cancels every queued neighbour operation; group entries whose operation
    // has not finished are removed, so that the next search queues them again.
    void cancelAll(ViewController& c);
    // Removes a placed tile and, first, the tiles hanging from it; records them in `removed`.
    void removeShape(ViewController& c, const std::shared_ptr<Shape>& tile);

    std::map<const Edge*, std::pair<std::weak_ptr<Edge>, std::weak_ptr<Operation>>> groupOperations;
};

}  // namespace tavrik
