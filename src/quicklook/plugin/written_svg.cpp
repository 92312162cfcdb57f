#include "quicklook/plugin/written_svg.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace tavrik::ql {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

void skipSpaces(std::string_view& s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
}

// A plain decimal of at most fifteen digits ("-1880.25"), as the program
// writes its numbers, at the front of `s`: the digits as a whole number are
// exact in a double, and so is the power of ten, so their one division is the
// correctly rounded value that a full conversion gives. Nothing for any other
// form (an exponent, more digits), which the full conversion takes instead.
std::optional<double> takeShortDecimal(std::string_view& s) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    int64_t whole = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return std::nullopt;
            whole = whole * 10 + (c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == '.'))) return std::nullopt;
    s.remove_prefix(i);
    const double value = double(whole) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

// A number at the front of `s`, and what separates it from the next one
// (spaces and at most one comma).
std::optional<double> takeNumber(std::string_view& s) {
    skipSpaces(s);
    std::optional<double> quick = takeShortDecimal(s);
    if (!quick) {
        double value;
        const char* first = s.data();
        if (!s.empty() && s.front() == '+') ++first;
        const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
        if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
        s.remove_prefix(size_t(end - s.data()));
        quick = value;
    }
    const double value = *quick;
    skipSpaces(s);
    if (!s.empty() && s.front() == ',') s.remove_prefix(1);
    return value;
}


}  // namespace

std::optional<double> WrittenSvg::number(std::string_view s) {
    const auto value = takeNumber(s);
    skipSpaces(s);
    if (!value || !s.empty()) return std::nullopt;
    return value;
}

