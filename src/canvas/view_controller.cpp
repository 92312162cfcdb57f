/*
 * Keeps the canvas layers, the page rectangle, the view transform and the counts in step with the
 * placed tiles, the style and the document. Style setters store a value and push it into the
 * tiles' layers and their containers; scale and rotation go through updateTransform, which refits
 * the layout before it places the layers. A tile's ball and line layers come in families, made
 * when the family's container is first shown. Crossing marks are cached per tile and drawn in
 * chunks, so they are refreshed after visibility and line widths are settled. syncFromDocument
 * ties it together: it installs waiting tiles, then takes over the settings in an order the later
 * steps rely on.
 */
#include "canvas/view_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "canvas/document_access.h"
#include "canvas/gesture.h"
#include "canvas/view_controller_impl.h"
#include "document/document.h"
#include "platform/check.h"
#include "platform/color_list.h"
#include "tiling/catalogue.h"
#include "tiling/crossing_marks.h"
#include "tiling/edge_linking.h"
#include "tiling/grid_index.h"

namespace tavrik {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A window rectangle the layout can divide by.
bool usable(const Rect& r) { return finite(r) && r.size.width > 0 && r.size.height > 0; }

// ⌈v⌉ as an integer, or nothing when v is not a size an integer can hold.
std::optional<int64_t> ceilingSize(double v) {
    // The bound keeps the cast defined and the value exact, since doubles hold whole numbers
    // exactly up to 2^53, about 9e15. So 100.6 gives 101, while NaN, infinity and negative sizes
    // give nothing.
    if (!std::isfinite(v) || v < 0 || v > 1e15) return std::nullopt;
    return int64_t(std::ceil(v));
}

}  // namespace

const std::vector<Shapes>& recentTools() { return canvas_detail::recentToolList(); }

// The list keeps the order of first use: adding a kind that is already there does not move it.
void addRecentTool(Shapes kind) {
    auto& list = canvas_detail::recentToolList();
    if (std::find(list.begin(), list.end(), kind) == list.end()) list.push_back(kind);
}

namespace canvas_detail {
// Reached through a static pointer, the list has no destructor run at exit, so other static
// objects may still use it while they are torn down.
std::vector<Shapes>& recentToolList() {
    static auto* list = new std::vector<Shapes>();  // process-wide, never freed
    return *list;
}
}  // namespace canvas_detail

// The controller owns the scheduler and the scheduler keeps the callback, so a strong pointer in
// the callback would be a cycle that keeps both alive. A notice that arrives after the canvas is
// gone fails the lock and does nothing. The callback is set here, not in the constructor, because
// a weak pointer needs the shared owner to exist first.
std::shared_ptr<ViewController> ViewController::make(CanvasHost* host, std::unique_ptr<NeighborScheduler> scheduler) {
    std::shared_ptr<ViewController> controller(new ViewController(host, std::move(scheduler)));
    std::weak_ptr<ViewController> weak = controller;
    controller->scheduler_->setResultsReady([weak] {
        if (auto c = weak.lock()) c->neighborResultsArrived();
    });
    return controller;
}

ViewController::ViewController(CanvasHost* host, std::unique_ptr<NeighborScheduler> scheduler)
    : host_(host), scheduler_(std::move(scheduler)), impl_(std::make_unique<Impl>()) {
    // Checked once, so that make() and the destructor can use the scheduler without a test.
    TAVRIK_CHECK(scheduler_ != nullptr, "a canvas needs a scheduler for its neighbour search");
}

ViewController::~ViewController() {
    // Searches still queued would work for a canvas that is going away.
    scheduler_->cancelAllOperations();
    // The document's colours leave the palette with its window.
    if (impl_->colorList) colorLists().removeList(*impl_->colorList);
    // The tiles' layers go with their containers; taking them out one by one
    // first would only cost time when a large document closes.
}

// Both pointers change together, so the undo manager is never one of an earlier document; null
// clears both. The tiles and settings are not touched here, syncFromDocument brings them in.
void ViewController::setDocument(Document* document) {
    document_ = document;
    undoManager_ = document ? document->undoManager() : nullptr;
}

void ViewController::setBackgroundColor(const Color& color) {
    style_.backgroundColor = color;
    if (host_) host_->requestRedraw();
}

int64_t ViewController::selectedShapeCount() const { return placed_.markedCount(); }
bool ViewController::hasSelectedShapes() const { return placed_.anyMarked(); }
int64_t ViewController::edgeCount() const { return placed_.edgeCount(); }
int64_t ViewController::vertexCount() const { return placed_.vertexCount(); }

void ViewController::viewDidLoad() {
    // The flag is set before the layers are built, so a repeated or nested call cannot build them
    // twice.
    if (impl_->loaded) return;
    impl_->loaded = true;
    if (host_) windowController_ = host_->windowController();
    layers_.build();
}

// Made on first use, one per kind, at the position shapes::index gives. updateAnglePatterns
// changes them in place, so a pointer to one stays the same while its contents change.
std::vector<std::shared_ptr<Pattern>>& ViewController::anglePatterns() {
    if (!impl_->anglePatterns) impl_->anglePatterns = makePatterns();
    return *impl_->anglePatterns;
}

// ---------------------------------------------------------------------------
// Visibility and line widths

void ViewController::updateShapeLayerVisibility() {
    // Faces and balls are decided apart: polygon mode hides the balls, balls mode hides the faces,
    // the other modes show both. The dragged containers follow the resting ones, so a tile looks
    // the same while it is carried.
    const bool tiles = pattern_mode::showsTiles(style_.patternMode);
    const bool faces = tiles && style_.shapeMode != ShapeMode::balls;
    const bool balls = tiles && style_.shapeMode != ShapeMode::polygon;
    for (auto& l : {layers_.tiles(), layers_.borders(), layers_.moveTiles(), layers_.moveBorders()}) l->setHidden(!faces);
    for (auto& l : {layers_.balls(), layers_.moveBalls()}) l->setHidden(!balls);
}

