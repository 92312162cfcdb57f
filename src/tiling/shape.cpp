/*
 * Draws one tile: paths in figure units are placed by the tile's transformation and handed to
 * layers that come into being when first asked for. The colour setters store a value and a flag,
 * then repaint the layers that exist; lazyLayer reads the same flags, so a layer made later still
 * gets those colours. The transformation is a plain field and writing it redraws nothing: a caller
 * sets it, or has updateTransformation derive it from the parent edge, and then runs the update
 * calls to refresh the paths. joinEdges and rotatedBounds work on transformed edge vertices alone
 * and touch no layer.
 */
#include "tiling/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik {

Color statusColor(ShapeStatus status, const Color& shapeColor) {
    switch (status) {
    case ShapeStatus::live: return shapeColor;
    case ShapeStatus::moving: return {1, 0, 0.39195982f, 0.8f};
    case ShapeStatus::marked: return {0, 0, 0, 0.7f};
    case ShapeStatus::copy: return {0.40157479f, 1, 0, 0.8f};
    case ShapeStatus::cut: return {0.93269688f, 0.93725491f, 0, 0.8f};
    }
    // Reached only by a value outside the enumerators, which is shown like a live tile.
    return shapeColor;
}

Shape::Shape(std::shared_ptr<const Figure> figure) : ShapeModel(std::move(figure)) {}

// The edges' links back to the tile need a shared_ptr that already owns it, so they are set here
// and not in the constructor. The constructor is private, which rules out make_shared.
std::shared_ptr<Shape> Shape::make(std::shared_ptr<const Figure> figure) {
    std::shared_ptr<Shape> tile(new Shape(std::move(figure)));
    for (const auto& e : tile->edges()) e->shape = tile;
    return tile;
}

// A model that already is a tile comes back as the same object, not a duplicate. Otherwise the new
// tile takes over the model's parent, offset, centre, transformation and border, while its edges
// are new ones made from the figure.
std::shared_ptr<Shape> Shape::fromModel(const std::shared_ptr<ShapeModel>& model) {
    TAVRIK_CHECK(model != nullptr, "no model to place");
    if (auto tile = std::dynamic_pointer_cast<Shape>(model)) return tile;
    auto tile = make(model->figurePtr());
    tile->parent = model->parent;
    tile->setCachedCenter(model->center());
    tile->edgeOffset = model->edgeOffset;
    tile->transformation = model->transformation;
    tile->setCachedBorder(model->border());
    // Must follow the transformation's assignment, since the paths are placed with the value it
    // has at this moment.
    tile->updateLayer();
    return tile;
}

// The copy takes figure, colours, transformation and group joins. Parent, edge offset, status,
// index, mark and the border's colour and width stay at the values of a new tile.
std::shared_ptr<Shape> Shape::copy() {
    auto tile = make(figurePtr());
    tile->setStrokeColor(strokeColor_);
    tile->setStrokeColor2(strokeColor2_);
    tile->setFillColor(fillColor_);
    tile->setFillColor2(fillColor2_);
    tile->setShapeColor(shapeColor_);
    tile->transformation = transformation;
    // Both calls to layer() create a missing face layer, so the source tile may gain one too. The
    // path is taken over as already placed, which fits because the transformations are equal.
    tile->layer()->setPath(layer()->path());
    tile->copyGroupJoins(*this);
    return tile;
}

// Edges are paired by index, so both tiles should list their edges in the same order. Surplus
// edges of the other tile are ignored; a tile with fewer edges than this one fails the check.
void Shape::copyGroupJoins(const Shape& other) {
    const auto& mine = edges();
    const auto& theirs = other.edges();
    TAVRIK_CHECK(theirs.size() >= mine.size(), "group joins copied from a smaller tile");
    for (size_t i = 0; i < mine.size(); ++i) mine[i]->groupJoin = theirs[i]->groupJoin;
}

