// The SVG document of a model: every tile kind in use defined once per layer
// inside `defs`, each tile placed by `use` elements carrying its
// transformation, the pattern mode choosing the layers.

#include <array>
#include <numbers>

#include "document/svg_elements.h"
#include "document/tavrik.h"
#include "document/text_values.h"
#include "tiling/catalogue.h"
#include "tiling/crossing_marks.h"

namespace tavrik {

namespace {

constexpr std::string_view kDoctype =
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";

// Definition points are figure units times 20; a use maps them back to
// figure units before the tile's own transformation.
constexpr double kUseScale = 0.05;
// The room round the drawing, on each side of the view box, in drawing units.
constexpr double kSvgMargin = 13;

// The tile's transformation followed by the scaling by 0.05.
AffineTransform scaledDown(const Shape& tile) {
    // Gives mapped points the same final position as a use. With a tile that only moves by (100,
    // 0), the vertex (1, 0) maps to 101 × 0.05 = 5.05 and is written times 20 as 101; a use takes
    // the defined 20 × 0.05 = 1 and adds 100, which is 101 too.
    return AffineTransform::concat(tile.transformation, AffineTransform::scaling(kUseScale, kUseScale));
}

// Appends rather than replaces, so that the elements of many tiles can gather in one path. A close
// element has no position to map and is copied as it is.
void appendMapped(std::vector<PathElement>& out, const std::vector<PathElement>& elements, const AffineTransform& m) {
    for (const PathElement& e : elements) {
        if (e.kind == PathElement::Kind::close) {
            out.push_back(e);
            continue;
        }
        const Point p = m.apply({e.x, e.y});
        out.push_back({e.kind, p.x, p.y});
    }
}

// The letter keeps the layers apart, since one kind may be defined in several of them: raw value
// 12 gives s12 for the tile, p12 for the pattern, r12 for the rosette and q12 for the double line.
// The uses must be written with the same letter and raw value.
void appendId(std::string& out, char letter, int raw) {
    out += " id=\"";
    out += letter;
    appendInteger(out, raw);
    out += '"';
}

std::string idText(char letter, int raw) {
    std::string out;
    appendId(out, letter, raw);
    return out;
}

// Begins with the quotation mark that closes the href left open by appendUseStart. Only the four
// linear entries are scaled by 0.05: the scaling acts on the definition's points before the tile's
// transformation, so the translation stays whole.
void appendPlacement(std::string& out, const AffineTransform& t) {
    out += "\" transform=\"matrix(";
    appendReal(out, kUseScale * t.a);
    out += ',';
    appendReal(out, kUseScale * t.b);
    out += ',';
    appendReal(out, kUseScale * t.c);
    out += ',';
    appendReal(out, kUseScale * t.d);
    out += ',';
    appendReal(out, t.tx);
    out += ',';
    appendReal(out, t.ty);
    out += ")\"";
}

// The placement texts of the tiles. When several uses place each tile they
// are formatted once, into one buffer, and copied from there.
class Placements {
public:
    // Keeps a reference to the tile list, which must outlive this object and keep its order. With
    // reuse the transformations are read here once, so a later change to a tile would not show in
    // its placement.
    Placements(const std::vector<std::shared_ptr<Shape>>& tiles, bool reused) : tiles_(tiles), reused_(reused) {
        if (!reused_) return;
        ends_.reserve(tiles.size());
        text_.reserve(tiles.size() * 64);
        for (const auto& tile : tiles) {
            appendPlacement(text_, tile->transformation);
            ends_.push_back(text_.size());
        }
    }