void ViewController::shapeModeDidChange(ShapeMode from) {
    updateShapeLayerVisibility();
    // True when exactly one of the old and new modes is m, that is when m was entered or left. The
    // balls are redrawn only for the two modes asked about below: a change from polygon to balls
    // leaves the ball layers as they are and just shows them.
    const auto differs = [&](ShapeMode m) { return (from == m) != (style_.shapeMode == m); };
    if (impl_->families[Impl::ballsFamily] && (differs(ShapeMode::ballsLinePolygon) || differs(ShapeMode::smallerBallsLinePolygon)))
        for (auto& tile : placed_.list()) tile->updateBallsLayer(style_.shapeMode);
    // Must follow the visibility update, because a family is made when its container is found
    // showing.
    impl_->makeShownFamilies(*this);
}

void ViewController::updateMarkHighlight() { layers_.fillMarks(marks_.filled()); }

// The outer stroke leaves room for lineWidth2 on each side of the inner line: widths 3 and 1 give
// 3 + 2 · 1 = 5 in the double-line modes and 3 otherwise.
double ViewController::totalLineWidth() const {
    return pattern_mode::doubleLines(style_.patternMode) ? style_.lineWidth + 2 * style_.lineWidth2 : style_.lineWidth;
}

// The tiles' widths go first, because the crossing cache reads them from the pattern layers to
// tell whether a tile's marks are stale. Families not made yet have no layer here and get their
// width when they are made.
void ViewController::updateLineWidths() {
    const double t = totalLineWidth();
    using L = Shape::LayerName;
    for (auto& tile : placed_.list()) {
        for (L name : {L::pattern, L::star, L::angle})
            if (ShapeLayer* l = tile->existingLayer(name)) l->setLineWidth(t);
        for (L name : {L::pattern2, L::star2, L::angle2})
            if (ShapeLayer* l = tile->existingLayer(name)) l->setLineWidth(style_.lineWidth);
    }
    updateCrossings();
    // With a total of 5 and an inner line of 3 the marks are 1 wide, the part that shows on one
    // side.
    for (auto& l : {layers_.crossings(), layers_.starCrossings(), layers_.angleCrossings()}) l->setLineWidth((t - style_.lineWidth) / 2);
    // updateCrossings copied the containers' style before this new width was set, so the chunks
    // need it once more.
    impl_->syncCrossingStyle(*this);
}

void ViewController::updateBorderWidth(double width) {
    style_.borderWidth = width;
    for (auto& tile : placed_.list()) {
        tile->borderWidth = width;
        tile->borderLayer()->setLineWidth(width);
        if (ShapeLayer* balls = tile->existingLayer(Shape::LayerName::balls)) balls->setLineWidth(width);
    }
}

void ViewController::setLineWidth(double width) {
    style_.lineWidth = width;
    updateLineWidths();
}

void ViewController::setLineWidth2(double width) {
    style_.lineWidth2 = width;
    updateLineWidths();
}

void ViewController::setPatternMode(PatternMode mode) {
    style_.patternMode = mode;
    updatePatternLayers();
}

void ViewController::setShapeMode(ShapeMode mode) {
    // The old mode is kept because shapeModeDidChange compares it with the stored new one.
    const ShapeMode old = style_.shapeMode;
    style_.shapeMode = mode;
    shapeModeDidChange(old);
}

void ViewController::setScale(double value) {
    // A NaN or infinite scale would spread through the whole layout, so it is dropped; an
    // unchanged one saves the refit.
    if (!std::isfinite(value) || value == layout_.scale()) return;
    layout_.setScale(value);
    updateTransform(false, 1);
}

void ViewController::setRotation(double degrees) {
    if (!std::isfinite(degrees) || degrees == layout_.rotation()) return;
    layout_.setRotation(degrees);
    updateTransform(false, 1);
    // Snapping measures the tiles in the turned frame, so a new angle may put the sides on other
    // vertices. It is done here too because updateTransform may return early, without a window or
    // while Control is held.
    setSnappedPageBounds(snapPageBounds(layout_.manualPageBounds()));
}

// ---------------------------------------------------------------------------
// Page rectangle

void ViewController::setPageBounds(const Rect& bounds) {
    // The content's box is stored in any case, but it becomes the manual page only while the
    // document has no page of its own. Without a document the page rectangle is not snapped from
    // here.
    layout_.setPageBounds(bounds);
    if (!document_) return;
    if (!canvas_document::pageBounds(*document_).isEmpty()) return;
    if (layout_.manualPageBounds() == bounds) return;
    layout_.setManualPageBounds(bounds);
    setSnappedPageBounds(snapPageBounds(layout_.manualPageBounds()));
}

void ViewController::setSnappedPageBounds(const Rect& bounds) {
    updateExportSize(layout_.setSnappedPageBounds(bounds));
}

// Does nothing when the rectangle is the one before. That comparison also ends the recursion
// through updatePageBoundsLayer, which sets the snapped rectangle again from inside this call.
void ViewController::updateExportSize(const Rect& previous) {
    if (layout_.snappedPageBounds() == previous) return;
    updatePageBoundsLayer();
    updateBoundsLayer();
    if (!document_) return;
    // Sizes are rounded up so that a partly covered pixel is kept: scale 2 and width 50.3 give
    // 101. Both sides must be valid, or neither is stored.
    const double s = canvas_document::exportScale(*document_);
    const auto w = ceilingSize(s * layout_.snappedPageBounds().size.width);
    const auto h = ceilingSize(s * layout_.snappedPageBounds().size.height);
    // A page or scale that is not a finite size leaves the export size as it was.
    if (w && h) canvas_document::setExportSize(*document_, *w, *h);
}

