/*
 * Turns colours, vertices and path elements into SVG text by appending to a caller's string. The
 * returning forms run their appending twin on an empty string through built, so both give the same
 * text and a change belongs in the appending form. Larger elements are assembled from smaller
 * ones: a polygon group calls the point list and the circles, and both path forms call the path
 * data. Coordinates are multiplied by 20 here and nowhere later, so callers pass them
 * unmultiplied. Nothing is escaped or checked, and the strings passed as id and attributes go in
 * unchanged.
 */
#include "document/svg_elements.h"

#include "document/text_values.h"
#include "tiling/shape_model.h"

namespace tavrik {

namespace {

void appendPoint(std::string& out, double x, double y) {
    appendReal(out, 20 * x);
    out += ',';
    appendReal(out, 20 * y);
}

template <typename Append>
std::string built(Append append) {
    std::string out;
    append(out);
    return out;
}

}  // namespace

// Begins with a space, so it can directly follow an element name or another attribute. The hex
// digits hold only red, green and blue; alpha travels separately as the opacity.
void appendSvgFillAttributes(std::string& out, const Color& color) {
    out += " fill=\"#";
    out += svgHexString(color);
    out += "\" fill-opacity=\"";
    out += svgOpacity(color);
    out += '"';
}

std::string svgFillAttributes(const Color& color) {
    return built([&](std::string& out) { appendSvgFillAttributes(out, color); });
}

void appendSvgCircle(std::string& out, double x, double y, double radius) {
    out += "<circle cx=\"";
    appendReal(out, 20 * x);
    out += "\" cy=\"";
    appendReal(out, 20 * y);
    out += "\" r=\"";
    appendReal(out, radius);
    out += "\"/>\n";
}

std::string svgCircle(double x, double y, double radius) {
    return built([&](std::string& out) { appendSvgCircle(out, x, y, radius); });
}

void appendSvgPointList(std::string& out, const ShapeModel& tile) {
    bool first = true;
    for (const auto& e : tile.edges()) {
        if (!first) out += ' ';
        first = false;
        appendPoint(out, e->vertex.x, e->vertex.y);
    }
}

std::string svgPointList(const ShapeModel& tile) {
    return built([&](std::string& out) { appendSvgPointList(out, tile); });
}

// A move to (1, 2), a line to (3, 4) and a close give "M20.0,40.0 L60.0,80.0 Z", as appendReal
// adds ".0" to whole numbers.
void appendSvgPathData(std::string& out, std::span<const PathElement> elements) {
    bool first = true;
    for (const PathElement& e : elements) {
        if (!first) out += ' ';
        first = false;
        switch (e.kind) {
            case PathElement::Kind::move:
                out += 'M';
                appendPoint(out, e.x, e.y);
                break;
            case PathElement::Kind::line:
                out += 'L';
                appendPoint(out, e.x, e.y);
                break;
            case PathElement::Kind::close:
                // The coordinates of a close element are ignored.
                out += 'Z';
                break;
        }
    }
}

std::string svgPathData(std::span<const PathElement> elements) {
    return built([&](std::string& out) { appendSvgPathData(out, elements); });
}

// Both id and attributes must bring their own leading space or be empty, since they are joined
// straight onto the element name. Polygon and circles inherit their style from the group.
void appendSvgPolygonGroup(std::string& out, const ShapeModel& tile, std::string_view id, std::string_view attributes,
                           double radius) {
    out += "<g";
    out += id;
    out += attributes;
    out += ">\n<polygon points=\"";
    appendSvgPointList(out, tile);
    out += "\"/>\n";
    for (const auto& e : tile.edges()) appendSvgCircle(out, e->vertex.x, e->vertex.y, radius);
    out += "</g>\n";
}

std::string svgPolygonGroup(const ShapeModel& tile, std::string_view id, std::string_view attributes, double radius) {
    return built([&](std::string& out) { appendSvgPolygonGroup(out, tile, id, attributes, radius); });
}

void appendSvgPath(std::string& out, std::string_view id, std::span<const PathElement> elements, const Color& stroke,
                   bool unfilled, double width, bool roundCaps) {
    out += "<path";
    out += id;
    out += " stroke=\"#";
    out += svgHexString(stroke);
    out += "\" stroke-opacity=\"";
    out += svgOpacity(stroke);
    out += "\" stroke-width=\"";
    appendReal(out, width);
    out += '"';
    if (roundCaps) out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    // Without this attribute the path states no fill of its own, so it takes the fill of the use
    // that places it.
    if (unfilled) out += " fill-opacity=\"0\"";
    out += " d=\"";
    appendSvgPathData(out, elements);
    out += "\"/>\n";
}

std::string svgPath(std::string_view id, std::span<const PathElement> elements, const Color& stroke, bool unfilled,
                    double width, bool roundCaps) {
    return built([&](std::string& out) { appendSvgPath(out, id, elements, stroke, unfilled, width, roundCaps); });
}

void appendSvgBarePath(std::string& out, std::string_view id, std::span<const PathElement> elements) {
    out += "<path";
    out += id;
    out += " d=\"";
    appendSvgPathData(out, elements);
    out += "\"/>\n";
}

std::string svgBarePath(std::string_view id, std::span<const PathElement> elements) {
    return built([&](std::string& out) { appendSvgBarePath(out, id, elements); });
}

}  // namespace tavrik