// Only detaches the layers from their superlayers. The slots keep them, so hasLayers() and
// existingLayer() answer as before.
void Shape::removeLayers() {
    if (!layers_) return;
    Layers& l = *layers_;
    for (const auto* layer : {&l.face, &l.border, &l.balls, &l.pattern, &l.pattern2, &l.pattern3, &l.star, &l.star2,
                              &l.star3, &l.angle, &l.angle2, &l.angle3})
        if (*layer) (*layer)->removeFromSuperlayer();
}

void Shape::setStatus(ShapeStatus status) {
    // Repeating the current status paints nothing, so a shape colour written since then stays on
    // the face.
    if (status == status_) return;
    status_ = status;
    applyStatusColor();
}

void Shape::applyStatusColor() {
    const Color c = statusColor(status_, shapeColor_);
    // Recorded before the test for layers, so that a face or balls layer made later starts in the
    // status colour.
    faceFill_ = FaceFill::status;
    if (!layers_) return;
    if (layers_->face) layers_->face->setFillColor(c);
    if (layers_->balls) layers_->balls->setFillColor(c);
}

// In these setters the member is assigned first, because the apply call paints from the member and
// takes no argument.
void Shape::setStrokeColor(const Color& c) { strokeColor_ = c, applyStrokeColor(); }
void Shape::setStrokeColor2(const Color& c) { strokeColor2_ = c, applyStrokeColor2(); }
void Shape::setFillColor(const Color& c) { fillColor_ = c, applyFillColor(); }
void Shape::setFillColor2(const Color& c) { fillColor2_ = c, applyFillColor2(); }
void Shape::setShapeColor(const Color& c) { shapeColor_ = c, applyShapeColor(); }

// Makes the three layers of the stroke if they are missing. The raw pointers are owned by the
// tile's slots, so they must not outlive the tile.
std::array<ShapeLayer*, 3> Shape::lineLayers(int stroke) {
    switch (stroke) {
    case 1: return {patternLayer().get(), starPatternLayer().get(), angleLayer().get()};
    case 2: return {patternLayer2().get(), starPatternLayer2().get(), angleLayer2().get()};
    default: return {patternLayer3().get(), starPatternLayer3().get(), angleLayer3().get()};
    }
}

// The counterpart of lineLayers that creates nothing: an entry is null where that family has no
// such layer yet. Any stroke other than 1 or 2 means the rosette.
std::array<ShapeLayer*, 3> Shape::existingLineLayers(int stroke) const {
    if (!layers_) return {nullptr, nullptr, nullptr};
    const Layers& l = *layers_;
    switch (stroke) {
    case 1: return {l.pattern.get(), l.star.get(), l.angle.get()};
    case 2: return {l.pattern2.get(), l.star2.get(), l.angle2.get()};
    default: return {l.pattern3.get(), l.star3.get(), l.angle3.get()};
    }
}

ShapeLayer* Shape::existingLayer(LayerName name) const {
    if (!layers_) return nullptr;
    const Layers& l = *layers_;
    switch (name) {
    case LayerName::face: return l.face.get();
    case LayerName::border: return l.border.get();
    case LayerName::balls: return l.balls.get();
    case LayerName::pattern: return l.pattern.get();
    case LayerName::pattern2: return l.pattern2.get();
    case LayerName::pattern3: return l.pattern3.get();
    case LayerName::star: return l.star.get();
    case LayerName::star2: return l.star2.get();
    case LayerName::star3: return l.star3.get();
    case LayerName::angle: return l.angle.get();
    case LayerName::angle2: return l.angle2.get();
    case LayerName::angle3: return l.angle3.get();
    }
    return nullptr;
}

Shape::Layers& Shape::layers() {
    if (!layers_) layers_ = std::make_unique<Layers>();
    return *layers_;
}

