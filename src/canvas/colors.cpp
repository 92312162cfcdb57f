// Tile colours, the background image and the document's colour list.

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "canvas/document_access.h"
#include "canvas/view_controller.h"
#include "canvas/view_controller_impl.h"
#include "document/document.h"
#include "document/text_values.h"
#include "platform/bitmap.h"
#include "platform/color_list.h"
#include "platform/undo_manager.h"

namespace tavrik {

namespace {

struct Hsba {
    double hue, saturation, brightness, alpha;
};

// Hue is a fraction of a full turn in [0, 1), and a grey, having no spread between components,
// gets hue 0 and saturation 0. Red 1, green 0, blue 0.5 gives (0 - 0.5) / 1 = -0.5 sixths, then
// -0.083, which the wrap turns into 0.917.
Hsba hsba(const Color& c) {
    const double r = c.red, g = c.green, b = c.blue;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    double hue = 0;
    if (delta > 0) {
        if (max == r)
            hue = std::fmod((g - b) / delta, 6.0);
        else if (max == g)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
        hue /= 6;
        if (hue < 0) hue += 1;
    }
    return {hue, max > 0 ? delta / max : 0, max, double(c.alpha)};
}

// Brightness decides before saturation. Greys carry hue 0, so they sort among the pure reds.
bool hsbaPrecedes(const Hsba& x, const Hsba& y) {
    if (x.hue != y.hue) return x.hue < y.hue;
    if (x.brightness != y.brightness) return x.brightness < y.brightness;
    if (x.saturation != y.saturation) return x.saturation < y.saturation;
    return x.alpha < y.alpha;
}

// Even-odd over the tile's border lines, counting crossings to the right of the point.
bool insideOutline(const std::vector<Line>& lines, Vertex p) {
    bool inside = false;
    for (const Line& l : lines) {
        const double x0 = l.vertex0.x, y0 = l.vertex0.y, x1 = l.vertex1.x, y1 = l.vertex1.y;
        // An edge counts only when exactly one end lies strictly above the point's y. A corner
        // shared by two edges passing through that height is therefore counted once, and a
        // horizontal edge is skipped before the division by y1 - y0 could be by zero.
        if ((p.y < y1) != (p.y < y0) && p.x < (p.y - y0) * (x1 - x0) / (y1 - y0) + x0) inside = !inside;
    }
    return inside;
}

// What the background image was, for its undo.
struct ImageState {
    std::shared_ptr<const Bitmap> image;
    Rect bounds;
    bool outlined = false;
};

// Only the presence of an outline is kept, not its path; restoreImage rebuilds it as the rectangle
// of the bounds.
ImageState currentImage(const ViewController& c) {
    if (!c.layers().image()) return {};
    return {c.layers().image()->contents(), c.layers().image()->bounds(), !c.layers().image()->path().isEmpty()};
}

std::shared_ptr<ShapeLayer> makeImageLayer() {
    auto layer = ShapeLayer::make();
    layer->setZPosition(-1);
    layer->setFillColor(std::nullopt);
    layer->setStrokeColor(Color{119.f / 255, 195.f / 255, 68.f / 255, 1});
    layer->setShadowOpacity(1);
    layer->setShadowColor(Color::black());
    layer->setShadowOffset({0, -0.5});
    layer->setShadowRadius(0.5);
    return layer;
}

void restoreImage(ViewController& c, const ImageState& state);

// Registers the way back to what the image is now.
void registerImageUndo(ViewController& c) {
    if (!c.undoManager()) return;
    std::weak_ptr<ViewController> weak = c.weak_from_this();
    // Taken by value at this moment, so callers must register before they touch the image. The
    // shared pointer keeps the old bitmap alive as long as the undo entry exists.
    const ImageState before = currentImage(c);
    c.undoManager()->registerUndo(&c, [weak, before] {
        if (auto canvas = weak.lock()) restoreImage(*canvas, before);
    });
}

void restoreImage(ViewController& c, const ImageState& state) {
    // Registering first records the image about to be replaced, so a restore can itself be
    // reversed and undo and redo both run through this function.
    registerImageUndo(c);
    if (!state.image) {
        c.setImageLayer(nullptr, nullptr);
        return;
    }
    auto layer = makeImageLayer();
    layer->setBounds(state.bounds);
    if (state.outlined) layer->setPath(PathBuilder().addRect(state.bounds).build());
    c.setImageLayer(layer, state.image);
}

// Equal for colours that compare equal (a zero of either sign as zero).
uint64_t colorHash(const Color& c) {
    uint64_t h = 0;
    for (float f : {c.red, c.green, c.blue, c.alpha}) h = h * 0x100000001B3ULL ^ (f == 0 ? 0 : std::bit_cast<uint32_t>(f));
    return h;
}

}  // namespace

bool colorPrecedes(const Color& a, const Color& b) { return hsbaPrecedes(hsba(a), hsba(b)); }

void ViewController::setImageLayer(std::shared_ptr<ShapeLayer> next, std::shared_ptr<const Bitmap> image) {
    // Cleared first, so that a null layer or a null image leaves the layout without an image size,
    // which setColorsWithImage takes as nothing to sample.
    layout_.setImageSize(std::nullopt);
    if (next) {
        next->setContents(image);
        if (image) layout_.setImageSize(PageLayout::ImageSize{double(image->pixelsWide()), double(image->pixelsHigh())});
    }
    layers_.setImage(std::move(next));
    updateBoundsLayer();
    if (host_) host_->requestRedraw();
}

void ViewController::setImage(std::shared_ptr<const Bitmap> image, const std::string& /*url*/) {
    registerImageUndo(*this);
    // A missing bitmap or one without width removes the image; the undo registered above covers
    // this path too.
    if (!image || image->pixelsWide() <= 0) {
        setImageLayer(nullptr, nullptr);
        return;
    }
    auto next = makeImageLayer();
    // The old layer is still in place here, since setImageLayer swaps it only at the end. A
    // replacement picture thus keeps the rectangle and outline of the one before, and a first
    // picture fills the page.
    if (layers_.image()) {
        next->setBounds(layers_.image()->bounds());
        next->setPath(layers_.image()->path());
    } else {
        next->setBounds(layout_.pageBounds());
    }
    setImageLayer(next, std::move(image));
}

void ViewController::removeImage() {
    registerImageUndo(*this);
    setImageLayer(nullptr, nullptr);
}

void ViewController::setShapeColor(const Color& color, Shape& tile) {
    // Leaving before the undo is registered keeps repeated painting over one tile from piling up
    // entries that change nothing.
    if (tile.shapeColor() == color) return;
    // Without a document nothing can put the colour back: the change is made unrecorded.
    if (undoManager_ && document_) {
        // The snapshot must be taken before the tile is recoloured below, or undo would restore
        // the new colour.
        const ShapeInfo snapshot = ShapeInfo::of(tile);
        Document* doc = document_;
        undoManager_->registerUndo(doc, [doc, snapshot] { doc->restoreShapeColors(snapshot); });
        if (!undoManager_->isUndoing()) undoManager_->setActionName("Change Tile Color");
    }
    tile.setShapeColor(color);
    if (host_) host_->requestRedraw();
}

// Colours the first tile in list order whose outline holds the point, and none when no outline
// does. The box test comes first because it is cheaper than walking the border.
void ViewController::setShapeColor(const Color& color, Point location) {
    const Vertex p = canvasPoint(location);
    for (const auto& tile : placed_.list()) {
        if (!tile->bounds().strictlyContains(p)) continue;
        if (!insideOutline(tile->border(), p)) continue;
        setShapeColor(color, *tile);
        return;
    }
}

void ViewController::changeColors() { setColorsWithImage(); }

void ViewController::setColorsWithImage() {
    if (!layout_.imageSize() || !layers_.image() || !layers_.image()->contents()) return;
    const Bitmap& pixels = *layers_.image()->contents();
    const Rect b = layers_.image()->bounds();
    const double w = double(pixels.pixelsWide()), h = double(pixels.pixelsHigh());
    const double sx = w / b.size.width, sy = h / b.size.height;
    // An image rectangle without area, or not finite, has no pixel under any point.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(b.midX()) || !std::isfinite(b.midY())) return;
    // Maps canvas points to pixels: turn by the layout's rotation, move the image's centre to the
    // origin, scale with y flipped, then move to the bitmap's centre. With no rotation, a 200 by
    // 100 rectangle centred on the origin and a 400 by 200 bitmap, the scales are 2 and (50, 25)
    // becomes (100, -50), then pixel (300, 50).
    const auto m = AffineTransform::concat(
        AffineTransform::rotation(layout_.rotation() * std::numbers::pi / 180),
        AffineTransform::concat(AffineTransform::translation(-b.midX(), -b.midY()),
                                AffineTransform::concat(AffineTransform::scaling(sx, -sy),
                                                        AffineTransform::translation(w / 2, h / 2))));
    // Marked tiles limit the recolouring to themselves; with none marked, every placed tile is
    // considered.
    const bool onlyMarked = hasSelectedShapes();
    for (const auto& tile : placed_.list()) {
        if (onlyMarked && !tile->marked) continue;
        const Vertex c = tile->center();
        const Point q = m.apply(toPoint(c));
        // The bound keeps the rounded values well inside the range of int64_t, outside which the
        // conversion below would be undefined.
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::abs(q.x) > 1e15 || std::abs(q.y) > 1e15) continue;
        const auto color = pixels.colorAt(int64_t(std::round(q.x)), int64_t(std::round(q.y)));
        // When colorAt gives no colour, the tile keeps its own.
        if (!color || *color == tile->shapeColor()) continue;
        setShapeColor(*color, *tile);
    }
}