    void append(std::string& out, size_t tile) const {
        if (!reused_) {
            appendPlacement(out, tiles_[tile]->transformation);
            return;
        }
        // Each text starts where the previous one ends. With texts of 50 and 60 characters ends_
        // holds 50 and 110, so tile 1 copies 60 characters from offset 50.
        const size_t begin = tile == 0 ? 0 : ends_[tile - 1];
        out.append(text_, begin, ends_[tile] - begin);
    }

private:
    const std::vector<std::shared_ptr<Shape>>& tiles_;
    bool reused_;
    std::string text_;
    std::vector<size_t> ends_;
};

// "<use xlink:href="#s12" transform="matrix(…)"": the caller closes the element.
void appendUseStart(std::string& out, char letter, int raw, const Placements& placements, size_t tile) {
    out += "<use xlink:href=\"#";
    out += letter;
    appendInteger(out, raw);
    placements.append(out, tile);
}

// Tiles mostly share their colours: the run of the last colour is kept, so
// that a large tiling formats each colour once rather than once per tile.
class FillRuns {
public:
    void append(std::string& out, const Color& color) {
        // The flag matters for the first call: a first colour equal to the initial color_ would
        // otherwise append the still empty text.
        if (!valid_ || !(color == color_)) {
            text_.clear();
            appendSvgFillAttributes(text_, color);
            color_ = color;
            valid_ = true;
        }
        out += text_;
    }

private:
    Color color_;
    std::string text_;
    bool valid_ = false;
};

int rawValueOf(const Shape& tile) { return shapes::rawValue(tile.figure().tool); }

// Only the catalogue's kinds have definitions; the copied-group kind never does.
bool isCatalogueKind(int raw) { return raw >= 1 && raw <= kCatalogueCount; }

// Radii are in the units appendSvgCircle writes unchanged. Zero means no balls, which
// svgGroupOutlines tests for; the balls case of svgShapeDefinition writes its 10 as text, so the
// two must be changed together.
double ballRadius(ShapeMode mode) {
    switch (mode) {
        case ShapeMode::polygon: return 0;
        case ShapeMode::balls:
        case ShapeMode::ballsPolygon: return 10;
        case ShapeMode::ballsLinePolygon: return 5;
        case ShapeMode::smallerBallsLinePolygon: return 2.5;
    }
    return 0;
}

}  // namespace

// One joined edge anywhere switches the whole document: svg() then defines the tiles without
// strokes or balls and draws both through svgGroupOutlines.
bool Tavrik::hasGroupJoins() const {
    for (const auto& tile : shapes)
        for (const auto& e : tile->edges())
            if (e->groupJoin) return true;
    return false;
}

// Built at the first call from the angles then in the settings and kept for the life of the model,
// so the angles must be set before anything asks for the patterns.
const std::vector<std::shared_ptr<Pattern>>& Tavrik::anglePatterns() {
    if (!anglePatterns_) anglePatterns_ = makeAnglePatterns();
    return *anglePatterns_;
}

std::vector<std::shared_ptr<Pattern>> Tavrik::makeAnglePatterns() const {
    constexpr double pi = 3.141592653589793;
    const FigureTable& table = figures();
    std::vector<std::shared_ptr<Pattern>> patterns;
    patterns.reserve(kCatalogueCount);
    for (size_t i = 0; i < table.size(); ++i) {
        const Figure& figure = table[Shapes(int(i))];
        // Callers find a pattern by shapes::index, so the order of the table must be kept. A
        // skipped kind moves those after it down one place.
        if (figure.tool == Shapes::multi) continue;
        auto pattern = std::make_shared<Pattern>();
        pattern->update(figure.vertices, figure, settings.patternAngle * pi / 180, settings.patternAngle2 * pi / 180);
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

// Depends only on the settings, so the run is the same for each tile. It begins with a space to
// follow an id or a fill run directly.
std::string Tavrik::strokeRun() const {
    std::string out = " stroke=\"#";
    out += svgHexString(settings.borderColor);
    out += "\" stroke-opacity=\"";
    out += svgOpacity(settings.borderColor);
    out += "\" stroke-width=\"";
    appendReal(out, settings.borderWidth);
    out += "\" stroke-linejoin=\"round\"";
    return out;
}

// No fill is written here, because one definition serves tiles of different colours and inherits
// the fill from each use. An empty result tells svg() that the kind has no definition, and its
// tile uses are then left out.
std::string Tavrik::svgShapeDefinition(Shape& tile, std::string_view id, bool outlined) const {
    std::string out;
    const ShapeMode mode = settings.shapeMode;
    if (!outlined) {
        // With group joins the outlines and balls come from the group outline instead.
        if (mode == ShapeMode::balls) return out;
        out += "<polygon";
        out += id;
        out += " points=\"";
        appendSvgPointList(out, tile);
        out += "\"/>\n";
        return out;
    }
    const std::string stroke = strokeRun();
    switch (mode) {
        case ShapeMode::polygon:
            out += "<polygon";
            out += id;
            out += stroke;
            out += " points=\"";
            appendSvgPointList(out, tile);
            out += "\"/>\n";
            break;
        case ShapeMode::balls:
            out += "<g";
            out += id;
            out += stroke;
            out += ">\n";
            for (const auto& e : tile.edges()) {
                out += "<circle cx=\"";
                appendReal(out, 20 * e->vertex.x);
                out += "\" cy=\"";
                appendReal(out, 20 * e->vertex.y);
                out += "\" r=\"10\"/>\n";
            }
            out += "</g>\n";
            break;
        case ShapeMode::ballsPolygon:
        case ShapeMode::ballsLinePolygon:
        case ShapeMode::smallerBallsLinePolygon:
            appendSvgPolygonGroup(out, tile, id, stroke, ballRadius(mode));
            break;
    }
    return out;
}

// Written at final coordinates instead of through a use, so no tile matrix scales the radius. A
// defined circle of radius 10 under a tile transformation that enlarges 20 times comes out equal,
// at 10 × 0.05 × 20 = 10.
std::string Tavrik::svgBalls(Shape& tile, const AffineTransform& t, double radius) const {
    std::string out = "<g";
    appendSvgFillAttributes(out, tile.shapeColor());
    out += strokeRun();
    out += ">\n";
    for (const auto& e : tile.edges()) {
        // The start vertex of a joined edge gets no ball.
        if (e->groupJoin) continue;
        const Point p = t.apply(toPoint(e->vertex));
        appendSvgCircle(out, p.x, p.y, radius);
    }
    out += "</g>\n";
    return out;
}

// Collects the outlines of all tiles into one path and the balls into a separate text, so that the
// balls can follow the path and lie on top of it.
std::string Tavrik::svgGroupOutlines() {
    std::vector<PathElement> outline;
    std::string balls;
    const double radius = ballRadius(settings.shapeMode);
    for (const auto& tile : shapes) {
        const AffineTransform m = scaledDown(*tile);
        appendMapped(outline, tile->groupOutlinePoints(), m);
        if (radius > 0) balls += svgBalls(*tile, m, radius);
    }
    // Avoids writing a path without data when no tile contributes an outline.
    if (outline.empty()) return balls;
    std::string out;
    appendSvgPath(out, "", outline, settings.borderColor, true, settings.borderWidth, true);
    out += balls;
    return out;
}

std::string Tavrik::svgInnerLines() {
    const PatternMode mode = settings.patternMode;
    const LinesMode family = pattern_mode::lineFamily(mode);
    std::vector<PathElement> marks;
    for (const auto& tile : shapes) {
        const Figure& figure = tile->figure();
        const Pattern* pattern = nullptr;
        if (family == LinesMode::angle) {
            // The copied-group kind has no angle pattern of its own.
            const auto& angles = anglePatterns();
            // A negative index would turn into a huge unsigned number here and fail the range
            // check below, leaving the pattern null and the tile skipped.
            const size_t k = size_t(shapes::index(figure.tool));
            if (k < angles.size()) pattern = angles[k].get();
        } else {
            pattern = family == LinesMode::starPattern ? figure.starPattern.get() : figure.pattern.get();
        }
        if (!pattern) continue;
        // The marks are mapped tile by tile into one list, so all inner lines become a single path
        // with one colour and width.
        appendMapped(marks, anglePatternPoints(*tile, *pattern), scaledDown(*tile));
    }
    return svgPath("", marks, settings.strokeColor, true, settings.lineWidth2, false);
}

// Builds the document in painting order, as later elements cover earlier ones: background, tiles,
// group outlines, pattern lines, double lines, inner lines. The definitions come first and record
// which kinds exist in which layer; the use loops consult those records. Besides returning the
// text, it sets bounds and may fill borderEdges.
std::string Tavrik::svg() {
    // Without a given border the edges of all tiles serve for measuring the extent. They stay in
    // the member, so a second call measures the same edges.
    if (borderEdges.empty())
        for (const auto& tile : shapes) borderEdges.insert(borderEdges.end(), tile->edges().begin(), tile->edges().end());
    const Rect extent = rotatedBounds(borderEdges, settings.rotation);
    // The margin counts on both sides: an extent of 200 by 100 gives a view box of 226 by 126.
    const double width = extent.size.width + 2 * kSvgMargin, height = extent.size.height + 2 * kSvgMargin;
    bounds.size = {width, height};

    const PatternMode mode = settings.patternMode;
    const bool tilesLayer = pattern_mode::showsTiles(mode);
    const bool linesLayer = pattern_mode::showsLines(mode);
    const bool doubleLine = pattern_mode::doubleLines(mode);
    const LinesMode family = pattern_mode::lineFamily(mode);

    std::string out;
    // About a hundred and fifty characters per use element.
    const size_t layers = size_t(tilesLayer) + 2 * size_t(linesLayer) + size_t(doubleLine);
    // The lines layer counts twice because a tile may get both a rosette and a pattern use. For
    // 1000 tiles with tiles and lines this reserves 65536 + 1000 × 3 × 160 = 545536 characters.
    out.reserve(65536 + shapes.size() * layers * 160);

    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += kDoctype;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0,0,";
    appendReal(out, width);
    out += ',';
    appendReal(out, height);
    out += "\" version=\"1.1\" xml:space=\"preserve\">\n";
    if (settings.backgroundColor.alpha > 0) {
        out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\"";
        appendSvgFillAttributes(out, settings.backgroundColor);
        out += "/>\n";
    }

    out += "<defs>\n";
    const bool groupJoins = hasGroupJoins();
    const bool outlined = !groupJoins;
    // Which kinds got a definition, per layer: a use is written only where its definition is.
    std::array<bool, kShapesCount + 1> shapeDefined{}, patternDefined{}, rosetteDefined{}, doubleDefined{};
    for (Shapes kind : shapes::all()) {
        const int raw = shapes::rawValue(kind);
        // A kind whose count is zero gets no definition, and any tile of it in shapes is then
        // passed over by the use loops.
        if (!isCatalogueKind(raw) || counts[size_t(raw)] <= 0) continue;
        const Figure& figure = figures()[kind];
        if (tilesLayer) {
            // A new shape stands for all tiles of the kind; their positions and colours come from
            // the uses alone.
            auto fresh = shapes::makeShape(kind);
            const std::string definition = svgShapeDefinition(*fresh, idText('s', raw), outlined);
            shapeDefined[size_t(raw)] = !definition.empty();
            out += definition;
        }
        if (!linesLayer && !doubleLine) continue;
        const Pattern& pattern = family == LinesMode::angle         ? *anglePatterns()[size_t(shapes::index(kind))]
                                 : family == LinesMode::starPattern ? *figure.starPattern
                                                                    : *figure.pattern;
        if (linesLayer) {
            // Left without a fill of its own, so each use can colour the pattern, while the stroke
            // is fixed here for all of them.
            appendSvgPath(out, idText('p', raw), pattern.pathElements, settings.strokeColor, false, outerLineWidth, false);
            if (figure.variantCount == 1) {
                appendSvgBarePath(out, idText('r', raw), pattern.pathElements2);
                rosetteDefined[size_t(raw)] = true;
            }
            patternDefined[size_t(raw)] = true;
        }
        if (doubleLine) {
            // Same path as the pattern but with a transparent fill, so that drawing it on top
            // leaves the pattern's fill visible.
            appendSvgPath(out, idText('q', raw), pattern.pathElements, settings.strokeColor2, true, settings.lineWidth, false);
            doubleDefined[size_t(raw)] = true;
        }
    }
    out += "</defs>\n<g transform=\"translate(";
    // SVG applies the list from right to left: rotate, flip the y axis, then move. After the flip
    // the lowest point, at minY, lands at height + 13 and the highest, at minY + height, lands at
    // 13, which leaves the margin on both sides.
    appendReal(out, kSvgMargin - extent.minX());
    out += ',';
    appendReal(out, extent.size.height + extent.minY() + kSvgMargin);
    out += "),scale(1,-1),rotate(";
    appendReal(out, settings.rotation);
    out += ")\">\n";

    auto defined = [](const std::array<bool, kShapesCount + 1>& table, int raw) {
        // The range is tested before the lookup, so a raw value outside the table counts as
        // undefined.
        return raw >= 0 && raw <= kShapesCount && table[size_t(raw)];
    };
    FillRuns shapeFills, rosetteFills, lineFills;  // one per role, as the roles alternate
    // With a lines layer a tile may be placed several times, which makes the buffer worthwhile;
    // otherwise the texts are formatted as they are needed.
    const Placements placements(shapes, linesLayer);
    if (tilesLayer)
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& tile = *shapes[i];
            const int raw = rawValueOf(tile);
            if (!defined(shapeDefined, raw)) continue;
            appendUseStart(out, 's', raw, placements, i);
            shapeFills.append(out, tile.shapeColor());
            out += "/>\n";
        }
    // Follows all tile fills, so that no neighbouring tile covers part of an outline.
    if (groupJoins) out += svgGroupOutlines();
    if (linesLayer)
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& tile = *shapes[i];
            const int raw = rawValueOf(tile);
            if (!defined(patternDefined, raw)) continue;
            // The rosette goes before the pattern of the same tile and so lies beneath it.
            if (defined(rosetteDefined, raw)) {
                appendUseStart(out, 'r', raw, placements, i);
                rosetteFills.append(out, tile.fillColor2());
                out += "/>\n";
            }
            appendUseStart(out, 'p', raw, placements, i);
            lineFills.append(out, tile.fillColor());
            // The fill rule is inherited by the placed path, which sets none itself.
            out += " fill-rule=\"evenodd\"/>\n";
        }
    if (doubleLine) {
        for (size_t i = 0; i < shapes.size(); ++i) {
            const int raw = rawValueOf(*shapes[i]);
            if (!defined(doubleDefined, raw)) continue;
            appendUseStart(out, 'q', raw, placements, i);
            out += "/>\n";
        }
        // Comes last, so the inner lines lie above the double lines of all tiles.
        out += svgInnerLines();
    }
    out += "</g>\n</svg>";
    return out;
}

}  // namespace tavrik