// The colour setters reach the layers there are; the others take the
// colours when they are made (lazyLayer).
void Shape::applyStrokeColor() {
    // The flag is raised even when no layer exists. Without it lazyLayer would leave a new outer
    // line with the stroke colour ShapeLayer::make gave it.
    colorsSet_ |= kStroke;
    for (ShapeLayer* l : existingLineLayers(1))
        if (l) l->setStrokeColor(strokeColor_);
}
void Shape::applyStrokeColor2() {
    colorsSet_ |= kStroke2;
    for (ShapeLayer* l : existingLineLayers(2))
        if (l) l->setStrokeColor(strokeColor2_);
}
void Shape::applyFillColor() {
    colorsSet_ |= kFill;
    for (ShapeLayer* l : existingLineLayers(1))
        if (l) l->setFillColor(fillColor_);
}
void Shape::applyFillColor2() {
    colorsSet_ |= kFill2;
    // The second fill colour belongs to the rosette, stroke 3, whereas the second stroke colour
    // belongs to the inner line, stroke 2.
    for (ShapeLayer* l : existingLineLayers(3))
        if (l) l->setFillColor(fillColor2_);
}
void Shape::applyShapeColor() {
    // From here on a late face takes the shape colour, even if the status is not live; status_
    // itself keeps its value until setStatus is given a different one.
    faceFill_ = FaceFill::shape;
    if (!layers_) return;
    if (layers_->face) layers_->face->setFillColor(shapeColor_);
    if (layers_->balls) layers_->balls->setFillColor(shapeColor_);
}

// The slot must lie in *layers_, which callers ensure by going through layers(). That block is
// created once and never replaced, so the returned reference stays valid as long as the tile.
const std::shared_ptr<ShapeLayer>& Shape::lazyLayer(std::shared_ptr<ShapeLayer>& slot, Role role) {
    if (slot) return slot;
    slot = ShapeLayer::make();
    ShapeLayer& l = *slot;
    switch (role) {
    case Role::balls:
        // Every write to the balls' fill goes to the face's too, and every
        // write to their stroke and width to the border's: a balls layer
        // made late starts as theirs are.
        if (layers_->face && layers_->border) {
            l.setFillColor(layers_->face->fillColor());
            l.setStrokeColor(layers_->border->strokeColor());
            l.setLineWidth(layers_->border->lineWidth());
            l.setLineJoin(layers_->border->lineJoin());
            break;
        }
        // With the face or the border still missing there is nothing complete to imitate, so the
        // balls get just the fill a new face would get.
        [[fallthrough]];
    case Role::face:
        // While faceFill_ is none, neither test holds and the layer keeps the fill it was made
        // with.
        if (faceFill_ == FaceFill::shape) l.setFillColor(shapeColor_);
        if (faceFill_ == FaceFill::status) l.setFillColor(statusColor(status_, shapeColor_));
        break;
    case Role::outer:
        if (colorsSet_ & kStroke) l.setStrokeColor(strokeColor_);
        if (colorsSet_ & kFill) l.setFillColor(fillColor_);
        break;
    case Role::inner:
        if (colorsSet_ & kStroke2) l.setStrokeColor(strokeColor2_);
        break;
    case Role::rosette:
        if (colorsSet_ & kFill2) l.setFillColor(fillColor2_);
        break;
    // No flag records a border colour; updateLayer, updateBorderColor and updateBorderWidth write
    // the border's style directly.
    case Role::border:
        break;
    }
    return slot;
}

