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
    WrittenSvg() = default;
    ~WrittenSvg();
    // Moved only: the nodes are held where they were read.
    WrittenSvg(WrittenSvg&&) = default;
    WrittenSvg& operator=(WrittenSvg&&) = default;
    WrittenSvg(const WrittenSvg&) = delete;
    WrittenSvg& operator=(const WrittenSvg&) = delete;

    // The drawing, or nothing when the text holds anything this reader does
    // not know: another element, an attribute, an entity, a use of an
    // undefined name.
    static std::optional<WrittenSvg> read(std::string_view text);

    // Draws the view box scaled to fit `bounds`, its aspect ratio kept and
    // centred, as the general renderer does with Qt::KeepAspectRatio.
    void render(QPainter& painter, const QRectF& bounds) const;

    // The same pixels drawn in up to `bands` horizontal bands of the image
    // the painter paints, each band by its own painter on its own thread,
    // each drawing only the shapes that reach its rows. False, with nothing
    // drawn, when that would be one band, or for a painter that is not one
    // to band: one that paints anything but a premultiplied image of one
    // pixel per point, through a clip, a view transform or another
    // composition mode.
    bool renderInBands(QPainter& painter, const QRectF& bounds, int bands) const;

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
    struct Paths {
        QPainterPath winding, oddEven;
    };
    struct Node {
        Kind kind;
        Style style;
        std::optional<QTransform> transform;
        QPolygonF polygon;    // polygon
        std::optional<Paths> paths;      // path: with each fill rule
        QRectF rect;          // rect; circle: its bounds
        QRectF extent;        // rect, polygon, path, circle: what its outline covers
        std::vector<int> children;  // group
        int link = -1;              // use: the node it places
        int penSlot = -1;           // a node that sets a part of the pen: its memo
        int pathSlot = -1;          // path: its copies in a band
    };
    struct Reader;
    struct State;
    struct Painting;
    struct Reach;
    struct Band;
    void draw(Painting& painting, int node, const State& inherited, const QTransform& world) const;
    // Measuring, a group of at least this many children measures them on
    // several threads at once.
    static constexpr size_t kMeasuredAtOnce = 4096;
    void measureChildren(Painting& painting, const Node& group, const State& state, const QTransform& world) const;
    // `world` showing the view box scaled to fit `bounds`, centred.
    QTransform fitted(QTransform world, const QRectF& bounds) const;

    QRectF viewBox_;
    std::vector<std::vector<Node>> runs_;  // the nodes, as they were read in runs
    std::vector<Node*> nodes_;             // each of them
    std::vector<int> drawn_;  // the root's contents, in order
    int penSlots_ = 0, pathSlots_ = 0;
};

}  // namespace tavrik::ql