// With an automatic page the snapped rectangle is replaced by the content's box grown by 20 on
// each side: 100 × 60 at the origin becomes 140 × 100 at (-20, -20). The grown box depends on
// pageBounds alone, so the nested call arrives at the same rectangle and updateExportSize stops
// there.
void ViewController::updatePageBoundsLayer() {
    const bool automatic = !document_ || canvas_document::pageBounds(*document_).isEmpty();
    if (automatic) {
        const Rect grown{{layout_.pageBounds().origin.x - 20, layout_.pageBounds().origin.y - 20},
                         {layout_.pageBounds().size.width + 40, layout_.pageBounds().size.height + 40}};
        setSnappedPageBounds(grown);
    }
    layers_.page()->setPath(PathBuilder().addRect(layout_.snappedPageBounds()).build());
}

// Moves each side of the rectangle to the nearest tile vertex or edge midpoint, measured in the
// turned frame. The rectangle comes back unchanged when there are no border edges to start from,
// or while Option is held.
Rect ViewController::snapPageBounds(const Rect& r) const {
    if (search_.edges().empty()) return r;
    if (host_ && (host_->modifierFlags() & modifier::option)) return r;
    const Point lo{r.minX(), r.minY()};
    const Point hi{r.maxX(), r.maxY()};
    const Vertex first = search_.edges().front()->vertex;
    Point bestLo = toPoint(first), bestHi = toPoint(first);
    Point dLo{std::abs(bestLo.x - lo.x), std::abs(bestLo.y - lo.y)};
    Point dHi{std::abs(bestHi.x - hi.x), std::abs(bestHi.y - hi.y)};
    const auto turn = AffineTransform::rotation(layout_.rotation() * std::numbers::pi / 180);
    // The four sides are matched apart from each other, so the left side may come from one tile
    // and the top from another. For a side at 10 with points at 7 and 12 the 12 wins, 2 against 3;
    // at equal distance the point found first stays.
    const auto consider = [&](Point c) {
        if (std::abs(c.x - lo.x) < dLo.x) bestLo.x = c.x, dLo.x = std::abs(c.x - lo.x);
        if (std::abs(c.y - lo.y) < dLo.y) bestLo.y = c.y, dLo.y = std::abs(c.y - lo.y);
        if (std::abs(c.x - hi.x) < dHi.x) bestHi.x = c.x, dHi.x = std::abs(c.x - hi.x);
        if (std::abs(c.y - hi.y) < dHi.y) bestHi.y = c.y, dHi.y = std::abs(c.y - hi.y);
    };
    for (const auto& tile : placed_.list()) {
        const auto t = AffineTransform::concat(tile->transformation, turn);
        for (const auto& edge : tile->edges()) {
            // An edge whose successor is gone still offers its vertex, just no midpoint.
            const auto next = edge->next.lock();
            consider(t.apply(toPoint(edge->vertex)));
            if (next)
                consider(t.apply({(edge->vertex.x + next->vertex.x) / 2, (edge->vertex.y + next->vertex.y) / 2}));
        }
    }
    return Rect{bestLo, {bestHi.x - bestLo.x, bestHi.y - bestLo.y}};
}

// ---------------------------------------------------------------------------
// View transform

void ViewController::updateTransform(bool animated, double duration) {
    // Holding Control freezes the view: neither the fit nor the layers change.
    if (!host_ || (host_->modifierFlags() & modifier::control)) return;
    if (!host_->isInWindow()) return;
    // Animated, the layout's layer changes take the given time; otherwise they show at once.
    const auto timed = [&](Transaction& t) {
        if (animated)
            t.setAnimationDuration(duration);
        else
            t.setDisableActions(true);
    };
    {
        // This transaction closes before the next opens. The layout has to be done first, since
        // the two transforms below are computed from the offset and scale factor it sets.
        Transaction layout;
        timed(layout);
        updateContentLayout();
    }
    const Rect R = host_->contentRect();
    if (!usable(R)) return;
    const auto page = layout_.pageTransform(R.size);
    const auto tiling = layout_.tilingTransform(R.size);
    // Nothing moved on screen, so the layers and shadows are left alone; pointer moves often end
    // here.
    if (tiling == layers_.content()->transform()) return;
    // Shadows are turned with the layout's angle, outside the timed placement below.
    layers_.turnShadows(layout_.radians());
    Transaction placement;
    timed(placement);
    layers_.content()->setTransform(tiling);
    layers_.page()->setTransform(page);
    updateBoundsLayer();
}

void ViewController::updateContentLayout() {
    // The box changes only with the border or the rotation; pointer moves reuse it.
    const Box box = search_.contentBox(layout_.rotation());
    const double minX = box.min.x, minY = box.min.y, maxX = box.max.x, maxY = box.max.y;
    const double W = maxX - minX, H = maxY - minY;
    // Page and offset are set before the window is looked at, so they follow the tiles even
    // without one.
    setPageBounds(Rect{{minX, minY}, {W, H}});
    layout_.setOffset({-(minX + maxX) / 2, -(minY + maxY) / 2});
    if (!host_ || !host_->isInWindow()) return;
    const Rect R = host_->contentRect();
    // A window without area, or a tiling without a finite size, keeps the last fit.
    if (!usable(R) || !std::isfinite(W) || !std::isfinite(H)) return;
    // Fits the box with 80 to spare, but 0.0025 = 1/400 caps the enlargement, so a box narrower
    // than 320 grows no further. In an 800 × 600 window a 320 × 240 box gives min(800 · 0.0025,
    // 600 · 0.0025) = 1.5, the cap deciding the height since 1/320 is larger.
    layout_.setScaleFactor(std::min(R.size.width * std::min(1 / (W + 80), 0.0025), R.size.height * std::min(1 / (H + 80), 0.0025)));
    // Where the cap does not act, the scale factor is the inverse of the larger quotient and the
    // extent is simply the user's scale; with the cap it is smaller. The pointer therefore starts
    // to steer the view at a scale of about 20.
    const double extent = std::max((W + 80) / R.size.width, (H + 80) / R.size.height) * layout_.scaleFactor() * layout_.scale();
    if (extent > 20 + 1.0 / 512) {
        const Point mouse = host_->mouseLocation();
        if (!std::isfinite(mouse.x) || !std::isfinite(mouse.y)) return;
        // The pointer's place in the window, from -0.5 to 0.5, chooses the same place in the
        // content: at three quarters of the width fx is 0.25 and the centre moves by W/4. The
        // clamp keeps a pointer outside the window from pushing the content further.
        const double fx = std::clamp(mouse.x / R.size.width - 0.5, -0.5, 0.5);
        const double fy = std::clamp(mouse.y / R.size.height - 0.5, -0.5, 0.5);
        layout_.setOffset({layout_.offset().x - W * fx, layout_.offset().y - H * fy});
    }
}