const std::shared_ptr<ShapeLayer>& Shape::layer() { return lazyLayer(layers().face, Role::face); }
const std::shared_ptr<ShapeLayer>& Shape::borderLayer() { return lazyLayer(layers().border, Role::border); }
const std::shared_ptr<ShapeLayer>& Shape::ballsLayer() { return lazyLayer(layers().balls, Role::balls); }
const std::shared_ptr<ShapeLayer>& Shape::patternLayer() { return lazyLayer(layers().pattern, Role::outer); }
const std::shared_ptr<ShapeLayer>& Shape::patternLayer2() { return lazyLayer(layers().pattern2, Role::inner); }
const std::shared_ptr<ShapeLayer>& Shape::patternLayer3() { return lazyLayer(layers().pattern3, Role::rosette); }
const std::shared_ptr<ShapeLayer>& Shape::starPatternLayer() { return lazyLayer(layers().star, Role::outer); }
const std::shared_ptr<ShapeLayer>& Shape::starPatternLayer2() { return lazyLayer(layers().star2, Role::inner); }
const std::shared_ptr<ShapeLayer>& Shape::starPatternLayer3() { return lazyLayer(layers().star3, Role::rosette); }
const std::shared_ptr<ShapeLayer>& Shape::angleLayer() { return lazyLayer(layers().angle, Role::outer); }
const std::shared_ptr<ShapeLayer>& Shape::angleLayer2() { return lazyLayer(layers().angle2, Role::inner); }
const std::shared_ptr<ShapeLayer>& Shape::angleLayer3() { return lazyLayer(layers().angle3, Role::rosette); }

// Kept after the first read, so a later change of the transformation does not show here.
// orientationKey() computes the key from the current transformation.
int64_t Shape::variant() {
    if (!variant_) variant_ = orientationKey();
    return *variant_;
}

int64_t Shape::orientationKey() const {
    // The symmetry is read from the table's figure for this kind, not from the vertices of the
    // tile's own figure.
    const Figure& catalogue = figures()[figure().tool];
    const int v = catalogue.variantCount;
    TAVRIK_CHECK(v >= 1, "a kind without variants");
    // The rotation in units of 1/924 degree, times the rotational symmetry k,
    // so that rotations mapping the tile onto itself share a key.
    constexpr int64_t kUnitsPerDegree = 924;
    constexpr int64_t kFullTurn = 360 * kUnitsPerDegree;
    // Enough whole turns to keep the dividend non-negative for every k up to 84.
    constexpr int64_t kTurnsAhead = 42 * kFullTurn;
    // With 4 vertices and 1 variant k is 4, so a turn of 90 degrees becomes 90 * 4 * 924 = 332640
    // units, exactly kFullTurn, and gets key 0 like no turn at all. A turn of 30 degrees gives
    // 110880, and so does 120.
    const int64_t k = int64_t(catalogue.vertices.size()) / v;
    const double turns = std::atan2(transformation.b, transformation.a) * double(k * kUnitsPerDegree) * 180 / std::numbers::pi;
    // A non-finite angle is never converted to an integer.
    const int64_t r = std::isfinite(turns) ? int64_t(std::round(turns)) : 0;
    // The remainder of a negative number is negative in C++, hence the turns added first. atan2
    // goes down to -180 degrees, which for k = 84 is -42 full turns, just what kTurnsAhead makes
    // up for. With k = 4, -30 degrees gives -110880 and ends as 221760, the key of 60 degrees.
    return (r + kTurnsAhead) % kFullTurn;
}

namespace {

// The border walk: every edge that is not group-joined, consecutive ones as
// one polyline, in figure units; not closed.
std::vector<PathElement> borderWalk(const std::vector<std::shared_ptr<Edge>>& edges) {
    // Each edge contributes its start vertex, so an edge's line is drawn only when the next edge
    // is visited. With four edges of which edge 2 is joined, the result is move v0, line v1, line
    // v2, then move v3, line v0.
    std::vector<PathElement> out;
    bool penDown = false;
    for (const auto& e : edges) {
        if (!penDown) {
            if (e->groupJoin) continue;
            out.push_back(PathElement::move(e->vertex));
            penDown = true;
        } else {
            out.push_back(PathElement::line(e->vertex));
            // The line just added ends the previous free edge at the start of this joined one, so
            // the pen lifts after it and not before.
            if (e->groupJoin) penDown = false;
        }
    }
    // A pen still down means the last edge is free, and its end is the first edge's vertex. If the
    // edges are all joined, the list stays empty.
    if (!out.empty() && penDown) out.push_back(PathElement::line(edges.front()->vertex));
    return out;
}

}  // namespace