// The list is built from the tiles on the first call and kept; later calls return that same object
// without reading the tiles or the document name again.
std::shared_ptr<ColorList> ViewController::colorList() {
    if (impl_->colorList) return impl_->colorList;
    std::string name = "Tavrik";
    if (windowController_ && !windowController_->documentDisplayName().empty())
        name = windowController_->documentDisplayName();
    impl_->colorList = makeColorList(placed_.list(), name);
    colorLists().addList(impl_->colorList);
    return impl_->colorList;
}

std::shared_ptr<ColorList> makeColorList(const std::vector<std::shared_ptr<Shape>>& tiles, const std::string& name) {
    auto list = std::make_shared<ColorList>(name);
    // Each colour once, in the order first met, by its components: a
    // component that is not a number equals nothing, so such a colour is kept
    // every time. Colours of one hash are chained through `sameHash`.
    constexpr size_t none = SIZE_MAX;
    std::vector<Color> colors;
    // Runs parallel to colors: entry i is the index of the next colour with the same hash, or none
    // at the end of the chain.
    std::vector<size_t> sameHash;
    std::unordered_map<uint64_t, size_t> firstOfHash;
    firstOfHash.reserve(tiles.size());
    for (const auto& tile : tiles) {
        const Color& c = tile->shapeColor();
        // The stored index is the one this colour will get if it is pushed below, so colors must
        // not grow in between.
        const auto [it, fresh] = firstOfHash.try_emplace(colorHash(c), colors.size());
        if (!fresh) {
            size_t i = it->second;
            while (!(colors[i] == c) && sameHash[i] != none) i = sameHash[i];
            if (colors[i] == c) continue;
            // The loop stopped at the end of the chain without a match, so the new colour is
            // linked there. If colours 0 and 2 share a hash, the map keeps 0 and sameHash[0]
            // becomes 2.
            sameHash[i] = colors.size();
        }
        colors.push_back(c);
        sameHash.push_back(none);
    }
    // Sorted as `colorPrecedes` sorts them, each colour's hue, saturation and
    // brightness worked out once instead of at every comparison.
    std::vector<Hsba> keys(colors.size());
    std::vector<uint32_t> order(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) keys[i] = hsba(colors[i]), order[i] = uint32_t(i);
    // Indices are sorted instead of colours, so keys and colors stay aligned; being stable, the
    // sort leaves equal keys in the order first met.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return hsbaPrecedes(keys[a], keys[b]); });
    std::vector<std::pair<std::string, Color>> entries;
    entries.reserve(colors.size());
    char text[8];
    // The text is cut to the length writeColorText returns, so the buffer needs no terminator but
    // must hold the whole text.
    for (const uint32_t i : order) entries.emplace_back(std::string(text, writeColorText(text, colors[i])), colors[i]);
    list->setColors(entries);
    return list;
}

}  // namespace tavrik