void ViewController::updateBoundsLayer() {
    if (!layers_.image() || !host_ || !host_->isInWindow()) return;
    const Rect R = host_->contentRect();
    if (!usable(R)) return;
    // A copy, used below to redraw the outline at the image's current bounds.
    const Rect b = layers_.image()->bounds();
    // The image lies in the page's frame: the tiling's turned frame, unturned on screen.
    layers_.image()->setTransform(layout_.pageTransform(R.size));
    // An empty path means that no outline is shown, and it stays that way.
    if (!layers_.image()->path().isEmpty())
        layers_.image()->setPath(PathBuilder().addRect(b).build());
}

namespace {
// Whether the rectangle is off the bitmap's aspect by more than the tolerance.
bool offAspect(const PageLayout::ImageSize& bitmap, const Rect& b) {
    // Multiplied crosswise, so a zero side needs no division: a 400 × 200 bitmap in a 100 × 50
    // rectangle gives 400 · 50 - 200 · 100 = 0.
    return std::abs(bitmap.pixelsWide * b.size.height - bitmap.pixelsHigh * b.size.width) > 1.0 / 512;
}
}  // namespace

// Keeps the width and the centre and corrects the height. A 400 × 200 bitmap in bounds 100 × 80
// gets height 50, and the origin moves up the axis by (80 - 50) / 2 = 15.
void ViewController::fitImageHeight() {
    if (!layers_.image() || !layout_.imageSize() || !offAspect(*layout_.imageSize(), layers_.image()->bounds())) return;
    // An empty bitmap gives no aspect to keep.
    if (!(layout_.imageSize()->pixelsWide > 0) || !std::isfinite(layout_.imageSize()->pixelsHigh)) return;
    Rect b = layers_.image()->bounds();
    const double h = b.size.width / layout_.imageSize()->pixelsWide * layout_.imageSize()->pixelsHigh;
    // The shift needs the old height, so it comes before the height is replaced.
    b.origin.y += (b.size.height - h) / 2;
    b.size.height = h;
    layers_.image()->setBounds(b);
}

// The counterpart that keeps the height: the same bitmap in bounds 100 × 80 gets width 160, and
// the origin's x moves by (100 - 160) / 2 = -30, so the image grows to both sides.
void ViewController::fitImageWidth() {
    if (!layers_.image() || !layout_.imageSize() || !offAspect(*layout_.imageSize(), layers_.image()->bounds())) return;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(layout_.imageSize()->pixelsHigh > 0) || !std::isfinite(layout_.imageSize()->pixelsWide)) return;
    Rect b = layers_.image()->bounds();
    const double w = b.size.height / layout_.imageSize()->pixelsHigh * layout_.imageSize()->pixelsWide;
    b.origin.x += (b.size.width - w) / 2;
    b.size.width = w;
    layers_.image()->setBounds(b);
}

// Takes a location in the root frame back into the tiles' own space. A transform that cannot be
// inverted, such as one with scale zero, leaves just the offset from the layer's position.
Vertex ViewController::canvasPoint(Point location) const {
    const Point local = location - layers_.tiles()->position();
    const auto toRoot = layers_.tiles()->toRoot();
    if (!toRoot.isInvertible()) return toVertex(local);
    const Point p = toRoot.inverted().apply(location);
    return toVertex(p);
}

// ---------------------------------------------------------------------------
// Counts

void ViewController::updateCounts() {
    auto* wc = windowController_;
    if (wc) wc->setCountTitle(std::to_string(placed_.list().size()));
    // The recount runs even without a window, since the edge, vertex and selection counts are
    // answered from it.
    placed_.recount();
    if (!wc) return;
    for (int raw = 1; raw <= kCatalogueCount; ++raw) {
        // The optional is read unchecked, so each raw value from 1 to kCatalogueCount must name a
        // kind.
        const Shapes kind = *shapes::fromRawValue(raw);
        const auto n = placed_.count(kind);
        // A kind with no tiles shows its name, the others show their number.
        wc->setToolbarItemLabel(kind, n == 0 ? std::string(shapes::displayName(kind)) : std::to_string(n));
    }
    wc->updatePalette();
}

void ViewController::renumberTiles() {
    renumber(placed_.list());
}

// ---------------------------------------------------------------------------
// Pushes from the document

void ViewController::shapeColorWillChange(const Color& to) {
    // Compares with the stored colour, so it has to run before the new one is stored.
    if (to != style_.shapeColor && document_) canvas_document::shapeColorWillChange(*document_);
}

void ViewController::shapeColorDidChange(const Color& from) {
    if (from != style_.shapeColor && document_) canvas_document::shapeColorDidChange(*document_);
    if (host_ && host_->isInWindow() && pointer_.action == DragAction::color) host_->invalidateCursorRects();
}