void Shape::updateLayer() {
    layer()->setPath(mapped(figure().path()));
    updateBorderPath();
    layer()->setStrokeColor(std::nullopt);
    // Written straight to the layer without touching faceFill_. This is why lazyLayer copies a
    // late balls layer from the face and border instead of relying on the flags.
    layer()->setFillColor(shapeColor_);
    auto& border = *borderLayer();
    border.setStrokeColor(borderColor);
    border.setFillColor(std::nullopt);
    border.setLineWidth(borderWidth);
    border.setLineJoin(LineJoin::round);
    border.setLineCap(LineCap::round);
    // The balls, when they are shown, follow (and a balls layer made later starts as these).
    if (ShapeLayer* balls = existingLayer(LayerName::balls)) {
        balls->setStrokeColor(borderColor);
        balls->setFillColor(shapeColor_);
        balls->setLineWidth(borderWidth);
        balls->setLineJoin(LineJoin::round);
    }
}

Path Shape::mapped(const Path& path) const {
    // The transformation is a field that is written directly: the shared
    // placement follows it when the paths are next made.
    if (!placement_ || !(placement_->transform == transformation))
        placement_ = std::make_shared<const PathPlacement>(transformation);
    // Although const, this function may replace placement_, so calls for one tile from several
    // threads need outside synchronisation.
    return path.placed(placement_);
}

void Shape::updateBorderPath() { borderLayer()->setPath(borderPath()); }

Path Shape::borderPath() const {
    // Without group joins the walk is the figure's own, shared by its tiles.
    if (!hasGroupJoin()) return mapped(figure().borderPath());
    // This walk depends on the tile's own joins, so it is built anew on each call and not kept in
    // the figure.
    return mapped(makePath(borderWalk(edges())));
}

void Shape::updateBallsLayer(ShapeMode mode) {
    const Figure& f = figure();
    // Modes other than the two line-polygon ones named here use the first balls path.
    const Path& balls = mode == ShapeMode::smallerBallsLinePolygon ? f.ballsPath3()
                        : mode == ShapeMode::ballsLinePolygon      ? f.ballsPath2()
                                                                   : f.ballsPath();
    ballsLayer()->setPath(mapped(balls));
}


const std::shared_ptr<ShapeLayer>& Shape::layerNamed(LayerName name) {
    switch (name) {
    case LayerName::face: return layer();
    case LayerName::border: return borderLayer();
    case LayerName::balls: return ballsLayer();
    case LayerName::pattern: return patternLayer();
    case LayerName::pattern2: return patternLayer2();
    case LayerName::pattern3: return patternLayer3();
    case LayerName::star: return starPatternLayer();
    case LayerName::star2: return starPatternLayer2();
    case LayerName::star3: return starPatternLayer3();
    case LayerName::angle: return angleLayer();
    case LayerName::angle2: return angleLayer2();
    case LayerName::angle3: return angleLayer3();
    }
    return layer();
}

// Works in two steps: styling touches only the lines asked for, creating them if needed, while
// drawing also reaches layers of the family that already exist, so none of them keeps an outdated
// path.
void Shape::updateLines(LayerName outer, LayerName inner, LayerName rosette, const Pattern& pattern, bool styled,
                        bool drawn, double width, double width2, Lines lines) {
    // Lines is a bit set: all is 3 and has both bits, and Lines(0) asks for neither line.
    const bool outers = int(lines) & int(Lines::outer), inners = int(lines) & int(Lines::inner);
    if (styled) {
        if (outers) {
            ShapeLayer& o = *layerNamed(outer);
            o.setStrokeColor(strokeColor_);
            o.setFillColor(fillColor_);
            o.setLineWidth(width);
            o.setLineJoin(LineJoin::miter);
            o.setMiterLimit(4);
            o.setFillRule(FillRule::evenOdd);
        }
        if (inners) {
            ShapeLayer& i = *layerNamed(inner);
            i.setStrokeColor(strokeColor2_);
            i.setFillColor(std::nullopt);
            i.setLineWidth(width2);
            i.setLineJoin(LineJoin::miter);
            i.setMiterLimit(4);
        }
    }
    // Layers styled above keep the path they had before.
    if (!drawn) return;
    // Both strokes draw the same path; the rosette goes with the outer line.
    const bool withOuter = outers || existingLayer(outer) || existingLayer(rosette);
    const bool withInner = inners || existingLayer(inner);
    if (withOuter || withInner) {
        const Path lines1 = mapped(pattern.path());
        if (withOuter) layerNamed(outer)->setPath(lines1);
        if (withInner) layerNamed(inner)->setPath(lines1);
    }
    if (withOuter) layerNamed(rosette)->setPath(mapped(pattern.path2()));
}

