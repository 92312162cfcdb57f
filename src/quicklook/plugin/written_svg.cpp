#include "quicklook/plugin/written_svg.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/operation_queue.h"

namespace tavrik::ql {

namespace {

// A loop on every thread whose bodies may throw (memory running out): the
// first exception is thrown here, once every body has ended.
void parallelForThrowing(size_t count, const std::function<void(size_t)>& body) {
    std::mutex failureMutex;
    std::exception_ptr failure;
    parallelFor(count, [&](size_t i) {
        try {
            body(i);
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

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
    const char* begin = nullptr;  // its "<"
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
            tag.begin = s.data();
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

// Reading in runs: the text after the root is cut into runs at a "<" each,
// read at once, each into its nodes and what the structure needs of each of
// its tags; the structure is then put together in order.
struct WrittenSvg::Reader {
    // A stretch of the text, by place: a read of every tag of a large
    // drawing is held until the structure is made, so it is kept small.
    struct Piece {
        uint32_t at = 0, size = 0;
        static Piece of(std::string_view text, std::string_view part) {
            return part.empty() ? Piece{} : Piece{uint32_t(part.data() - text.data()), uint32_t(part.size())};
        }
        std::string_view in(std::string_view text) const { return text.substr(at, size); }
    };
    struct Read {
        enum class What : uint8_t { closing, root, defs, element } what;
        bool empty;       // a tag without contents
        bool attributes;  // defs: has attributes
        bool setsPen;     // element: sets a part of the pen
        Kind kind;        // element
        Piece name;       // closing: what it closes
        Piece id, href;   // element
    };
    struct Run {
        size_t from, to;  // the tags that begin in this stretch of the text
        std::vector<Read> reads;
        std::vector<Node> nodes;  // one per element, in order
        bool failed = false;
        size_t end = 0;  // where the first tag after the run begins, or the text ends
    };

    // An element's tag read into `node`; false for anything it may not hold.
    static bool element(const Tag& tag, const QRectF& viewBox, Node& node, std::string_view& id, std::string_view& href);
    static void read(std::string_view text, const QRectF& viewBox, Run& run);
    // The structure of the runs' tags, after the root's: nothing for a text
    // this reader does not take, and also nothing, with `misread` set, when
    // a run turns out to have begun inside a tag of the one before.
    static std::optional<WrittenSvg> assemble(std::string_view text, WrittenSvg svg, std::vector<Run>& runs, bool rootOpen,
                                              bool& misread);
};

bool WrittenSvg::Reader::element(const Tag& tag, const QRectF& viewBox, Node& node, std::string_view& id,
                                 std::string_view& href) {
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
    if (tag.name == "rect") node.kind = Kind::rect;
    else if (tag.name == "polygon") node.kind = Kind::polygon;
    else if (tag.name == "path") node.kind = Kind::path;
    else if (tag.name == "circle") node.kind = Kind::circle;
    else if (tag.name == "g") node.kind = Kind::group;
    else if (tag.name == "use") node.kind = Kind::use;
    else return false;
    for (const Attribute& a : tag.attributes) {
        if (styleAttribute(node.style, a)) continue;
        bool known = true;
        if (a.name == "id") id = a.value;
        else if (a.name == "transform" && (node.kind == Kind::group || node.kind == Kind::use))
            known = bool(node.transform = transformList(a.value));
        else if (node.kind == Kind::use && a.name == "xlink:href") href = a.value;
        else if (node.kind == Kind::polygon && a.name == "points") known = bool(points = numberList(a.value));
        else if (node.kind == Kind::path && a.name == "d") known = bool(d = pathData(a.value));
        else if (node.kind == Kind::rect && a.name == "x") known = bool(x = length(a.value, viewBox.width()));
        else if (node.kind == Kind::rect && a.name == "y") known = bool(y = length(a.value, viewBox.height()));
        else if (node.kind == Kind::rect && a.name == "width") known = bool(width = length(a.value, viewBox.width()));
        else if (node.kind == Kind::rect && a.name == "height") known = bool(height = length(a.value, viewBox.height()));
        else if (node.kind == Kind::circle && a.name == "cx") known = bool(cx = wholeNumber(a.value));
        else if (node.kind == Kind::circle && a.name == "cy") known = bool(cy = wholeNumber(a.value));
        else if (node.kind == Kind::circle && a.name == "r") known = bool(r = wholeNumber(a.value));
        else known = false;
        if (!known) return false;
    }
    switch (node.kind) {
        case Kind::rect:
            if (!width || !height || *width < 0 || *height < 0) return false;
            node.rect = QRectF(x.value_or(0), y.value_or(0), *width, *height);
            break;
        case Kind::polygon:
            if (!points || points->size() % 2) return false;
            for (size_t i = 0; i < points->size(); i += 2) node.polygon.append({(*points)[i], (*points)[i + 1]});
            break;
        case Kind::path:
            if (!d) return false;
            // Both fill rules made once: setting one on a shared path would copy it at every use.
            node.paths.emplace();
            node.paths->winding = *d;
            node.paths->winding.setFillRule(Qt::WindingFill);
            node.paths->oddEven = std::move(*d);
            node.paths->oddEven.setFillRule(Qt::OddEvenFill);
            break;
        case Kind::circle:
            if (!r || *r < 0) return false;
            node.rect = QRectF(cx.value_or(0) - *r, cy.value_or(0) - *r, 2 * *r, 2 * *r);
            break;
        case Kind::use:
            if (!href.starts_with('#') || !tag.empty) return false;
            break;
        case Kind::group: break;
    }
    if (node.kind != Kind::group && !tag.empty) return false;
    switch (node.kind) {
        case Kind::rect:
        case Kind::circle: node.extent = node.rect; break;
        case Kind::polygon: node.extent = node.polygon.boundingRect(); break;
        case Kind::path: node.extent = node.paths->winding.controlPointRect(); break;
        case Kind::group:
        case Kind::use: break;
    }
    // A transform works out its kind on first use and keeps it in itself:
    // done here, before bands on several threads read it.
    if (node.transform) node.transform->type();
    return true;
}

void WrittenSvg::Reader::read(std::string_view text, const QRectF& viewBox, Run& run) {
    std::string_view s = text.substr(run.from);
    // At most one node per tag that is not a closing one: growing the list
    // would copy every node, and a node for each closing tag too would hold
    // memory no node uses.
    size_t tags = 0, closing = 0;
    for (size_t at = find(text, '<', run.from); at != std::string_view::npos && at < run.to; at = find(text, '<', at + 1)) {
        ++tags;
        closing += at + 1 < text.size() && text[at + 1] == '/';
    }
    run.reads.reserve(tags);
    run.nodes.reserve(tags - closing);
    Tag tag;
    while (nextTag(s, tag, run.failed)) {
        const size_t begin = size_t(tag.begin - text.data());
        if (begin >= run.to) {
            run.end = begin;
            return;
        }
        if (tag.closing) {
            run.reads.push_back({Read::What::closing, false, false, false, Kind::group, Piece::of(text, tag.name), {}, {}});
        } else if (tag.name == "svg") {
            run.reads.push_back({Read::What::root, tag.empty, false, false, Kind::group, {}, {}, {}});
        } else if (tag.name == "defs") {
            run.reads.push_back({Read::What::defs, tag.empty, !tag.attributes.empty(), false, Kind::group, {}, {}, {}});
        } else {
            Node& node = run.nodes.emplace_back();
            std::string_view id, href;
            if (!element(tag, viewBox, node, id, href)) {
                run.failed = true;
                return;
            }
            run.reads.push_back({Read::What::element, tag.empty, false, State::setsPen(node.style), node.kind, {},
                                 Piece::of(text, id), Piece::of(text, href)});
        }
    }
    run.end = text.size();
}

std::optional<WrittenSvg> WrittenSvg::read(std::string_view text) {
    const auto fail = [] { return std::optional<WrittenSvg>(); };
    if (text.size() >= std::numeric_limits<uint32_t>::max()) return fail();  // places are kept in 32 bits
    // The prologue and the root, read first: lengths in percent are taken
    // of the root's view box.
    std::string_view rest = text;
    Tag tag;
    bool failed = false;
    if (!nextTag(rest, tag, failed) || tag.closing || tag.name != "svg") return fail();
    bool hasViewBox = false;
    QRectF viewBox;
    for (const Attribute& a : tag.attributes) {
        if (a.name == "viewBox") {
            const auto box = numberList(a.value);
            if (!box || box->size() != 4 || (*box)[2] <= 0 || (*box)[3] <= 0) return fail();
            viewBox = QRectF((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
            hasViewBox = true;
        } else if (a.name != "xmlns" && a.name != "xmlns:xlink" && a.name != "version" && a.name != "xml:space") {
            return fail();
        }
    }
    if (!hasViewBox) return fail();
    const bool rootOpen = !tag.empty;
    const size_t after = text.size() - rest.size();

    // Runs of at least this many bytes, each beginning at a "<".
    constexpr size_t kRunBytes = size_t(128) << 10;
    const size_t count = std::clamp<size_t>(rest.size() / kRunBytes, 1, 64);
    for (size_t runs = count;; runs = 1) {
        std::vector<Reader::Run> parts(runs);
        for (size_t k = 0; k < runs; ++k) {
            const size_t cut = after + rest.size() * k / runs;
            parts[k].from = k == 0 ? after : std::min(text.size(), find(text, '<', cut));
            if (k > 0) parts[k - 1].to = parts[k].from;
        }
        parts.back().to = text.size();
        parallelForThrowing(runs, [&](size_t k) { Reader::read(text, viewBox, parts[k]); });
        WrittenSvg svg;
        svg.viewBox_ = viewBox;
        bool misread = false;
        std::optional<WrittenSvg> read = Reader::assemble(text, std::move(svg), parts, rootOpen, misread);
        // After a run begun inside another tag (at a "<" within a processing
        // instruction) the rest is read again whole.
        if (!misread || runs == 1) return read;
    }
}

WrittenSvg::~WrittenSvg() {
    // The runs' nodes let go at once, as they were read: a drawing of many
    // thousands of tiles takes a while to free. Any that remain (should no
    // thread be had) go with the list.
    if (runs_.size() < 2) return;
    try {
        parallelFor(runs_.size(), [this](size_t i) { std::vector<Node>().swap(runs_[i]); });
    } catch (...) {
    }
}

std::optional<WrittenSvg> WrittenSvg::Reader::assemble(std::string_view text, WrittenSvg svg, std::vector<Run>& runs,
                                                      bool rootOpen, bool& misread) {
    const auto fail = [] { return std::optional<WrittenSvg>(); };
    size_t nodes = 0;
    for (const Run& run : runs) nodes += run.nodes.size();
    svg.nodes_.reserve(nodes);
    svg.runs_.reserve(runs.size());
    std::unordered_map<std::string_view, int> ids;
    std::vector<std::pair<int, std::string_view>> links;  // each use and the name it places
    // The open elements: the root, "defs" (-2) or a group's node.
    constexpr int kRoot = -1, kDefs = -2;
    std::vector<int> open;
    if (rootOpen) open.push_back(kRoot);
    for (size_t k = 0; k < runs.size(); ++k) {
        Run& run = runs[k];
        // Each run begins where the one before ended, at a tag: what it
        // found wrong is so.
        if (run.failed) return fail();
        std::vector<Node>& stored = svg.runs_.emplace_back(std::move(run.nodes));
        size_t next = 0;  // the run's next node
        for (const Read& read : run.reads) {
            if (read.what == Read::What::closing) {
                if (open.empty()) return fail();
                const int top = open.back();
                const std::string_view expected = top == kRoot ? "svg" : top == kDefs ? "defs" : "g";
                if (read.name.in(text) != expected) return fail();
                open.pop_back();
                continue;
            }
            if (read.what == Read::What::root || open.empty()) return fail();
            if (read.what == Read::What::defs) {
                if (open.back() != kRoot || read.attributes) return fail();
                if (!read.empty) open.push_back(kDefs);
                continue;
            }
            const int index = int(svg.nodes_.size());
            const int parent = open.back();
            // The read tells what the structure needs of its node: the
            // nodes are not touched again here, but for the definitions.
            Node* const node = svg.nodes_.emplace_back(&stored[next++]);
            if (read.setsPen) node->penSlot = svg.penSlots_++;
            if (read.kind == Kind::path) node->pathSlot = svg.pathSlots_++;
            const std::string_view id = read.id.in(text);
            if (read.kind == Kind::use) links.emplace_back(index, read.href.in(text).substr(1));
            if (!id.empty() && !ids.emplace(id, index).second) return fail();
            if (parent == kRoot) svg.drawn_.push_back(index);
            else if (parent >= 0) svg.nodes_[size_t(parent)]->children.push_back(index);
            else if (id.empty()) return fail();  // a definition no use could name
            if (read.kind == Kind::group && !read.empty) open.push_back(index);
        }
        if (k + 1 < runs.size() && run.end != runs[k + 1].from) {
            misread = true;
            return fail();
        }
    }
    if (!open.empty()) return fail();
    // Each use linked on its own: the names are only read meanwhile.
    std::atomic<bool> linked = true;
    parallelFor(links.size(), [&](size_t i) {
        const auto& [use, name] = links[i];
        const auto found = ids.find(name);
        // A use of a use, or of a group holding one, is left to the general renderer.
        bool placeable = found != ids.end() && svg.nodes_[size_t(found->second)]->kind != Kind::use;
        if (placeable)
            for (int child : svg.nodes_[size_t(found->second)]->children)
                placeable = placeable && svg.nodes_[size_t(child)]->kind != Kind::use && svg.nodes_[size_t(child)]->kind != Kind::group;
        if (placeable)
            svg.nodes_[size_t(use)]->link = found->second;
        else
            linked = false;
    });
    if (!linked) return fail();
    return svg;
}

namespace {

// The rows of the image a shape may colour, from `top` to `bottom` in
// pixels; by default none.
struct Rows {
    double top = std::numeric_limits<double>::infinity(), bottom = -std::numeric_limits<double>::infinity();

    static Rows everywhere() { return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}; }
    // The rows of a shape of `extent`, its outline widened by `pad`: a thin
    // pen is drawn a pixel wide whatever its width, antialiased, up to a
    // pixel past the outline. A shape whose place is no number may reach
    // any row.
    static Rows of(const QRectF& extent, double pad, const QTransform& world) {
        constexpr double kBeyondOutline = 1;
        const QRectF r = world.mapRect(extent.adjusted(-pad, -pad, pad, pad));
        if (!std::isfinite(r.top()) || !std::isfinite(r.bottom())) return everywhere();
        return {r.top() - kBeyondOutline, r.bottom() + kBeyondOutline};
    }
    void add(const Rows& other) {
        top = std::min(top, other.top);
        bottom = std::max(bottom, other.bottom);
    }
    bool meet(int from, int to) const { return top < to && bottom > from; }
};

}  // namespace

// What the shapes under each node placed once reach (every use, and every
// group drawn where it stands), gathered by drawing without drawing once
// before the bands: a band then passes over every placed node none of whose
// shapes reach it. Any other node reaches everywhere.
struct WrittenSvg::Reach {
    std::vector<Rows> rows;
};

// The rows of the image that one band's painter draws, from `top` to
// `bottom`, and its own copies of the paths it draws: a path keeps what the
// painter works out of it on first drawing in the data its copies share, so
// two bands must never draw the same data.
struct WrittenSvg::Band {
    int top, bottom;
    const Reach& reach;
    std::vector<std::optional<QPainterPath>> paths;  // per path slot, with each fill rule

    const QPainterPath& copyOf(const QPainterPath& path, int slot, bool oddEven) {
        std::optional<QPainterPath>& copy = paths[size_t(2 * slot + oddEven)];
        if (!copy) {
            // Moving an element to where it is detaches the copy (a path
            // without elements has no data to share).
            copy = path;
            if (path.elementCount() > 0) {
                const QPainterPath::Element first = path.elementAt(0);
                copy->setElementPositionAt(0, first.x, first.y);
            }
        }
        return *copy;
    }
};

// One rendering: the painter, the world transform it was last given (each
// placed node's is set only when something is drawn with it, so nodes that
// draw nothing set none), the brush of the last fill colour, the pen the
// root inherits and the memos of the nodes that set a part of their pen
// (which hold the nodes' pens); drawing a band, the band; measuring what the
// nodes reach, where that goes and what the shapes met since the current
// placed node began reach. A path's fill and stroke go to the painter with
// their brush or pen given, not set on it: the same fill and stroke calls
// the painter makes for a path drawn with that brush or pen set, without
// setting the painter's brush and pen back and forth between the two passes
// of every path.
struct WrittenSvg::Painting {
    QPainter& painter;
    QTransform applied;
    QBrush brush;
    QPen rootPen = State::rootPen();
    std::vector<std::optional<PenMemo>> pens;
    Band* band = nullptr;
    Reach* measuring = nullptr;
    Rows gathered = Rows();
    bool insideUse = false;
    // No brush, and a pen that strokes nothing, of the rendering's own. A
    // brush made of the style alone shares one count of its users with the
    // whole program, and so does the brush a painter makes for "no pen" at
    // each shape; painters on several threads would all write it. A pen
    // without a brush strokes nothing as no pen does.
    QBrush noBrush = ownNoBrush();
    QPen noPen = QPen(noBrush, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);

    static QBrush ownNoBrush() {
        QBrush brush(Qt::NoBrush);
        brush.setTransform(QTransform());  // as it was: detaches it
        return brush;
    }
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

QTransform WrittenSvg::fitted(QTransform world, const QRectF& bounds) const {
    // The view box scaled to fit, centred, composed as the painter's own
    // translate and scale compose.
    QSizeF size = viewBox_.size();
    size.scale(bounds.width(), bounds.height(), Qt::KeepAspectRatio);
    world.translate(bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2);
    world.scale(size.width() / viewBox_.width(), size.height() / viewBox_.height());
    world.translate(-viewBox_.x(), -viewBox_.y());
    return world;
}

void WrittenSvg::render(QPainter& painter, const QRectF& bounds) const {
    painter.save();
    painter.setWorldTransform(fitted(painter.worldTransform(), bounds));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform world = painter.worldTransform();
    Painting painting{painter, world, QBrush(), State::rootPen(), std::vector<std::optional<PenMemo>>(size_t(penSlots_))};
    const State root(painting.rootPen);
    // Each of the root's contents in the root's transform, not in the one
    // last given to the painter: that is a turned group's after one.
    for (int node : drawn_) draw(painting, node, root, world);
    painter.restore();
}

bool WrittenSvg::renderInBands(QPainter& painter, const QRectF& bounds, int bands) const {
    QPaintDevice* device = painter.device();
    if (!painter.isActive() || !device || device->devType() != QInternal::Image) return false;
    QImage& image = *static_cast<QImage*>(device);
    const QTransform start = painter.worldTransform();
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.devicePixelRatio() != 1 || !image.isDetached() ||
        painter.paintEngine()->type() != QPaintEngine::Raster || painter.hasClipping() || painter.viewTransformEnabled() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || start.type() == QTransform::TxProject)
        return false;
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine();
    const size_t bytes = size_t(stride) * size_t(height);
    // Each band is drawn into a picture the size of the whole image, so that
    // the painter cuts, places and covers every shape exactly as it does in
    // the whole image: a shape cut by a band's edge is covered a little
    // differently above the cut. Only the rows a band's shapes reach are
    // touched; the bands are as many as such pictures fit in a bound.
    constexpr size_t kBandMemory = size_t(64) << 20;
    bands = std::min(std::clamp(bands, 1, height), int(std::max<size_t>(1, kBandMemory / bytes)));
    if (bands <= 1) return false;

    const QTransform world = fitted(start, bounds);
    Reach reach{std::vector<Rows>(nodes_.size(), Rows::everywhere())};
    {
        Painting measuring{painter, world, QBrush(), State::rootPen(), std::vector<std::optional<PenMemo>>(size_t(penSlots_))};
        measuring.measuring = &reach;
        const State root(measuring.rootPen);
        for (int node : drawn_) draw(measuring, node, root, world);
    }

    // Each band's painter gets the state the whole image's painter draws
    // with: its transform, hints and opacity.
    const QPainter::RenderHints hints = painter.renderHints() | QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
    const double opacity = painter.opacity();
    uchar* const bits = image.bits();
    // What a band throws (memory running out) is thrown here, once every band has ended.
    parallelForThrowing(size_t(bands), [&](size_t i) {
        const int top = int(qint64(height) * qint64(i) / bands), bottom = int(qint64(height) * qint64(i + 1) / bands);
        if (bottom <= top) return;
        // Zeroed lazily: rows no shape of the band reaches cost nothing.
        const std::unique_ptr<uchar, decltype(&std::free)> memory(static_cast<uchar*>(std::calloc(bytes, 1)), &std::free);
        if (!memory) throw std::bad_alloc();
        const size_t offset = size_t(stride) * size_t(top), rows = size_t(stride) * size_t(bottom - top);
        std::memcpy(memory.get() + offset, bits + offset, rows);
        {
            QImage whole(memory.get(), width, height, stride, image.format());
            QPainter band(&whole);
            band.setRenderHints(band.renderHints(), false);
            band.setRenderHints(hints);
            band.setOpacity(opacity);
            band.setWorldTransform(world);
            Band drawn{top, bottom, reach, std::vector<std::optional<QPainterPath>>(size_t(2 * pathSlots_))};
            Painting painting{band, world, QBrush(), State::rootPen(), std::vector<std::optional<PenMemo>>(size_t(penSlots_)),
                              &drawn};
            const State root(painting.rootPen);
            for (int node : drawn_) draw(painting, node, root, world);
        }
        std::memcpy(bits + offset, memory.get() + offset, rows);
    });
    return true;
}

void WrittenSvg::draw(Painting& painting, int index, const State& inherited, const QTransform& parentWorld) const {
    if (painting.band && !painting.band->reach.rows[size_t(index)].meet(painting.band->top, painting.band->bottom)) return;
    const Node& node = *nodes_[size_t(index)];
    QPainter& painter = painting.painter;
    State state = inherited;
    state.apply(node.style);
    // A node that sets a part of the pen strokes with the same pen object
    // each time it inherits the same pen: the pen is made once, not at
    // every placing.
    if (node.penSlot >= 0) {
        std::optional<PenMemo>& memo = painting.pens[size_t(node.penSlot)];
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
    // Whether the shape is to be drawn here: measuring, it is gathered
    // instead; a band draws only what reaches it. A stroke reaches past the
    // outline at most its miter limit in widths at a miter join, else half
    // its width times the square root of two (the corner of a square cap).
    const auto drawnHere = [&] {
        if (!fills && !strokes) return false;
        if (!painting.band && !painting.measuring) return true;
        const bool miters = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
        const double pad = !strokes ? 0 : pen.widthF() * (miters ? std::max(1.0, pen.miterLimit()) : 0.75);
        const Rows rows = Rows::of(node.extent, pad, world);
        if (painting.measuring) {
            painting.gathered.add(rows);
            return false;
        }
        return rows.meet(painting.band->top, painting.band->bottom);
    };
    const auto shape = [&](auto&& command) {
        if (!drawnHere()) return;
        painting.use(world);
        const double base = painter.opacity();
        if (fills) {
            painter.setPen(painting.noPen);
            painter.setBrush(painting.brushOf(state.fill));
            painter.setOpacity(base * state.fillOpacity);
            command();
        }
        if (strokes) {
            painter.setPen(pen);
            painter.setBrush(painting.noBrush);
            painter.setOpacity(base * state.strokeOpacity);
            command();
        }
        painter.setOpacity(base);
    };
    // A path given its brush and its pen.
    const auto path = [&](const QPainterPath& shared) {
        if (!drawnHere()) return;
        const QPainterPath& drawn =
            painting.band ? painting.band->copyOf(shared, node.pathSlot, &shared == &node.paths->oddEven) : shared;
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
    // Measuring, a node placed once keeps what its shapes reach.
    const bool placedOnce =
        painting.measuring && (node.kind == Kind::use || (node.kind == Kind::group && !painting.insideUse));
    Rows outer;
    if (placedOnce) {
        outer = painting.gathered;
        painting.gathered = Rows();
        if (node.kind == Kind::use) painting.insideUse = true;
    }
    switch (node.kind) {
        case Kind::rect: shape([&] { painter.drawRect(node.rect); }); break;
        case Kind::polygon: shape([&] { painter.drawPolygon(node.polygon, state.fillRule); }); break;
        case Kind::path: path(state.fillRule == Qt::OddEvenFill ? node.paths->oddEven : node.paths->winding); break;
        case Kind::circle: shape([&] { painter.drawEllipse(node.rect); }); break;
        case Kind::group:
            if (painting.measuring && node.children.size() >= kMeasuredAtOnce)
                measureChildren(painting, node, state, world);
            else
                for (int child : node.children) draw(painting, child, state, world);
            break;
        case Kind::use: draw(painting, node.link, state, world); break;
    }
    if (placedOnce) {
        painting.measuring->rows[size_t(index)] = painting.gathered;
        painting.gathered.add(outer);
        if (node.kind == Kind::use) painting.insideUse = false;
    }
}

void WrittenSvg::measureChildren(Painting& painting, const Node& group, const State& state, const QTransform& world) const {
    // In runs of children, each run on its own thread with pen memos of its
    // own; the pens the children inherit are only read meanwhile.
    constexpr size_t kRun = 2048;
    const size_t count = group.children.size(), runs = (count + kRun - 1) / kRun;
    std::vector<Rows> gathered(runs);
    parallelForThrowing(runs, [&](size_t run) {
        Painting walker{painting.painter, painting.applied, QBrush(), State::rootPen(),
                        std::vector<std::optional<PenMemo>>(size_t(penSlots_))};
        walker.measuring = painting.measuring;
        walker.insideUse = painting.insideUse;
        for (size_t i = run * kRun; i < std::min(count, (run + 1) * kRun); ++i) draw(walker, group.children[i], state, world);
        gathered[run] = walker.gathered;
    });
    for (const Rows& rows : gathered) painting.gathered.add(rows);
}

}  // namespace tavrik::ql