// Notice, store, notice: each of the two calls compares against the stored colour, so swapping the
// steps would lose one of them. Setting the colour already in use tells the document nothing.
void ViewController::setShapeColorValue(const Color& color) {
    const Color old = style_.shapeColor;
    shapeColorWillChange(color);
    style_.shapeColor = color;
    shapeColorDidChange(old);
}

void ViewController::updateStrokeColor(const Color& color) {
    for (auto& tile : placed_.list()) tile->setStrokeColor(color);
    for (auto& l : {layers_.crossings(), layers_.starCrossings(), layers_.angleCrossings()}) l->setStrokeColor(color);
    // The crossing chunks do the drawing and hold their own copy of the containers' colour.
    impl_->syncCrossingStyle(*this);
}

void ViewController::updateStrokeColor2(const Color& color) {
    for (auto& tile : placed_.list()) tile->setStrokeColor2(color);
}

void ViewController::updateShadowColor(const Color& color) {
    for (auto& l : {layers_.pattern(), layers_.star(), layers_.angle()}) l->setShadowColor(color);
}

void ViewController::updateBorderColor(const Color& color) {
    for (auto& tile : placed_.list()) {
        tile->borderColor = color;
        tile->borderLayer()->setStrokeColor(color);
        if (ShapeLayer* balls = tile->existingLayer(Shape::LayerName::balls)) balls->setStrokeColor(color);
    }
}

void ViewController::updatePatternLayers() {
    // The mode's index decides the containers: 0 shows the outer pattern lines, 6 the outer and
    // inner ones, 9 both star lines, 11 the outer angle lines, 13 both. Indices 4, 5 and 10 show
    // no lines at all.
    const int i = pattern_mode::index(style_.patternMode);
    const bool pattern1 = i == 0 || i == 2 || i == 6 || i == 8;
    const bool pattern2 = i == 6 || i == 8;
    const bool star1 = i == 1 || i == 3 || i == 7 || i == 9;
    const bool star2 = i == 7 || i == 9;
    const bool angle1 = i >= 11;
    const bool angle2 = i == 13 || i == 14;
    // The line containers, resting and dragged alike: the last six of the nine.
    const bool shown[] = {pattern1, pattern2, star1, star2, angle1, angle2};
    const auto resting = layers_.resting(), dragged = layers_.dragged();
    for (size_t k = 0; k < std::size(shown); ++k) {
        // The offset of 3 passes over the containers for faces, borders and balls.
        resting[k + 3]->setHidden(!shown[k]);
        dragged[k + 3]->setHidden(!shown[k]);
    }
    updateCrossingVisibility();
    updateShapeLayerVisibility();
    impl_->makeShownFamilies(*this);
    updateMarkHighlight();
    // Comes last: it picks the crossing family by which container is showing and reads the widths
    // of layers that may just have been made.
    updateLineWidths();
}

void ViewController::updateAnglePatterns() {
    // These angles, in degrees, hold when there is neither document nor window; the document's
    // settings win over the window's.
    double a = 90, b = 0;
    if (document_) {
        const auto s = canvas_document::settings(*document_);
        a = s.patternAngle, b = s.patternAngle2;
    } else if (windowController_) {
        a = windowController_->patternAngle(), b = windowController_->patternAngle2();
    }
    auto& patterns = anglePatterns();
    // A pattern keeps its address when it changes, so the pointer in a crossing key would still
    // match. The raised generation is what makes the cached angle marks stale.
    ++impl_->anglePatternGeneration;  // the patterns change in place
    const FigureTable& table = figures();
    for (Shapes kind : shapes::all()) {
        const Figure& figure = table[kind];
        patterns[size_t(shapes::index(kind))]->update(figure.vertices, figure, a * std::numbers::pi / 180,
                                                      b * std::numbers::pi / 180);
    }
    if (impl_->families[Impl::angleFamily] || impl_->families[Impl::angle2Family])
        for (auto& tile : placed_.list()) {
            // A kind without a pattern is skipped; a negative index turns into a huge size_t and
            // fails the same test.
            const auto k = size_t(shapes::index(tile->figure().tool));
            if (k < patterns.size()) tile->anglePatternPath(*patterns[k]);
        }
    updateAngleCrossings();
}

void ViewController::updateNeighborModels() {
    // The list is rebuilt from the selected tools, one candidate per tool in their order, and then
    // the view is fitted again with a short animation.
    search_.freeCandidates().clear();
    for (Shapes kind : selectedToolList()) {
        std::shared_ptr<const Figure> figure;
        if (kind == Shapes::multi) {
            // Without a copied group there is nothing to offer for the group kind.
            if (!multiShape_) continue;
            figure = multiShape_->figure();
        } else {
            figure = figures().pointer(kind);
        }
        auto candidate = std::make_shared<NeighborModel>(figure);
        candidate->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
        search_.freeCandidates().push_back(std::move(candidate));
    }
    updateTransform(true, 0.1);
}