void Shape::updatePatternLayers(double width, double width2, Lines lines) {
    const bool drawn = figure().pattern->pathElements.size() >= 2;
    // A pattern of fewer than two elements leaves the layers wholly alone, style included.
    // updateAngleLayers differs: it still styles them and skips only the paths.
    if (!drawn) return;
    updateLines(LayerName::pattern, LayerName::pattern2, LayerName::pattern3, *figure().pattern, true, true, width, width2,
                lines);
}

void Shape::setLinePaths(ShapeLayer& outer, ShapeLayer& inner, ShapeLayer& rosette, const Pattern& pattern) {
    outer.setPath(mapped(pattern.path()));
    inner.setPath(outer.path());  // both strokes share one path
    rosette.setPath(mapped(pattern.path2()));
}

void Shape::updatePatternPaths() { setLinePaths(*patternLayer(), *patternLayer2(), *patternLayer3(), *figure().pattern); }

void Shape::updateStarPatternLayers(double width, double width2, Lines lines) {
    updateLines(LayerName::star, LayerName::star2, LayerName::star3, *figure().starPattern, true, true, width, width2, lines);
}

void Shape::updateStarPatternPaths() {
    setLinePaths(*starPatternLayer(), *starPatternLayer2(), *starPatternLayer3(), *figure().starPattern);
}

void Shape::updateAngleLayers(const Pattern& pattern, double width, double width2, Lines lines) {
    updateLines(LayerName::angle, LayerName::angle2, LayerName::angle3, pattern, true, pattern.pathElements.size() > 1, width,
                width2, lines);
}

void Shape::anglePatternPath(const Pattern& pattern) {
    // The zero widths are never read, because styling is off; with Lines(0) the drawing step is
    // driven by the layers that exist.
    updateLines(LayerName::angle, LayerName::angle2, LayerName::angle3, pattern, false, true, 0, 0, Lines(0));
}

void Shape::updateBorderColor() {
    borderLayer()->setStrokeColor(borderColor);
    if (ShapeLayer* balls = existingLayer(LayerName::balls)) balls->setStrokeColor(borderColor);
}

void Shape::updateBorderWidth() {
    borderLayer()->setLineWidth(borderWidth);
    if (ShapeLayer* balls = existingLayer(LayerName::balls)) balls->setLineWidth(borderWidth);
}

void Shape::updateTransformation() {
    const auto p = parent.lock();
    // A tile without a living parent edge keeps its transformation.
    if (!p) return;
    const auto next = p->next.lock();
    const auto parentTile = p->shape.lock();
    TAVRIK_CHECK(next && parentTile, "the parent edge has no next edge or no tile");
    const auto own = p->edge.lock();
    // The tile's own edge enters the calculation only for a positive edgeOffset and a parent edge
    // that links back to one. Otherwise s and e stay zero and the false flag goes with them.
    const bool applyOwn = edgeOffset > 0 && own != nullptr;
    Vertex s{}, e{};
    if (applyOwn) {
        const auto ownNext = own->next.lock();
        TAVRIK_CHECK(ownNext != nullptr, "an edge ring is broken");
        s = own->vertex;
        e = ownNext->vertex;
    }
    // The parent tile's transformation goes in as it is now, so along a chain of tiles parents
    // must be updated before their children. Paths on the layers are not refreshed here.
    transformation = gluingTransformation(p->vertex, next->vertex, parentTile->transformation, s, e, applyOwn);
}

