#pragma once

// Text builders of the SVG writer: fill runs, circles, point lists, path
// data, polygon groups and paths. Every coordinate they receive is in figure
// units (or figure units after a tile transformation scaled by 0.05) and is
// written times 20; radii and widths are written as given.
//
// Each builder comes in two forms: one appending to a growing document, which
// the writer uses so that a large tiling is written without a temporary per
// element, and one returning the fragment on its own.

#include <span>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "tiling/geometry.h"

namespace tavrik {

class ShapeModel;

// ` fill="#RRGGBB" fill-opacity="A"`.
void appendSvgFillAttributes(std::string& out, const Color& color);
std::string svgFillAttributes(const Color& color);

// `<circle cx="20x" cy="20y" r="radius"/>` and a line feed.
void appendSvgCircle(std::string& out, double x, double y, double radius);
std::string svgCircle(double x, double y, double radius);

// "20x,20y" of each edge's start vertex in ring order, separated by single spaces.
void appendSvgPointList(std::string& out, const ShapeModel& tile);
std::string svgPointList(const ShapeModel& tile);

// "M20x,20y", "L20x,20y" and "Z", separated by single spaces; empty for no elements.
void appendSvgPathData(std::string& out, std::span<const PathElement> elements);
std::string svgPathData(std::span<const PathElement> elements);

// A group carrying `id` and `attributes` with the tile's polygon and a circle
// of `radius` at every vertex.
void appendSvgPolygonGroup(std::string& out, const ShapeModel& tile, std::string_view id, std::string_view attributes,
                           double radius);
std::string svgPolygonGroup(const ShapeModel& tile, std::string_view id, std::string_view attributes, double radius);

// One stroked path; `unfilled` makes its fill transparent, `roundCaps` rounds its caps and joins.
void appendSvgPath(std::string& out, std::string_view id, std::span<const PathElement> elements, const Color& stroke,
                   bool unfilled, double width, bool roundCaps);
std::string svgPath(std::string_view id, std::span<const PathElement> elements, const Color& stroke, bool unfilled,
                    double width, bool roundCaps);

// A path without any style, which the `use` placing it styles.
void appendSvgBarePath(std::string& out, std::string_view id, std::span<const PathElement> elements);
std::string svgBarePath(std::string_view id, std::span<const PathElement> elements);

}  // namespace tavrik