// Works on two levels. Each tile's marks are cached under a key of what decides them, and runs of
// kCrossingChunk tiles in list order share one layer with their joined path. A change to one tile
// then recomputes that tile's path and rebuilds one chunk. The cache is trusted between calls, so
// anything new that affects the marks must go into the key.
void ViewController::Impl::updateCrossingLayer(ViewController& c, int family, ShapeLayer& target) {
    auto& cache = crossingCache[family];
    auto& chunks = crossingChunks[family];
    auto& patterns = c.anglePatterns();
    const size_t n = c.placed_.list().size();
    // Rounds up: one tile beyond a full chunk opens another, and no tiles need no chunk.
    const size_t chunkCount = (n + kCrossingChunk - 1) / kCrossingChunk;
    std::vector<bool> dirty(chunkCount, false);
    size_t live = 0;
    // A placement names the tiles it touched; otherwise every tile is checked.
    std::vector<size_t> positions;
    // The short way needs the previous run to have been for the same family and the list not to
    // have shrunk since; otherwise the untouched tiles' cached paths may not be there or up to
    // date.
    const bool partial = crossingTouched && crossingFamily == family && crossingTiles <= n;
    if (partial) {
        // A touched tile is used only if the list holds it at its own index, so a tile already
        // taken out is passed over.
        for (const Shape* t : *crossingTouched)
            if (t->index >= 0 && size_t(t->index) < n && c.placed_.list()[size_t(t->index)].get() == t) positions.push_back(size_t(t->index));
        // Tiles appended since the last run have no cache entry yet. One that was also touched is
        // listed twice, which costs a second look.
        for (size_t i = crossingTiles; i < n; ++i) positions.push_back(i);
    }
    const size_t passes = partial ? positions.size() : n;
    for (size_t pass = 0; pass < passes; ++pass) {
        const size_t i = partial ? positions[pass] : pass;
        const auto& tile = c.placed_.list()[i];
        const Pattern* pattern = nullptr;
        uint64_t generation = 0;
        if (family == 0) {
            pattern = tile->figure().pattern.get();
        } else if (family == 1) {
            pattern = tile->figure().starPattern.get();
        } else {
            const auto k = size_t(shapes::index(tile->figure().tool));
            if (k < patterns.size()) pattern = patterns[k].get();
            // Only the angle patterns change in place; for the other two families the generation
            // stays 0 and the pattern's address is enough.
            generation = anglePatternGeneration;
        }
        CrossingKey key;
        key.pattern = pattern;
        key.generation = generation;
        const ShapeLayer* outerLayer = tile->existingLayer(Shape::LayerName::pattern);
        const ShapeLayer* innerLayer = tile->existingLayer(Shape::LayerName::pattern2);
        key.width = outerLayer ? outerLayer->lineWidth() : 0;
        key.width2 = innerLayer ? innerLayer->lineWidth() : 0;
        key.transformation = tile->transformation;
        const auto& edges = tile->edges();
        // One bit per edge tells whether it is joined: edge 70 is bit 6 of word 1. The bits end at
        // 128, so a tile with more edges is marked as not reusable.
        key.reusable = edges.size() <= 128;
        for (size_t j = 0; j < edges.size() && j < 128; ++j)
            if (!edges[j]->join.expired()) key.joined[j / 64] |= uint64_t(1) << (j % 64);
        // Entries are found by the tile's address, and a new tile may get the address of a freed
        // one. The weak pointer tells them apart; in a fresh entry it is empty, so the path is
        // built.
        auto& entry = cache[tile.get()];
        if (entry.tile.lock() != tile || !(entry.key == key)) {
            PathBuilder one;
            if (pattern) {
                // The points are put into canvas space here, because a chunk's layer holds many
                // tiles and cannot carry each one's transform.
                const auto& t = tile->transformation;
                for (const auto& e : anglePatternPoints(*tile, *pattern)) {
                    switch (e.kind) {
                    case PathElement::Kind::move: one.moveTo(t.apply({e.x, e.y})); break;
                    case PathElement::Kind::line: one.lineTo(t.apply({e.x, e.y})); break;
                    case PathElement::Kind::close: one.close(); break;
                    }
                }
            }
            entry = {tile, std::move(key), one.build()};
            dirty[i / kCrossingChunk] = true;
        }
        ++live;
    }
    // A short run has visited just a few tiles, yet all n have entries in use. Without this the
    // sweep below would run far too early: with 100 tiles it starts beyond 264 entries.
    if (partial) live = n;
    crossingFamily = family;
    crossingTiles = n;
    // Forget tiles that are gone once they make up most of the cache.
    if (cache.size() > 2 * live + 64)
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.tile.expired() ? cache.erase(it) : std::next(it);

    // After tiles were removed, the layers at the end have no tiles left to draw.
    while (chunks.size() > chunkCount) {
        chunks.back().layer->removeFromSuperlayer();
        chunks.pop_back();
    }
    while (chunks.size() < chunkCount) {
        auto layer = ShapeLayer::make();
        // The marks are strokes; the fill is switched off so that closed paths stay open inside.
        layer->setFillColor(std::nullopt);
        target.addSublayer(layer);
        chunks.push_back({{}, std::move(layer)});
    }
    for (size_t k = 0; k < chunkCount; ++k) {
        auto& chunk = chunks[k];
        const size_t begin = k * kCrossingChunk, end = std::min(n, begin + kCrossingChunk);
        // Compares the chunk's tiles by address and order. Taking a tile from the middle shifts
        // the later chunks, which are then rebuilt, but from cached paths.
        bool same = chunk.tiles.size() == end - begin;
        for (size_t i = begin; same && i < end; ++i) same = chunk.tiles[i - begin] == c.placed_.list()[i].get();
        if (same && !dirty[k]) continue;
        chunk.tiles.clear();
        PathBuilder builder;
        for (size_t i = begin; i < end; ++i) {
            chunk.tiles.push_back(c.placed_.list()[i].get());
            builder.addPath(cache[c.placed_.list()[i].get()].path);
        }
        chunk.layer->setPath(builder.build());
    }
    // Chunk layers made in this run have no stroke style until they are given the container's.
    syncCrossingStyle(c);
}

// The containers hold the style and the chunks just copy it, so whoever changes a container's
// stroke, width, join or cap must call this. The array's order is that of the families: pattern,
// star, angle.
void ViewController::Impl::syncCrossingStyle(ViewController& c) {
    const ShapeLayer* parents[3] = {c.layers_.crossings().get(), c.layers_.starCrossings().get(), c.layers_.angleCrossings().get()};
    for (int f = 0; f < 3; ++f)
        for (auto& chunk : crossingChunks[f]) {
            chunk.layer->setStrokeColor(parents[f]->strokeColor());
            chunk.layer->setLineWidth(parents[f]->lineWidth());
            chunk.layer->setLineJoin(parents[f]->lineJoin());
            chunk.layer->setLineCap(parents[f]->lineCap());
        }
}