bool Shape::hasGroupJoin() const {
    for (const auto& e : edges())
        if (e->groupJoin) return true;
    return false;
}

Path Shape::outlineBezierPath() const { return mapped(figure().bezierPath()); }

Path Shape::borderBezierPath() const { return borderPath(); }

Path Shape::ballsBezierPath(double diameter) const {
    PathBuilder b;
    for (const auto& e : edges()) {
        if (e->groupJoin) continue;
        // The diameter is in figure units, since mapping comes after. A vertex at (3, 1) with
        // diameter 2 gives the box from (2, 0) to (4, 2), centred on the vertex.
        b.addEllipse({{e->vertex.x - diameter / 2, e->vertex.y - diameter / 2}, {diameter, diameter}});
    }
    return mapped(b.build());
}

std::vector<PathElement> Shape::groupOutlinePoints() const { return borderWalk(edges()); }

// Two edges match when the end of one lies on the start of the other and vice versa, both measured
// after transformation. Edges running the same way along one line are therefore not linked.
void Shape::joinEdges(Shape& other) {
    if (&other == this) return;
    const auto& mine = edges();
    const auto& theirs = other.edges();
    for (const auto& e : mine) {
        if (!e->join.expired()) continue;
        const auto en = e->next.lock();
        TAVRIK_CHECK(en != nullptr, "an edge ring is broken");
        const Point p = transformation.apply(toPoint(en->vertex));
        const Point q0 = transformation.apply(toPoint(e->vertex));
        for (const auto& f : theirs) {
            if (!f->join.expired()) continue;
            const auto fn = f->next.lock();
            TAVRIK_CHECK(fn != nullptr, "an edge ring is broken");
            const double d1 = squaredDistance(p, other.transformation.apply(toPoint(f->vertex)));
            // One pair of points this far apart ends the whole search, not just this edge; links
            // already made stay. The limit must exceed the largest vertex distance between two
            // tiles that share an edge, or such tiles could go unlinked.
            if (d1 > kFarSquaredDistance) return;
            if (d1 < kSamePointSquaredDistance) {
                const double d2 = squaredDistance(q0, other.transformation.apply(toPoint(fn->vertex)));
                if (d2 > kFarSquaredDistance) return;
                if (d2 < kSamePointSquaredDistance) {
                    // Both directions are set together, so the expired() tests above treat the two
                    // edges alike and neither is matched again while its partner lives.
                    e->join = f;
                    f->join = e;
                    if (!e->neighbors.empty()) e->neighbors.clear();
                    if (!f->neighbors.empty()) f->neighbors.clear();
                    // An edge has one partner at most, so the search moves on to this tile's next
                    // edge.
                    break;
                }
            }
        }
    }
}

std::shared_ptr<Shape> shapes::makeShape(Shapes kind) { return Shape::make(figures().pointer(kind)); }

Rect rotatedBounds(const std::vector<std::shared_ptr<Edge>>& edges, double rotation) {
    const AffineTransform r = AffineTransform::rotation(rotation * std::numbers::pi / 180);
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& e : edges) {
        const auto tile = e->shape.lock();
        if (!tile) continue;
        // Each point is turned by itself before the box is taken, so the result fits the turned
        // outline and not a turned upright box.
        const Point p = r.apply(tile->transformation.apply(toPoint(e->vertex)));
        // The first point starts the box; beginning from zeros would always pull the origin in.
        // Points (2, 3) and (5, 1) give origin (2, 1) and size 3 by 2.
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
        } else {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    if (!any) return {{0, 0}, {0, 0}};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace tavrik
