#pragma once

// The SVG text this program writes, read straight into shapes ready to draw:
// a view box, a background rectangle, definitions (polygons, paths, groups of
// them and circles) and the uses that place them, with fills and strokes.
// Reading that small vocabulary directly is many times quicker than a general
// SVG reader on a document of thousands of tiles, and it draws with the same
// painter calls, in the same order and with the same inherited fills and
// strokes, as Qt's SVG renderer does. Any text outside the vocabulary is not
// read (the caller then falls back on the general renderer).

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace tavrik::ql {

class WrittenSvg {
public:
    // The drawing, or nothing when the text holds anything this reader does
    // not know: another element, an attribute, an entity, a use of an
    // undefined name.
    static std::optional<WrittenSvg> read(std::string_view text);

    // Draws the view box scaled to fit `bounds`, its aspect ratio kept and
    // centred, as the general renderer does with Qt::KeepAspectRatio.
    void render(QPainter& painter, const QRectF& bounds) const;

    // The number that is the whole of `text` (spaces around it allowed), as
    // attributes are read: nothing for anything else or for a value that is
    // not finite.
    static std::optional<double> number(std::string_view text);

    // What a node sets of the fill and stroke it and its contents inherit.
    struct Style {
        std::optional<QColor> fill, stroke;
        std::optional<double> fillOpacity, strokeOpacity, strokeWidth;
        std::optional<Qt::FillRule> fillRule;
        std::optional<Qt::PenJoinStyle> join;
        std::optional<Qt::PenCapStyle> cap;
    };

private:
    enum class Kind { rect, polygon, path, circle, group, use };
    // The pen a node strokes with, for the pen it last inherited: a node
    // placed many times gets the same pen object each time, which the painter
    // then takes without setting it up again.
    struct PenMemo {
        QPen inherited, own;
        bool paints;  // own has a brush and a width
    };
    struct Node {
        Kind kind;
        Style style;
        std::optional<QTransform> transform;
        QPolygonF polygon;    // polygon
        QPainterPath path, oddEvenPath;  // path, polygon: with each fill rule
        QRectF rect;          // rect; circle: its bounds
        std::vector<int> children;  // group
        int link = -1;              // use: the node it places
    };
    struct State;
    struct Painting;
    void draw(Painting& painting, int node, const State& inherited, const QTransform& world) const;

    QRectF viewBox_;
    std::vector<Node> nodes_;
    std::vector<int> drawn_;  // the root's contents, in order
};

}  // namespace tavrik::ql