void ViewController::Impl::dropCrossingLayer(int family) {
    for (auto& chunk : crossingChunks[family]) chunk.layer->removeFromSuperlayer();
    crossingChunks[family].clear();
    crossingCache[family].clear();
    // The cache is now empty, so the next update of this family must check all tiles; -1 rules out
    // the short way.
    if (crossingFamily == family) crossingFamily = -1;
}

// False also in a double-line mode whose lineWidth2 is 0, since nothing then shows beside the
// inner line.
bool ViewController::crossingMarksDrawn() const { return (totalLineWidth() - style_.lineWidth) / 2 > 0; }

void ViewController::updateCrossings() {
    // The marks are stroked at half the width the double line adds: in the
    // single-line modes they draw nothing, and none are made.
    if (!crossingMarksDrawn()) {
        for (int family = 0; family < 3; ++family) impl_->dropCrossingLayer(family);
        return;
    }
    // Only the family on show is refreshed. One that was hidden meanwhile may be stale, but
    // showing it again changes the family and so forces a full check.
    if (!layers_.crossings()->hidden()) {
        impl_->updateCrossingLayer(*this, 0, *layers_.crossings());
    } else if (!layers_.starCrossings()->hidden()) {
        impl_->updateCrossingLayer(*this, 1, *layers_.starCrossings());
    } else {
        updateAngleCrossings();
    }
}

// Tests visibility and width itself, because updateAnglePatterns calls it directly and not through
// updateCrossings.
void ViewController::updateAngleCrossings() {
    if (layers_.angleCrossings()->hidden()) return;
    if (!crossingMarksDrawn()) {
        impl_->dropCrossingLayer(2);
        return;
    }
    impl_->updateCrossingLayer(*this, 2, *layers_.angleCrossings());
}

// ---------------------------------------------------------------------------
// Installing a document's tiles and taking over its settings

void ViewController::setShapes(std::vector<std::shared_ptr<Shape>> tiles) {
    // What the canvas showed goes, layers and all: a file read into an open
    // window replaces the tiles, it does not add to them.
    impl_->dropTiles(*this);
    placed_.list() = std::move(tiles);
    // The free candidates are offers for an empty canvas, so they go once there are tiles.
    if (!placed_.list().empty()) search_.freeCandidates().clear();
    // What the search had gathered belongs to the tiles just replaced.
    search_.invalidate();
    // Opening a document does not animate thousands of layers.
    Transaction install;
    install.setDisableActions(true);
    for (auto& tile : placed_.list()) {
        // Tiles come from a reading without their layers.
        tile->updateLayer();
        tile->borderWidth = style_.borderWidth;
        tile->updateBorderWidth();
    }
    // The families shown or made before, for the new tiles: made family by
    // family, then every tile's layers into their containers at once.
    for (int f = 0; f < int(impl_->families.size()); ++f)
        if (impl_->families[size_t(f)] || Impl::familyShown(*this, f)) impl_->families[size_t(f)] = true;
    for (auto& tile : placed_.list()) impl_->makeFamilies(*this, *tile, false);
    // The layers were made unattached above, so they can be put into their containers together.
    Impl::attachTiles(*this, placed_.list());
    linkEdgesInParallel(placed_.list());
}

// The resting containers answer for both sets, since the dragged ones are hidden and shown with
// them.
bool ViewController::Impl::familyShown(const ViewController& c, int family) {
    switch (family) {
    case ballsFamily: return !c.layers_.balls()->hidden();
    case patternFamily: return !c.layers_.pattern()->hidden();
    case pattern2Family: return !c.layers_.pattern2()->hidden();
    case starFamily: return !c.layers_.star()->hidden();
    case star2Family: return !c.layers_.star2()->hidden();
    case angleFamily: return !c.layers_.angle()->hidden();
    case angle2Family: return !c.layers_.angle2()->hidden();
    }
    return false;
}

namespace {

using L = Shape::LayerName;

// Each family's layers, in the order they go into their container (its
// position among the nine), a kind without lines leaving them empty.
struct FamilyLayers {
    std::array<L, 2> names;
    size_t count;
    size_t container;
};
// Indexed by family number, so the rows must keep the order of the families. In a row with count 1
// the second name is a filler that is not read. Names are added in the order given, so pattern3
// lies beneath pattern in container 3.
constexpr FamilyLayers kFamilyLayers[] = {
    {{L::balls, L::balls}, 1, 2},     {{L::pattern3, L::pattern}, 2, 3}, {{L::pattern2, L::pattern2}, 1, 4},
    {{L::star3, L::star}, 2, 5},      {{L::star2, L::star2}, 1, 6},      {{L::angle3, L::angle}, 2, 7},
    {{L::angle2, L::angle2}, 1, 8}};

}  // namespace

