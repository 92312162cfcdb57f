#pragma once

// A copied group of tiles as one composite tile: its templates, the grabbed
// tile among them, and a figure of the kind `multi` whose outline is the
// group's outer border, in canvas points divided by 20 where the group lay.
// Made on the main thread and not changed afterwards; the latest group is
// `current`, shared by every open document.

#include <memory>
#include <vector>

#include "tiling/shape.h"

namespace tavrik {

class MultiShape {
public:
    // `selected` must be one of `templates`. Cuts the templates' glues to
    // tiles outside the group, removes their layers, builds a fresh tree
    // rooted at `selected` and the outline; becomes `current`.
    static std::shared_ptr<MultiShape> make(const std::shared_ptr<Shape>& selected, std::vector<std::shared_ptr<Shape>> templates);

    static std::shared_ptr<MultiShape> current();
    static void setCurrent(std::shared_ptr<MultiShape> group);

    const std::shared_ptr<Shape>& selected() const { return selected_; }
    const std::vector<std::shared_ptr<Shape>>& templates() const { return templates_; }
    // border()[i] is the template edge on edge i of the figure.
    const std::vector<std::shared_ptr<Edge>>& border() const { return border_; }
    // Shared by every candidate of the group, on every edge. Its outline and
    // variant count are set before the group is handed out and never change,
    // so the neighbour queue reads them from its thread; the derived values
    // stay lazy and only the main thread computes them.
    const std::shared_ptr<const Figure>& figure() const { return figure_; }

private:
    MultiShape() = default;
    void detachTemplates();
    void clearLinks();
    std::vector<std::shared_ptr<Edges>> collectBorderChains();
    void joinChains(std::vector<std::shared_ptr<Edges>>& chains) const;
    bool outerChain(const std::vector<std::shared_ptr<Edges>>& chains, std::vector<Vertex>& points,
                    std::shared_ptr<Edges>& ring) const;
    static std::vector<std::shared_ptr<Edge>> borderEdges(const std::shared_ptr<Edges>& ring);

    std::shared_ptr<Shape> selected_;
    std::vector<std::shared_ptr<Shape>> templates_;
    std::vector<std::shared_ptr<Edge>> border_;
    std::shared_ptr<const Figure> figure_;
};

}  // namespace tavrik