namespace {

const auto wholeNumber = WrittenSvg::number;

std::optional<std::vector<double>> numberList(std::string_view s) {
    std::vector<double> values;
    skipSpaces(s);
    while (!s.empty()) {
        const auto value = takeNumber(s);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<QColor> hexColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    unsigned rgb = 0;
    const auto [end, error] = std::from_chars(s.data() + 1, s.data() + 7, rgb, 16);
    if (error != std::errc() || end != s.data() + 7) return std::nullopt;
    return QColor(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

// An opacity clamped to 0…1, as the general renderer takes it.
std::optional<double> opacity(std::string_view s) {
    const auto value = wholeNumber(s);
    if (!value) return std::nullopt;
    return std::clamp(*value, 0.0, 1.0);
}

// "matrix(…)", "translate(…)", "scale(…)" and "rotate(…)" in a list,
// composed as the general renderer composes them.
std::optional<QTransform> transformList(std::string_view s) {
    QTransform matrix;
    skipSpaces(s);
    while (!s.empty()) {
        const size_t open = s.find('('), close = s.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
        std::string_view name = s.substr(0, open);
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        // At most six numbers; a seventh makes the list one no form takes.
        std::array<double, 7> p;
        size_t n = 0;
        std::string_view numbers = s.substr(open + 1, close - open - 1);
        skipSpaces(numbers);
        while (!numbers.empty() && n < p.size()) {
            const auto value = takeNumber(numbers);
            if (!value) return std::nullopt;
            p[n++] = *value;
        }
        if (name == "matrix" && n == 6)
            matrix = QTransform(p[0], p[1], p[2], p[3], p[4], p[5]) * matrix;
        else if (name == "translate" && (n == 1 || n == 2))
            matrix.translate(p[0], n == 2 ? p[1] : 0);
        else if (name == "scale" && (n == 1 || n == 2))
            matrix.scale(p[0], n == 2 ? p[1] : p[0]);
        else if (name == "rotate" && n == 1)
            matrix.rotate(p[0]);
        else
            return std::nullopt;
        s.remove_prefix(close + 1);
        skipSpaces(s);
        if (!s.empty() && s.front() == ',') s.remove_prefix(1);
        skipSpaces(s);
    }
    return matrix;
}

// Path data of moves, lines and closes, absolute, as the program writes it.
std::optional<QPainterPath> pathData(std::string_view s) {
    QPainterPath path;
    skipSpaces(s);
    while (!s.empty()) {
        const char command = s.front();
        s.remove_prefix(1);
        if (command == 'Z' || command == 'z') {
            path.closeSubpath();
        } else if (command == 'M' || command == 'L') {
            const auto x = takeNumber(s);
            const auto y = x ? takeNumber(s) : std::nullopt;
            if (!y) return std::nullopt;
            if (command == 'M')
                path.moveTo(*x, *y);
            else
                path.lineTo(*x, *y);
        } else {
            return std::nullopt;
        }
        skipSpaces(s);
    }
    return path;
}

// The first `c` in `s` from `from` on, or npos.
size_t find(std::string_view s, char c, size_t from) {
    if (from >= s.size()) return std::string_view::npos;
    const void* at = std::memchr(s.data() + from, c, s.size() - from);
    return at ? size_t(static_cast<const char*>(at) - s.data()) : std::string_view::npos;
}

struct Attribute {
    std::string_view name, value;
};

// One tag: `<name attributes…>`, `<name …/>` or `</name>`.
struct Tag {
    std::string_view name;
    std::vector<Attribute> attributes;
    bool closing = false, empty = false;
};

// Reads the next tag into `tag`, after the spaces before it; false at the end
// of the text, or with `failed` set when the text is not a tag this reader
// knows how to take. The tag's attribute list is reused from tag to tag.
bool nextTag(std::string_view& s, Tag& tag, bool& failed) {
    for (;;) {
        skipSpaces(s);
        if (s.empty()) return false;
        if (s.front() != '<') break;
        // The declaration and the document type are passed over whole.
        if (s.starts_with("<?")) {
            const size_t end = s.find("?>");
            if (end == std::string_view::npos) break;
            s.remove_prefix(end + 2);
        } else if (s.starts_with("<!DOCTYPE")) {
            const size_t end = s.find('>');
            if (end == std::string_view::npos || s.substr(0, end).find('[') != std::string_view::npos) break;
            s.remove_prefix(end + 1);
        } else {
            tag.attributes.clear();
            tag.closing = tag.empty = false;
            s.remove_prefix(1);
            if (!s.empty() && s.front() == '/') {
                tag.closing = true;
                s.remove_prefix(1);
            }
            size_t n = 0;
            while (n < s.size() && !isSpace(s[n]) && s[n] != '>' && s[n] != '/') ++n;
            tag.name = s.substr(0, n);
            s.remove_prefix(n);
            for (;;) {
                skipSpaces(s);
                if (s.starts_with("/>") && !tag.closing) {
                    tag.empty = true;
                    s.remove_prefix(2);
                    return true;
                }
                if (s.starts_with(">")) {
                    s.remove_prefix(1);
                    return true;
                }
                if (tag.closing) break;
                // The stretches are found with memchr: this loop reads the
                // whole text, most of it in the values.
                const size_t equals = find(s, '=', 0);
                if (equals == std::string_view::npos || find(s.substr(0, equals), '>', 0) != std::string_view::npos) break;
                std::string_view name = s.substr(0, equals);
                while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
                s.remove_prefix(equals + 1);
                skipSpaces(s);
                if (s.empty() || (s.front() != '"' && s.front() != '\'')) break;
                const char quote = s.front();
                const size_t end = find(s, quote, 1);
                if (end == std::string_view::npos) break;
                const std::string_view value = s.substr(1, end - 1);
                // Entities and markup inside a value are left to the general reader.
                if (find(value, '&', 0) != std::string_view::npos || find(value, '<', 0) != std::string_view::npos) break;
                tag.attributes.push_back({name, value});
                s.remove_prefix(end + 1);
            }
            break;
        }
    }
    failed = true;
    return false;
}

// Takes a fill or stroke attribute into `style`; false for anything else.
bool styleAttribute(WrittenSvg::Style& style, const Attribute& a) {
    if (a.name == "fill") return bool(style.fill = hexColour(a.value));
    if (a.name == "fill-opacity") return bool(style.fillOpacity = opacity(a.value));
    if (a.name == "stroke") return bool(style.stroke = hexColour(a.value));
    if (a.name == "stroke-opacity") return bool(style.strokeOpacity = opacity(a.value));
    if (a.name == "stroke-width") return bool(style.strokeWidth = wholeNumber(a.value));
    if (a.name == "fill-rule") {
        if (a.value == "evenodd") style.fillRule = Qt::OddEvenFill;
        else if (a.value == "nonzero") style.fillRule = Qt::WindingFill;
        return bool(style.fillRule);
    }
    if (a.name == "stroke-linejoin") {
        if (a.value == "round") style.join = Qt::RoundJoin;
        else if (a.value == "bevel") style.join = Qt::BevelJoin;
        else if (a.value == "miter") style.join = Qt::SvgMiterJoin;
        return bool(style.join);
    }
    if (a.name == "stroke-linecap") {
        if (a.value == "round") style.cap = Qt::RoundCap;
        else if (a.value == "square") style.cap = Qt::SquareCap;
        else if (a.value == "butt") style.cap = Qt::FlatCap;
        return bool(style.cap);
    }
    return false;
}

}  // namespace

// What a shape is drawn with, as the general renderer keeps it: the painter's
// brush and pen, and the two opacities applied as the painter's opacity. The
// pen is held by the rendering (Painting), so a state is copied from node to
// node without copying a pen.
struct WrittenSvg::State {
    QColor fill = Qt::black;
    double fillOpacity = 1, strokeOpacity = 1;
    Qt::FillRule fillRule = Qt::WindingFill;
    const QPen* pen;
    bool penPaints;  // the pen has a brush and a width

    explicit State(const QPen& rootPen) : pen(&rootPen), penPaints(paints(rootPen)) {}
    static QPen rootPen() {
        QPen pen(Qt::NoBrush, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(4);
        return pen;
    }
    static bool paints(const QPen& pen) { return pen.brush().style() != Qt::NoBrush && pen.widthF() != 0; }

    // All but the pen's parts.
    void apply(const Style& s) {
        if (s.fill) fill = *s.fill;
        if (s.fillOpacity) fillOpacity = *s.fillOpacity;
        if (s.fillRule) fillRule = *s.fillRule;
        if (s.strokeOpacity) strokeOpacity = *s.strokeOpacity;
    }
    static bool setsPen(const Style& s) { return s.stroke || s.strokeWidth || s.join || s.cap; }
    static void applyPen(QPen& pen, const Style& s) {
        if (s.stroke) pen.setBrush(*s.stroke);
        if (s.strokeWidth) pen.setWidthF(*s.strokeWidth);
        if (s.join) pen.setJoinStyle(*s.join);
        if (s.cap) pen.setCapStyle(*s.cap);
    }
};

std::optional<WrittenSvg> WrittenSvg::read(std::string_view text) {
    WrittenSvg svg;
    // At most one node per tag: growing the list would copy every node.
    size_t tags = 0;
    for (size_t at = find(text, '<', 0); at != std::string_view::npos; at = find(text, '<', at + 1)) ++tags;
    svg.nodes_.reserve(tags);
    std::unordered_map<std::string_view, int> ids;
    std::vector<std::pair<int, std::string_view>> links;  // each use and the name it places
    // The open elements: the root, "defs" (-2) or a group's node.
    constexpr int kRoot = -1, kDefs = -2;
    std::vector<int> open;
    bool failed = false, rootSeen = false;
    const auto fail = [] { return std::optional<WrittenSvg>(); };

    Tag current;
    const Tag* tag = &current;
    while (nextTag(text, current, failed)) {
        if (tag->closing) {
            if (open.empty()) return fail();
            const int top = open.back();
            const std::string_view expected = top == kRoot ? "svg" : top == kDefs ? "defs" : "g";
            if (tag->name != expected) return fail();
            open.pop_back();
            continue;
        }
        if (tag->name == "svg") {
            if (rootSeen || !open.empty()) return fail();
            rootSeen = true;
            bool hasViewBox = false;
            for (const Attribute& a : tag->attributes) {
                if (a.name == "viewBox") {
                    const auto box = numberList(a.value);
                    if (!box || box->size() != 4 || (*box)[2] <= 0 || (*box)[3] <= 0) return fail();
                    svg.viewBox_ = QRectF((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
                    hasViewBox = true;
                } else if (a.name != "xmlns" && a.name != "xmlns:xlink" && a.name != "version" && a.name != "xml:space") {
                    return fail();
                }
            }
            if (!hasViewBox) return fail();
            if (!tag->empty) open.push_back(kRoot);
            continue;
        }
        if (open.empty()) return fail();
        if (tag->name == "defs") {
            if (open.back() != kRoot || !tag->attributes.empty()) return fail();
            if (!tag->empty) open.push_back(kDefs);
            continue;
        }

        Node node;
        std::string_view id, href;
        std::optional<double> x, y, width, height, cx, cy, r;
        std::optional<std::vector<double>> points;
        std::optional<QPainterPath> d;
        // Lengths in percent are taken of the view box, as the preview's view takes them.
        const auto length = [&](std::string_view value, double of) -> std::optional<double> {
            if (value.ends_with('%')) {
                const auto percent = wholeNumber(value.substr(0, value.size() - 1));
                return percent ? std::optional(*percent * of / 100) : std::nullopt;
            }
            return wholeNumber(value);
        };
        if (tag->name == "rect") node.kind = Kind::rect;
        else if (tag->name == "polygon") node.kind = Kind::polygon;
        else if (tag->name == "path") node.kind = Kind::path;
        else if (tag->name == "circle") node.kind = Kind::circle;
        else if (tag->name == "g") node.kind = Kind::group;
        else if (tag->name == "use") node.kind = Kind::use;
        else return fail();
        for (const Attribute& a : tag->attributes) {
            if (styleAttribute(node.style, a)) continue;
            bool known = true;
            if (a.name == "id") id = a.value;
            else if (a.name == "transform" && (node.kind == Kind::group || node.kind == Kind::use))
                known = bool(node.transform = transformList(a.value));
            else if (node.kind == Kind::use && a.name == "xlink:href") href = a.value;
            else if (node.kind == Kind::polygon && a.name == "points") known = bool(points = numberList(a.value));
            else if (node.kind == Kind::path && a.name == "d") known = bool(d = pathData(a.value));
            else if (node.kind == Kind::rect && a.name == "x") known = bool(x = length(a.value, svg.viewBox_.width()));
            else if (node.kind == Kind::rect && a.name == "y") known = bool(y = length(a.value, svg.viewBox_.height()));
            else if (node.kind == Kind::rect && a.name == "width") known = bool(width = length(a.value, svg.viewBox_.width()));
            else if (node.kind == Kind::rect && a.name == "height") known = bool(height = length(a.value, svg.viewBox_.height()));
            else if (node.kind == Kind::circle && a.name == "cx") known = bool(cx = wholeNumber(a.value));
            else if (node.kind == Kind::circle && a.name == "cy") known = bool(cy = wholeNumber(a.value));
            else if (node.kind == Kind::circle && a.name == "r") known = bool(r = wholeNumber(a.value));
            else known = false;
            if (!known) return fail();
        }
        switch (node.kind) {
            case Kind::rect:
                if (!width || !height || *width < 0 || *height < 0) return fail();
                node.rect = QRectF(x.value_or(0), y.value_or(0), *width, *height);
                break;
            case Kind::polygon:
                if (!points || points->size() % 2) return fail();
                for (size_t i = 0; i < points->size(); i += 2) node.polygon.append({(*points)[i], (*points)[i + 1]});
                break;
            case Kind::path:
                if (!d) return fail();
                // Both fill rules made once: setting one on a shared path would copy it at every use.
                node.path = *d;
                node.path.setFillRule(Qt::WindingFill);
                node.oddEvenPath = std::move(*d);
                node.oddEvenPath.setFillRule(Qt::OddEvenFill);
                break;
            case Kind::circle:
                if (!r || *r < 0) return fail();
                node.rect = QRectF(cx.value_or(0) - *r, cy.value_or(0) - *r, 2 * *r, 2 * *r);
                break;
            case Kind::use:
                if (!href.starts_with('#') || !tag->empty) return fail();
                break;
            case Kind::group: break;
        }
        if (node.kind != Kind::group && !tag->empty) return fail();

        const int index = int(svg.nodes_.size());
        const int parent = open.back();
        if (node.kind == Kind::use) links.emplace_back(index, href.substr(1));
        svg.nodes_.push_back(std::move(node));
        if (!id.empty() && !ids.emplace(id, index).second) return fail();
        if (parent == kRoot) svg.drawn_.push_back(index);
        else if (parent >= 0) svg.nodes_[size_t(parent)].children.push_back(index);
        else if (id.empty()) return fail();  // a definition no use could name
        if (svg.nodes_[size_t(index)].kind == Kind::group && !tag->empty) open.push_back(index);
    }
    if (failed || !rootSeen || !open.empty()) return fail();
    for (const auto& [use, name] : links) {
        const auto found = ids.find(name);
        // A use of a use, or of a group holding one, is left to the general renderer.
        if (found == ids.end() || svg.nodes_[size_t(found->second)].kind == Kind::use) return fail();
        for (int child : svg.nodes_[size_t(found->second)].children)
            if (svg.nodes_[size_t(child)].kind == Kind::use || svg.nodes_[size_t(child)].kind == Kind::group) return fail();
        svg.nodes_[size_t(use)].link = found->second;
    }
    return svg;
}

// One rendering: the painter, the world transform it was last given (each
// placed node's is set only when something is drawn with it, so nodes that
// draw nothing set none), the brush of the last fill colour, the pen the
// root inherits and each node's pen memo (which holds the node's pen). A
// path's fill and stroke go to the painter with their brush or pen given,
// not set on it: the same fill and stroke calls the painter makes for a path
// drawn with that brush or pen set, without setting the painter's brush and
// pen back and forth between the two passes of every path.
struct WrittenSvg::Painting {
    QPainter& painter;
    QTransform applied;
    QBrush brush;
    QPen rootPen = State::rootPen();
    std::vector<std::optional<PenMemo>> pens;

    void use(const QTransform& world) {
        if (world != applied) {
            painter.setWorldTransform(world);
            applied = world;
        }
    }
    const QBrush& brushOf(const QColor& colour) {
        if (brush.style() != Qt::SolidPattern || brush.color() != colour) brush = QBrush(colour);
        return brush;
    }
};

void WrittenSvg::render(QPainter& painter, const QRectF& bounds) const {
    painter.save();
    // The view box scaled to fit, centred.
    QSizeF fitted = viewBox_.size();
    fitted.scale(bounds.width(), bounds.height(), Qt::KeepAspectRatio);
    painter.translate(bounds.x() + (bounds.width() - fitted.width()) / 2,
                      bounds.y() + (bounds.height() - fitted.height()) / 2);
    painter.scale(fitted.width() / viewBox_.width(), fitted.height() / viewBox_.height());
    painter.translate(-viewBox_.x(), -viewBox_.y());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform world = painter.worldTransform();
    Painting painting{painter, world, QBrush(), State::rootPen(), std::vector<std::optional<PenMemo>>(nodes_.size())};
    const State root(painting.rootPen);
    // Each of the root's contents in the root's transform, not in the one
    // last given to the painter: that is a turned group's after one.
    for (int node : drawn_) draw(painting, node, root, world);
    painter.restore();
}

void WrittenSvg::draw(Painting& painting, int index, const State& inherited, const QTransform& parentWorld) const {
    const Node& node = nodes_[size_t(index)];
    QPainter& painter = painting.painter;
    State state = inherited;
    state.apply(node.style);
    // A node that sets a part of the pen strokes with the same pen object
    // each time it inherits the same pen: the pen is made once, not at
    // every placing.
    if (State::setsPen(node.style)) {
        std::optional<PenMemo>& memo = painting.pens[size_t(index)];
        if (!memo || !(memo->inherited == *inherited.pen)) {
            QPen own = *inherited.pen;
            State::applyPen(own, node.style);
            const bool paints = State::paints(own);
            memo = PenMemo{*inherited.pen, std::move(own), paints};
        }
        state.pen = &memo->own;
        state.penPaints = memo->paints;
    }
    const QPen& pen = *state.pen;
    // As the painter combines a node's transform with the one it is drawn in.
    const QTransform world = node.transform ? *node.transform * parentWorld : parentWorld;

    // The fill without a pen, then the stroke without a brush, each at its
    // own opacity; a see-through pass changes no pixel and is not drawn.
    const bool fills = state.fillOpacity > 0;
    const bool strokes = state.penPaints && state.strokeOpacity > 0;
    const auto shape = [&](auto&& command) {
        if (!fills && !strokes) return;
        painting.use(world);
        const double base = painter.opacity();
        if (fills) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(painting.brushOf(state.fill));
            painter.setOpacity(base * state.fillOpacity);
            command();
        }
        if (strokes) {
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.setOpacity(base * state.strokeOpacity);
            command();
        }
        painter.setOpacity(base);
    };
    // A path given its brush and its pen.
    const auto path = [&](const QPainterPath& drawn) {
        if (!fills && !strokes) return;
        painting.use(world);
        const double base = painter.opacity();
        if (fills) {
            painter.setOpacity(base * state.fillOpacity);
            painter.fillPath(drawn, painting.brushOf(state.fill));
        }
        if (strokes) {
            painter.setOpacity(base * state.strokeOpacity);
            painter.strokePath(drawn, pen);
        }
        painter.setOpacity(base);
    };
    switch (node.kind) {
        case Kind::rect: shape([&] { painter.drawRect(node.rect); }); break;
        case Kind::polygon: shape([&] { painter.drawPolygon(node.polygon, state.fillRule); }); break;
        case Kind::path: path(state.fillRule == Qt::OddEvenFill ? node.oddEvenPath : node.path); break;
        case Kind::circle: shape([&] { painter.drawEllipse(node.rect); }); break;
        case Kind::group:
            for (int child : node.children) draw(painting, child, state, world);
            break;
        case Kind::use: draw(painting, node.link, state, world); break;
    }
}

}  // namespace tavrik::ql