void ViewController::Impl::makeFamily(ViewController& c, Shape& tile, int family, double outer, bool attach) {
    using Lines = Shape::Lines;
    // The outer width comes in as an argument so that a loop over many tiles works it out once;
    // the inner width is read from the style.
    switch (family) {
    case ballsFamily: tile.updateBallsLayer(c.style_.shapeMode); break;
    case patternFamily: tile.updatePatternLayers(outer, c.style_.lineWidth, Lines::outer); break;
    case pattern2Family: tile.updatePatternLayers(outer, c.style_.lineWidth, Lines::inner); break;
    case starFamily: tile.updateStarPatternLayers(outer, c.style_.lineWidth, Lines::outer); break;
    case star2Family: tile.updateStarPatternLayers(outer, c.style_.lineWidth, Lines::inner); break;
    case angleFamily:
    case angle2Family: {
        auto& patterns = c.anglePatterns();
        const auto k = size_t(shapes::index(tile.figure().tool));
        if (k < patterns.size())
            tile.updateAngleLayers(*patterns[k], outer, c.style_.lineWidth, family == angleFamily ? Lines::outer : Lines::inner);
        break;
    }
    }
    // Made also where the kind draws nothing there, as every tile's are.
    const FamilyLayers& f = kFamilyLayers[family];
    for (size_t i = 0; i < f.count; ++i) tile.layerOf(f.names[i]);
    if (!attach) return;
    const ShapeLayer* face = tile.existingLayer(L::face);
    // The container holding the tile's face tells whether it is being dragged. Lines put into the
    // resting container would stay behind while the face moves.
    const bool away = face && face->superlayer() && face->superlayer() == c.layers_.moveTiles().get();
    Layer* into = (away ? c.layers_.dragged() : c.layers_.resting())[f.container];
    for (size_t i = 0; i < f.count; ++i) into->addSublayer(tile.layerOf(f.names[i]));
}

// Builds for one tile the families already in use; the rest wait until makeShownFamilies finds
// them on show.
void ViewController::Impl::makeFamilies(ViewController& c, Shape& tile, bool attach) {
    const double outer = c.totalLineWidth();
    for (int f = 0; f < int(families.size()); ++f)
        if (families[size_t(f)]) makeFamily(c, tile, f, outer, attach);
}

// Makes the families whose containers have come into view, for all placed tiles. Hiding a
// container does not clear its flag here, so showing it again costs nothing and its layers are
// kept up to date meanwhile.
void ViewController::Impl::makeShownFamilies(ViewController& c) {
    std::vector<int> now;
    for (int f = 0; f < int(families.size()); ++f)
        if (!families[size_t(f)] && familyShown(c, f)) now.push_back(f);
    if (now.empty()) return;
    const double outer = c.totalLineWidth();
    for (int family : now) {
        families[size_t(family)] = true;
        // Made tile by tile, then put in their container in one pass.
        const FamilyLayers& f = kFamilyLayers[family];
        std::vector<std::shared_ptr<Layer>> resting, away;
        for (const auto& tile : c.placed_.list()) {
            makeFamily(c, *tile, family, outer, false);
            const ShapeLayer* face = tile->existingLayer(L::face);
            // A drag may be under way, so the layers are sorted by where each tile's face lies
            // now.
            auto& list = face && face->superlayer() == c.layers_.moveTiles().get() ? away : resting;
            for (size_t i = 0; i < f.count; ++i) list.push_back(tile->layerOf(f.names[i]));
        }
        if (!resting.empty()) c.layers_.resting()[f.container]->addSublayers(std::move(resting));
        if (!away.empty()) c.layers_.dragged()[f.container]->addSublayers(std::move(away));
    }
}

void ViewController::syncFromDocument() {
    windowController_ = host_ ? host_->windowController() : nullptr;
    if (!windowController_ || !document_) return;
    Document& doc = *document_;
    // Taking over settings must not be recorded as edits to undo. Registration comes back at the
    // end of this method, so a return added in between would leave it off.
    canvas_document::disableUndoRegistration(undoManager_);
    canvas_document::setViewController(doc, this);
    // Tiles are installed only if the document has a model waiting; otherwise just the settings
    // are taken over.
    if (auto model = canvas_document::takeModel(doc)) {
        // The containers show what the document's modes show before the
        // tiles arrive, so that the tiles get only the layers shown.
        const auto modes = canvas_document::settings(doc);
        style_.patternMode = modes.patternMode;
        style_.shapeMode = modes.shapeMode;
        updatePatternLayers();
        setShapes(std::move(*model));
        updateCounts();
    }
    const auto s = canvas_document::settings(doc);
    const auto colors = canvas_document::newTileColors(doc);
    setShapeColorValue(colors.shapeColor);
    style_.fillColor = colors.fillColor;
    style_.fillColor2 = colors.fillColor2;
    updateStrokeColor(s.strokeColor);
    updateStrokeColor2(s.strokeColor2);
    // The widths reach the tiles with the pattern mode below, in one pass.
    style_.lineWidth = s.lineWidth;
    style_.lineWidth2 = s.lineWidth2;
    updateBorderWidth(s.borderWidth);
    updateShadowColor(s.shadowColor);
    updateBorderColor(s.borderColor);
    // Stored directly, without the setter's redraw, as one is requested at the end.
    style_.backgroundColor = s.backgroundColor;
    // The window's store pushes the mode back into the canvas: one pass over the tiles.
    style_.patternMode = s.patternMode;
    setShapeMode(s.shapeMode);
    windowController_->setPatternMode(style_.patternMode);
    windowController_->setShapeMode(style_.shapeMode);
    // The mode is read back from the window, whose answer is the one that stays.
    setShapeMode(windowController_->shapeMode());
    windowController_->updateShapePopover();
    setScale(s.scale);
    setRotation(s.rotation);
    updateBorder();
    if (layout_.manualPageBounds() != s.pageBounds) {
        layout_.setManualPageBounds(s.pageBounds);
        setSnappedPageBounds(snapPageBounds(layout_.manualPageBounds()));
    }
    selectTools(windowController_->selectedTools());
    updateTransform(true, 1);
    updateAnglePatterns();
    // Follows updateAnglePatterns, so that the window gets the pentagon's pattern with the
    // document's angles already applied.
    windowController_->anglePatternDidChange(anglePatterns()[size_t(shapes::index(Shapes::pentagon))]);
    canvas_document::enableUndoRegistration(undoManager_);
    if (host_) host_->requestRedraw();
}

}  // namespace tavrik
