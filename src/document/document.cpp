/*
 * Holds the settings of one document and passes changes on to the window and the canvas, either of
 * which may be absent. A typical undoable setter registers the old value, stores the new one,
 * pushes it to the canvas and announces it by name through didChangeValue. Tile colours, scale,
 * rotation and page bounds follow paths of their own, and some changes count as edits without an
 * undo step. Reading runs the same setters with undo registration off and then syncs the canvas;
 * writing gathers settings and tiles into text. An observer on the undo manager keeps the change
 * count.
 */
#include "document/document.h"
#include "document/document_actions.h"
#include "document/text_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavrik {

namespace {

// Unequal also when either is not a number.
bool differs(double a, double b) { return a != b; }
// Serves colours and enums and needs nothing but operator== from them. A call with two doubles
// takes the plain overload above, since a non-template wins over a template that matches equally
// well.
template <typename T>
bool differs(const T& a, const T& b) {
    return !(a == b);
}

// A whole number for a label or a size: truncated or rounded, clamped to the
// 64-bit range; a value that is not a number gives 0.
int64_t saturated(double v) {
    // Has to come first: NaN fails both comparisons below and would reach the cast, where
    // converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    // The literal rounds to the last double below 2 to the power 63, so whatever gets past this
    // test fits the cast. The maximum of int64_t itself has no exact double to compare with.
    if (v >= 9.2233720368547748e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    // The cast drops the fraction toward zero, so 99.9 gives 99 and -0.5 gives 0. A caller that
    // wants rounding rounds first, as setExportScale does.
    return int64_t(v);
}

// Walks the bytes one character at a time: the lead byte gives the length, the first payload bits
// and the smallest code point that this length may encode. Empty input passes, as the loop does
// not run.
bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned cp, min;
        // The mask isolates the marker bits, and the remaining bits start cp. For the bytes C3 A9
        // the lead gives len 2 and cp 3, and the loop below makes (3 << 6) | 0x29 = 0xE9, which is
        // above min.
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A character cut off by the end of the data is refused here, before the loop below could
        // read past the buffer.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Well-formed bits are not enough. C0 80 decodes to 0, under its min of 0x80, and is
        // refused as an overlong form; code points above 0x10FFFF and the surrogates D800 to DFFF
        // are refused as well.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace

// The encoding is tested first, so the header search runs only on valid UTF-8, and data that would
// fail both tests is reported as notUtf8.
ReadRefusal checkDocumentData(std::string_view data) {
    if (!validUtf8(data)) return ReadRefusal::notUtf8;
    if (!hasHeaderLine(data)) return ReadRefusal::notTavrik;
    return ReadRefusal::none;
}

std::string refusalReason(ReadRefusal refusal) {
    switch (refusal) {
    case ReadRefusal::none:
        return {};
    case ReadRefusal::notUtf8:
        return "It is not UTF-8 text, so it is not a Tavrik document.";
    case ReadRefusal::notTavrik:
        return "It has no line beginning with \"Tavrik\", so it is not a Tavrik document.";
    }
    return {};
}

// The angle shown is twice the distance of the stored one from 90: 60 gives 60, 45 gives 90 and 90
// gives 0. Stored angles over 90 come out negative, so 100 gives -20. NaN and the infinities are
// spelt out first and skip the rounding.
std::string patternAngleDegreesText(double patternAngle) {
    const double v = (90 - patternAngle) * 2;
    if (std::isnan(v)) return "NaN°";
    if (std::isinf(v)) return v > 0 ? "+∞°" : "-∞°";
    // At most two fraction digits, halves to even, as a number formatter rounds.
    const double rounded = std::isfinite(v * 100) ? std::nearbyint(v * 100) / 100 : v;
    // For a huge v the product v * 100 overflows to infinity; rounded is then v itself, so the
    // text still shows a number.
    return angleNumberText(rounded, 2) + "°";
}

// The label truncates and does not round: a scale of 99.7 reads "Scale: 99".
std::string scaleToolLabel(double scale) { return "Scale: " + std::to_string(saturated(scale)); }

std::string rotateToolLabel(double rotation) { return "Rotate: " + std::to_string(saturated(rotation)) + "°"; }

Document::Document() {
    // The observer captures this, so the destructor has to take it off again.
    undoObserver_ = undoManager_.addChangeObserver([this](UndoManager::Change change) { updateChangeCount(change); });
}

Document::~Document() { undoManager_.removeChangeObserver(undoObserver_); }

// --- Undoable settings -------------------------------------------------------

namespace {

// Step one of every undoable setter: when the value differs from the stored
// one, register the setter with the old value (so undoing registers the
// redo) and, unless undoing, name the action.
template <typename T, typename Setter>
void registerIfChanged(UndoManager& undo, const Document* target, const T& stored, const T& value, const char* name,
                       Setter setter) {
    // Setting the same value again leaves no empty step on the undo stack. NaN differs from
    // itself, so storing NaN twice does register.
    if (!differs(value, stored)) return;
    // The old value is captured by copy because stored refers to the member that the caller
    // overwrites next; a reference would bring back the new value.
    undo.registerUndo(target, [setter, old = stored] { setter(old); });
    if (!undo.isUndoing()) undo.setActionName(name);
}

}  // namespace

// The pattern of the plain setters below: register while the member still holds the old value,
// then store, then push to the canvas if there is one. Without a canvas the value waits in the
// member. The push and the announcement happen even when the colour is unchanged.
void Document::setStrokeColor(const Color& color) {
    registerIfChanged(undoManager_, this, strokeColor_, color, "Change Stroke Color",
                      [this](auto old) { setStrokeColor(old); });
    strokeColor_ = color;
    if (viewController_) viewController_->updateStrokeColor(color);
    didChangeValue("strokeColor");
}

void Document::setStrokeColor2(const Color& color) {
    registerIfChanged(undoManager_, this, strokeColor2_, color, "Change Inner Stroke Color",
                      [this](auto old) { setStrokeColor2(old); });
    strokeColor2_ = color;
    if (viewController_) viewController_->updateStrokeColor2(color);
    didChangeValue("strokeColor2");
}

void Document::setLineWidth(double width) {
    registerIfChanged(undoManager_, this, lineWidth_, width, "Change Line Width",
                      [this](auto old) { setLineWidth(old); });
    lineWidth_ = width;
    if (viewController_) viewController_->setLineWidth(width);
    didChangeValue("lineWidth");
}

void Document::setLineWidth2(double width) {
    registerIfChanged(undoManager_, this, lineWidth2_, width, "Change Outer Line Width",
                      [this](auto old) { setLineWidth2(old); });
    lineWidth2_ = width;
    if (viewController_) viewController_->setLineWidth2(width);
    didChangeValue("lineWidth2");
}

void Document::setBorderWidth(double width) {
    registerIfChanged(undoManager_, this, borderWidth_, width, "Change Border Width",
                      [this](auto old) { setBorderWidth(old); });
    borderWidth_ = width;
    if (viewController_) viewController_->updateBorderWidth(width);
    didChangeValue("borderWidth");
}

void Document::setShadowColor(const Color& color) {
    registerIfChanged(undoManager_, this, shadowColor_, color, "Change Shadow Color",
                      [this](auto old) { setShadowColor(old); });
    shadowColor_ = color;
    if (viewController_) viewController_->updateShadowColor(color);
    didChangeValue("shadowColor");
}

// Stores and announces only, with no undo step and no push to the canvas.
void Document::setShadowColor2(const Color& color) {
    shadowColor2_ = color;
    didChangeValue("shadowColor2");
}

void Document::setBackgroundColor(const Color& color) {
    registerIfChanged(undoManager_, this, backgroundColor_, color, "Change Background Color",
                      [this](auto old) { setBackgroundColor(old); });
    backgroundColor_ = color;
    if (viewController_) viewController_->setBackgroundColor(color);
    didChangeValue("backgroundColor");
    // The export's alpha option follows the background: an alpha of 0.5 turns it on, 1 turns it
    // off. This replaces an earlier setExportAlpha, also when an undo sets the old colour back.
    setExportAlpha(color.alpha != 1);
}

void Document::setBorderColor(const Color& color) {
    registerIfChanged(undoManager_, this, borderColor_, color, "Change Border Color",
                      [this](auto old) { setBorderColor(old); });
    borderColor_ = color;
    if (viewController_) viewController_->updateBorderColor(color);
    didChangeValue("borderColor");
}

void Document::setPatternAngle(double degrees) {
    // Taken before the store, since afterwards both sides would be equal. It guards the window,
    // the angle patterns and the degree text, while the announcement at the end goes out
    // regardless.
    const bool changed = differs(degrees, patternAngle_);
    registerIfChanged(undoManager_, this, patternAngle_, degrees, "Change Pattern Angle",
                      [this](auto old) { setPatternAngle(old); });
    patternAngle_ = degrees;
    if (changed) {
        if (windowController_) windowController_->setPatternAngle(degrees);
        if (viewController_) viewController_->updateAnglePatterns();
        setPatternAngleDegrees(patternAngleDegreesText(degrees));
    }
    didChangeValue("patternAngle");
}

void Document::setPatternAngleDegrees(std::string text) {
    patternAngleDegrees_ = std::move(text);
    didChangeValue("patternAngleDegrees");
}

void Document::setPatternAngle2(double degrees) {
    const bool changed = differs(degrees, patternAngle2_);
    registerIfChanged(undoManager_, this, patternAngle2_, degrees, "Change Pattern Angle 2",
                      [this](auto old) { setPatternAngle2(old); });
    patternAngle2_ = degrees;
    // The second angle has no degree text to refresh, unlike the first.
    if (changed) {
        if (windowController_) windowController_->setPatternAngle2(degrees);
        if (viewController_) viewController_->updateAnglePatterns();
    }
    didChangeValue("patternAngle2");
}

// The mode is applied even when it is unchanged, so read() brings the window and the label tones
// into line also when the file holds the mode already set.
void Document::setPatternMode(PatternMode mode) {
    registerIfChanged(undoManager_, this, patternMode_, mode, "Change Pattern",
                      [this](auto old) { setPatternMode(old); });
    patternMode_ = mode;
    applyPatternMode();
}

void Document::applyPatternMode() {
    // The window's store pushes on, once.
    if (windowController_) windowController_->setPatternMode(patternMode_);
    // A label gets the normal tone when the mode uses its part of the pattern and the tertiary one
    // otherwise. The second line's label follows doubleLines, the same test that totalLineWidth
    // uses.
    auto tone = [](bool on) { return on ? LabelTone::label : LabelTone::tertiary; };
    setShapesVisible(tone(pattern_mode::showsTiles(patternMode_)));
    setPatternVisible(tone(pattern_mode::showsLines(patternMode_)));
    setPattern2Visible(tone(pattern_mode::doubleLines(patternMode_)));
}

void Document::setShapeMode(ShapeMode mode) {
    registerIfChanged(undoManager_, this, shapeMode_, mode, "Change Shape", [this](auto old) { setShapeMode(old); });
    shapeMode_ = mode;
    applyShapeMode();
}

void Document::applyShapeMode() {
    // Without a window the canvas is not told either; the mode stays in shapeMode_ until this runs
    // again with a window. The popover is refreshed last, after window and canvas have the new
    // mode.
    if (!windowController_) return;
    windowController_->setShapeMode(shapeMode_);
    if (viewController_) viewController_->setShapeMode(shapeMode_);
    windowController_->updateShapePopover();
}

void Document::setShapesVisible(LabelTone tone) {
    shapesVisible_ = tone;
    didChangeValue("shapesVisible");
}

void Document::setPatternVisible(LabelTone tone) {
    patternVisible_ = tone;
    didChangeValue("patternVisible");
}

void Document::setPattern2Visible(LabelTone tone) {
    pattern2Visible_ = tone;
    didChangeValue("pattern2Visible");
}

// --- Tile colours --------------------------------------------------------------

namespace {

// Names which of a tile's three colours a helper works on, so that one recolouring loop serves all
// three setters.
enum class TileColor { fill, fill2, shape };

const Color& colorOf(const Shape& tile, TileColor which) {
    switch (which) {
    case TileColor::fill:
        return tile.fillColor();
    case TileColor::fill2:
        return tile.fillColor2();
    case TileColor::shape:
        break;
    }
    return tile.shapeColor();
}

void setColorOf(Shape& tile, TileColor which, const Color& color) {
    switch (which) {
    case TileColor::fill:
        tile.setFillColor(color);
        return;
    case TileColor::fill2:
        tile.setFillColor2(color);
        return;
    case TileColor::shape:
        tile.setShapeColor(color);
        return;
    }
}

// Gives the first marked tile in the canvas's order, or null when there is no canvas or no mark.
// The pointer is borrowed: the canvas goes on owning the tile.
const Shape* firstMarked(DocumentCanvas* canvas) {
    if (!canvas) return nullptr;
    for (const auto& tile : canvas->tiles())
        if (tile->marked) return tile.get();
    return nullptr;
}

}  // namespace

// Three sources in order: the first marked tile, the canvas's own colour, and lastFillColor when
// there is no canvas. If the marked tiles differ in colour, the first one answers for them all.
// The two getters below work the same way.
Color Document::fillColor() const {
    if (const Shape* tile = firstMarked(viewController_)) return tile->fillColor();
    return viewController_ ? viewController_->fillColorValue() : lastFillColor;
}

Color Document::fillColor2() const {
    if (const Shape* tile = firstMarked(viewController_)) return tile->fillColor2();
    return viewController_ ? viewController_->fillColor2Value() : lastFillColor2;
}

Color Document::shapeColor() const {
    if (const Shape* tile = firstMarked(viewController_)) return tile->shapeColor();
    return viewController_ ? viewController_->shapeColorValue() : lastShapeColor;
}

namespace {

// Recolours the marked tiles that differ, one undo action per tile; answers
// whether any changed.
template <typename Register>
bool recolorMarked(DocumentCanvas& canvas, TileColor which, const Color& color, Register&& registerRestore) {
    bool any = false;
    for (const auto& tile : canvas.tiles()) {
        // Tiles that have the colour already get no undo step: with three marked and one of them
        // already right, two steps are registered.
        if (!tile->marked || !differs(colorOf(*tile, which), color)) continue;
        // The snapshot has to precede the recolouring, or undo would restore the new colour. It
        // carries all three colours, so a single restore function serves every TileColor.
        registerRestore(ShapeInfo::of(*tile));
        setColorOf(*tile, which, color);
        any = true;
    }
    return any;
}

}  // namespace

// With no tile marked the colour is the one new tiles get, which the file
// stores: a change of it has no undo but is a change of the document.
void Document::noteNewTileColorChange(const Color& before, const Color& after, bool recolored) {
    // A recoloured tile has its undo step, which already counts as the change. If the marked tiles
    // all had the colour before, both getter results are equal and nothing is noted.
    if (!recolored && differs(before, after)) noteChangeWithoutUndo();
}

void Document::setFillColor(const Color& color) {
    // Read before lastFillColor is overwritten, because without a canvas the getter answers that
    // very member.
    const Color before = fillColor();
    lastFillColor = color;
    bool recolored = false;
    if (viewController_) {
        recolored = recolorMarked(*viewController_, TileColor::fill, color, [this](ShapeInfo info) {
            // The step keeps a snapshot and goes through restoreShapeColors, which finds the tile
            // by index, so no pointer to a tile stays on the undo stack.
            undoManager_.registerUndo(this, [this, info] { restoreShapeColors(info); });
            if (!undoManager_.isUndoing()) undoManager_.setActionName("Change Tile Fillcolor");
        });
        // The canvas's own colour changes too, even when marked tiles were recoloured.
        viewController_->setFillColorValue(color);
    }
    didChangeValue("fillColor");
    noteNewTileColorChange(before, fillColor(), recolored);
}

void Document::setFillColor2(const Color& color) {
    const Color before = fillColor2();
    lastFillColor2 = color;
    bool recolored = false;
    if (viewController_) {
        recolored = recolorMarked(*viewController_, TileColor::fill2, color, [this](ShapeInfo info) {
            undoManager_.registerUndo(this, [this, info] { restoreShapeColors(info); });
            if (!undoManager_.isUndoing()) undoManager_.setActionName("Change Tile Inner Fillcolor");
        });
        viewController_->setFillColor2Value(color);
    }
    didChangeValue("fillColor2");
    noteNewTileColorChange(before, fillColor2(), recolored);
}

void Document::setShapeColor(const Color& color) {
    const Color before = shapeColor();
    lastShapeColor = color;
    // With no canvas there are no tiles to recolour and nobody else to announce the store, so this
    // branch announces it itself and leaves early.
    if (!viewController_) {
        didChangeValue("shapeColor");
        noteNewTileColorChange(before, shapeColor(), false);
        return;
    }
    const bool recolored = recolorMarked(*viewController_, TileColor::shape, color, [this](ShapeInfo info) {
        undoManager_.registerUndo(this, [this, info] { restoreShapeColors(info); });
        if (!undoManager_.isUndoing()) undoManager_.setActionName("Change Tile Color");
    });
    // The canvas announces "shapeColor" around its store.
    const Color old = viewController_->shapeColorValue();
    // These three calls have to stay in this order, and the old colour is read ahead of the store
    // so that the last call can hand it on.
    viewController_->shapeColorWillChange(color);
    viewController_->setShapeColorValue(color);
    viewController_->shapeColorDidChange(old);
    noteNewTileColorChange(before, shapeColor(), recolored);
}

// The action behind undo and redo of a tile's recolouring. Each successful run first registers the
// colours it is about to replace, so an undo leaves a redo and the reverse.
void Document::restoreShapeColors(const ShapeInfo& info) {
    if (!viewController_) return;
    auto& tiles = viewController_->tiles();
    // The snapshot knows its tile by position, and that position may be gone by now. The method
    // then logs and returns before registering anything, so the step leaves no counterpart.
    if (info.index < 0 || size_t(info.index) >= tiles.size()) {
        std::printf("restoreShapeColors: Wrong index %d >= %zu\n", info.index, tiles.size());
        std::fflush(stdout);
        return;
    }
    Shape& tile = *tiles[size_t(info.index)];
    // Copied before the setters below change the tile; this copy is what the opposite step
    // restores.
    const ShapeInfo current = ShapeInfo::of(tile);
    undoManager_.registerUndo(this, [this, current] { restoreShapeColors(current); });
    if (!undoManager_.isUndoing()) undoManager_.setActionName("Change Tile Colors");
    tile.setFillColor(info.fillColor);
    tile.setFillColor2(info.fillColor2);
    tile.setShapeColor(info.shapeColor);
    // The colours the document answers may have been this tile's.
    announceTileColors();
}

void Document::announceTileColors() {
    didChangeValue("shapeColor");
    didChangeValue("fillColor");
    didChangeValue("fillColor2");
}

// The marks decide the selected count and also the three colours, which come from the first marked
// tile, so all five names are announced.
void Document::marksDidChange() {
    didChangeValue("selectedShapeCount");
    didChangeValue("hideSelectedShapeCount");
    announceTileColors();
}

// --- Zoom, rotation, page ---------------------------------------------------------

void Document::setScale(double scale) {
    const bool changed = differs(scale, scale_);
    scale_ = scale;
    if (viewController_) {
        // The canvas keeps a scale of its own that may differ from scale_, so its previous value,
        // and not changed, decides whether the transform is updated.
        const double previous = viewController_->scaleValue();
        viewController_->setScaleValue(scale);
        if (differs(previous, scale)) viewController_->updateTransform(false, 1);
    }
    if (windowController_) windowController_->setScaleToolLabel(scaleToolLabel(scale));
    didChangeValue("scale");
    // A zoom has no undo step but still counts as a change of the document.
    if (changed) noteChangeWithoutUndo();
}

void Document::setRotation(double degrees) {
    const bool changed = differs(degrees, rotation_);
    rotation_ = degrees;
    if (viewController_) {
        const double previous = viewController_->rotationValue();
        viewController_->setRotationValue(degrees);
        if (differs(previous, degrees)) {
            viewController_->updateTransform(false, 1);
            // Snapping starts from the manual bounds and not from the last snapped ones, so
            // repeated turns do not pile one snap on another. It follows the update of the
            // transform.
            viewController_->setSnappedPageBounds(
                viewController_->snapPageBounds(viewController_->manualPageBoundsValue()));
        }
    }
    if (windowController_) windowController_->setRotateToolLabel(rotateToolLabel(degrees));
    didChangeValue("rotation");
    if (changed) noteChangeWithoutUndo();
}

void Document::setPageBounds(const Rect& bounds) {
    // Compared number by number, so a NaN in any of them counts as a change.
    const bool changed = differs(bounds.origin.x, pageBounds_.origin.x) ||
                         differs(bounds.origin.y, pageBounds_.origin.y) ||
                         differs(bounds.size.width, pageBounds_.size.width) ||
                         differs(bounds.size.height, pageBounds_.size.height);
    pageBounds_ = bounds;
    if (changed) noteChangeWithoutUndo();
}

// --- Export size ---------------------------------------------------------------------

void Document::setExportWidth(int64_t width) {
    // Width, height and scale set one another. On a 200 by 100 page with an export height of 300,
    // a width of 400 gives 2 by width against 3 by height. The smaller wins, so setExportScale(2)
    // keeps the width and brings the height down to 200.
    const int64_t old = exportWidth_;
    exportWidth_ = width;
    didChangeValue("exportWidth");
    // An unchanged width stops here, which ends the round trip when setExportScale hands back the
    // width it came from.
    if (width == old || !viewController_) return;
    const Size page = viewController_->snappedPageBoundsValue().size;
    // On a page of width 0 a positive width divides to infinity, which is not less than anything,
    // so the scale is left alone.
    const double byWidth = double(width) / page.width, byHeight = double(exportHeight_) / page.height;
    if (byWidth < byHeight) setExportScale(byWidth);
}

void Document::setExportHeight(int64_t height) {
    const int64_t old = exportHeight_;
    exportHeight_ = height;
    didChangeValue("exportHeight");
    if (height == old || !viewController_) return;
    const Size page = viewController_->snappedPageBoundsValue().size;
    const double byHeight = double(height) / page.height, byWidth = double(exportWidth_) / page.width;
    // A height that is not the limiting side is only stored: on a 200 by 100 page with an export
    // width of 400, a height of 300 gives 3 against 2 and the scale stays.
    if (byHeight < byWidth) setExportScale(byHeight);
}

void Document::setExportScale(double scale) {
    const double old = exportScale_;
    // Stored before the two size setters run, since they may call back into this method; a call
    // back with the same scale then returns at the test below.
    exportScale_ = scale;
    didChangeValue("exportScale");
    // A scale that is not a number is never "unchanged"; it still ends, at size 0.
    if (!differs(scale, old) || !viewController_) return;
    const Size page = viewController_->snappedPageBoundsValue().size;
    // Halves round away from zero: a page 101 wide at 1.5 gives 151.5 and so 152. While the width
    // is being set, its check still compares with the old height.
    setExportWidth(saturated(std::round(page.width * scale)));
    setExportHeight(saturated(std::round(page.height * scale)));
}

void Document::setExportAlpha(bool alpha) {
    exportAlpha_ = alpha;
    didChangeValue("exportAlpha");
}

// --- Computed ----------------------------------------------------------------------------

int64_t Document::shapeCount() const { return viewController_ ? int64_t(viewController_->tiles().size()) : 0; }
int64_t Document::selectedShapeCount() const { return viewController_ ? viewController_->selectedShapeCount() : 0; }
// Without a canvas the counts fall back to 0 and this flag to hidden.
bool Document::hideSelectedShapeCount() const { return !viewController_ || !viewController_->hasSelectedShapes(); }
int64_t Document::edgeCount() const { return viewController_ ? viewController_->edgeCount() : 0; }
int64_t Document::vertexCount() const { return viewController_ ? viewController_->vertexCount() : 0; }
int64_t Document::perimeter() const { return viewController_ ? viewController_->borderCount() : 0; }

LinesMode Document::patternLineKind() const { return pattern_mode::lineFamily(patternMode_); }

double Document::totalLineWidth() const {
    // The second width counts twice, once for each side of the main line: widths 4 and 3 give 10
    // in a double mode and 4 otherwise.
    return pattern_mode::doubleLines(patternMode_) ? lineWidth_ + 2 * lineWidth2_ : lineWidth_;
}

void Document::mouseMoved(std::optional<Point> locationInCanvasWindow, bool insidePopoverView) {
    // A move with no location is dropped. The flag passed on is true only while the page bounds
    // layer is shown as well.
    if (!locationInCanvasWindow || !viewController_) return;
    viewController_->popoverMouseMoved(*locationInCanvasWindow,
                                       insidePopoverView && viewController_->isPageBoundsLayerShown());
}

// --- Reading and writing -------------------------------------------------------------------

DocumentSettings Document::settings() const {
    DocumentSettings s;
    s.patternMode = patternMode_;
    s.patternAngle = patternAngle_;
    s.patternAngle2 = patternAngle2_;
    s.shapeMode = shapeMode_;
    s.strokeColor = strokeColor_;
    s.strokeColor2 = strokeColor2_;
    s.lineWidth = lineWidth_;
    s.lineWidth2 = lineWidth2_;
    // The three tile colours come from the getters, so with tiles marked the first marked tile's
    // colour is written.
    s.fillColor = fillColor();
    s.fillColor2 = fillColor2();
    s.shadowColor = shadowColor_;
    s.shadowColor2 = shadowColor2_;
    s.shapeColor = shapeColor();
    s.borderColor = borderColor_;
    s.borderWidth = borderWidth_;
    s.backgroundColor = backgroundColor_;
    s.scale = scale_;
    s.rotation = rotation_;
    s.pageBounds = pageBounds_;
    return s;
}

std::string Document::makeData() {
    if (viewController_) return documentText(viewController_->tiles(), viewController_->tilesContainer(), settings());
    // No canvas yet: the tiles read are still waiting in `model`.
    return documentTextOfTiles(model, settings());
}

ReadRefusal Document::read(std::string_view data) {
    const ReadRefusal refusal = checkDocumentData(data);
    // A refusal leaves before any member is touched, so the document keeps what it had.
    if (refusal != ReadRefusal::none) return refusal;
    Tavrik m;
    m.read(data);
    const DocumentSettings& s = m.settings;
    // Off for the whole run of setters, so that noteChangeWithoutUndo returns at once and loading
    // marks no edit. A return added before the matching enable would leave registration off.
    undoManager_.disableUndoRegistration();
    // Only the shapes are moved out of m; s refers to its settings, which stay whole for the
    // setters below.
    model = std::move(m.shapes);
    modelPending = true;
    // Setters and not plain stores, so that an open window and canvas, the label tones and the
    // observers follow the file.
    setPatternMode(s.patternMode);
    setPatternAngle(s.patternAngle);
    setPatternAngle2(s.patternAngle2);
    setShapeMode(s.shapeMode);
    setStrokeColor(s.strokeColor);
    setStrokeColor2(s.strokeColor2);
    setLineWidth(s.lineWidth);
    setLineWidth2(s.lineWidth2);
    setBorderWidth(s.borderWidth);
    setShadowColor(s.shadowColor);
    shadowColor2_ = s.shadowColor2;
    setBackgroundColor(s.backgroundColor);
    setBorderColor(s.borderColor);
    setScale(s.scale);
    setRotation(s.rotation);
    // Stored directly: with registration off, setPageBounds would do no more than this.
    pageBounds_ = s.pageBounds;
    setShapeColor(s.shapeColor);
    setFillColor(s.fillColor);
    setFillColor2(s.fillColor2);
    undoManager_.enableUndoRegistration();
    // Comes last so that the canvas syncs from complete settings. Without a canvas the tiles stay
    // in model, where makeData finds them.
    if (viewController_) {
        viewController_->setDocument(this);
        viewController_->syncFromDocument();
    }
    return ReadRefusal::none;
}

// --- Change count ---------------------------------------------------------------------------

void Document::updateChangeCount(UndoManager::Change change) {
    // The count may go below zero. Three edits give 3, saving resets it to 0, undoing one step
    // then gives -1 and redoing it brings back 0.
    switch (change) {
    case UndoManager::Change::done:
    case UndoManager::Change::redone:
        ++changeCount_;
        break;
    case UndoManager::Change::undone:
        --changeCount_;
        break;
    case UndoManager::Change::cleared:
        // Dropping the undo stack does not make the document equal its file:
        // what was edited stays edited, only no undo can reach it now.
        if (changeCount_ != 0) changedWithoutUndo_ = true;
        // Reset only after the test above, which needs the old count to tell whether there were
        // edits.
        changeCount_ = 0;
        break;
    }
    didChangeValue("edited");
}

void Document::noteChangeWithoutUndo() {
    // Reading, synchronising and restoring turn registration off: their
    // stores are not edits.
    if (!undoManager_.isUndoRegistrationEnabled()) return;
    // Kept apart from the count because undoing cannot take such a change back; markSaved clears
    // it.
    changedWithoutUndo_ = true;
    didChangeValue("edited");
}

void Document::markSaved() {
    changeCount_ = 0;
    changedWithoutUndo_ = false;
    didChangeValue("edited");
}

void Document::setGestureInProgress(bool inProgress) {
    gestureInProgress_ = inProgress;
    didChangeValue("gestureInProgress");
}

void Document::setColorDragInProgress(bool inProgress) {
    colorDragInProgress_ = inProgress;
    // Announced under the other flag's name, so an observer of gestureInProgress hears of both.
    // The flags are stored apart, so the end of one does not clear the other.
    didChangeValue("gestureInProgress");
}

void Document::encodeRestorableState(RestorableState& state) const {
    // The state is taken from the window alone, so without one nothing is written.
    if (!windowController_) return;
    document_actions::encodeWindowState(state, windowController_->selectedToolKinds(), windowController_->toolCategory(),
                                        windowController_->selectedToolbarItem());
}

void Document::restoreState(const RestorableState& state) {
    // Each callback tests for its receiver when it runs, so with no canvas or no window that part
    // of the state is passed over.
    document_actions::restoreWindowState(
        *this, state,
        [this](const std::vector<Shapes>& tools) {
            if (viewController_) viewController_->restoreSelectedTools(tools);
        },
        [this](int64_t category) {
            if (windowController_) windowController_->setToolCategory(category);
        },
        [this](const std::string& item) {
            if (windowController_) windowController_->setSelectedToolbarItem(item);
        });
}

}  // namespace tavrik
