// The document's text format, both ways. The header "Tavrik 0.4", the tiles
// as a tree (a root line, then one line per tile glued to a tile written
// before it, breadth first), then one "key: value" line per setting.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

#include "document/tavrik.h"
#include "document/text_values.h"
#include "tiling/catalogue.h"

namespace tavrik {

namespace {

// Where the writer takes its tiles from: those in a canvas's tile container,
// or every tile (tiles read and still waiting for a canvas).
struct TileSource {
    const Layer* container = nullptr;
    bool everyTile = false;
};

bool onCanvas(Shape& tile, TileSource source) {
    return source.everyTile || (source.container && tile.layer()->superlayer() == source.container);
}

// A tile line's numbers and colour words, written into a buffer of the
// line's own and added to the text at once: four integers of at most 20
// characters and three colour words of at most 8, with their commas.
class LineBuffer {
public:
    void integer(long long v) { at_ = std::to_chars(at_, data_ + sizeof data_, v).ptr; }
    void put(char c) { *at_++ = c; }
    // A colour word kept in 8 characters, of which the first `length` count.
    void word(const char (&w)[8], size_t length) {
        std::memcpy(at_, w, 8);
        at_ += length;
    }
    void appendTo(std::string& out) const { out.append(data_, size_t(at_ - data_)); }

private:
    char data_[128];
    char* at_ = data_;
};

// The colour words of the tiles' lines. Neighbouring tiles mostly share
// their colours: the word of the colour before is kept for each of the three.
class ColorWords {
public:
    void append(LineBuffer& line, const Shape& tile) {
        word(line, 0, tile.fillColor());
        word(line, 1, tile.shapeColor());
        word(line, 2, tile.fillColor2());
    }

private:
    void word(LineBuffer& line, int k, const Color& c) {
        line.put(',');
        Last& last = last_[k];
        if (!last.valid || std::memcmp(&last.color, &c, sizeof c) != 0) {
            last.length = size_t(writeColorText(last.text, c) - last.text);
            last.color = c;
            last.valid = true;
        }
        line.word(last.text, last.length);
    }
    struct Last {
        Color color;
        char text[8] = {};
        size_t length = 0;
        bool valid = false;
    };
    Last last_[3];
};

void appendGroupJoinFlags(std::string& out, const Shape& tile) {
    const auto& edges = tile.edges();
    bool any = false;
    for (const auto& e : edges) any = any || e->groupJoin;
    if (!any) return;
    for (const auto& e : edges) out += e->groupJoin ? ",1" : ",0";
}

// Splits at every occurrence of the separator, as far as the first `most`
// fields, which are the fields a full split would give; an empty text gives
// one empty field. A line may be very long: the reader asks for no more
// fields than a line can use, so that its memory does not follow the line's length.
std::vector<std::string_view> split(std::string_view text, std::string_view separator, size_t most) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (parts.size() < most) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    return parts;
}

// The most fields a tile line can use: an attached line's seven, then one
// group-join flag per edge of the kind with the most edges.
size_t tileLineFields() {
    static const size_t most = [] {
        size_t edges = 0;
        for (Shapes kind : shapes::all()) edges = std::max(edges, figures()[kind].vertices.size());
        return 7 + edges + 1;
    }();
    return most;
}

// Lines of the text at every line end the platform's line enumeration knows:
// LF, CR, CR LF, and U+0085, U+2028, U+2029.
template <typename Each>
void forEachLine(std::string_view text, Each&& each) {
    size_t start = 0, i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t endLength = 0;
        if (c == '\n') {
            endLength = 1;
        } else if (c == '\r') {
            endLength = (i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        } else if (c == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            endLength = 2;
        } else if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            endLength = 3;
        }
        if (endLength) {
            if (!each(text.substr(start, i - start))) return;
            i += endLength;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) each(text.substr(start));
}

void setColors(Shape& tile, std::string_view fill, std::string_view shape, std::string_view fill2) {
    tile.setFillColor(colorFromText(fill));
    tile.setShapeColor(colorFromText(shape));
    tile.setFillColor2(fill2 == "1" ? tile.fillColor() : colorFromText(fill2));
    tile.customShapesColors = true;
}

void readGroupJoins(Shape& tile, const std::vector<std::string_view>& fields, size_t first) {
    const auto& edges = tile.edges();
    if (fields.size() < edges.size() + first) return;
    for (size_t k = 0; k < edges.size(); ++k) edges[k]->groupJoin = readFlag(fields[first + k]);
}

// A kind a file may name: a tile kind of the catalogue. The copied-group
// pseudo-kind never stands in a file.
std::optional<Shapes> fileKind(std::string_view text) {
    const auto raw = readWholeNumber(text);
    if (!raw) return std::nullopt;
    const auto kind = shapes::fromRawValue(*raw);
    if (!kind || *kind == Shapes::multi) return std::nullopt;
    return kind;
}

size_t wrap(int64_t position, size_t count) {
    const int64_t n = int64_t(count);
    return size_t(((position % n) + n) % n);
}

// A real that reaches integer conversions or the view box: a value that is
// not finite is not taken.
bool readFinite(std::string_view text, double& field) {
    const auto v = readNumber(text);
    if (!v || !std::isfinite(*v)) return false;
    field = *v;
    return true;
}

// The view draws canvas points at about scale / 20 times the window's fit,
// turned by the rotation in degrees. A scale of zero, or one so small that
// the view's determinant vanishes, leaves no way back from the window to
// the canvas; one so large that the points handed to the painter grow past
// what it draws (the garbage starts near 10²⁰) shows nothing right. The
// controls stay far inside (0.1 to 10,000), so these bounds only turn away
// damaged values. A rotation must have a finite angle in radians.
bool viewScale(double v) { return std::isfinite(v) && std::abs(v) >= 1e-12 && std::abs(v) <= 1e12; }
bool viewRotation(double v) { return std::isfinite(v * std::numbers::pi / 180); }

}  // namespace

std::string groupJoinFlags(const Shape& tile) {
    std::string out;
    bool any = false;
    for (const auto& e : tile.edges()) {
        out += e->groupJoin ? ",1" : ",0";
        any = any || e->groupJoin;
    }
    return any ? out : std::string();
}

namespace {

// A tile line's own part: its kind, and for a glued tile first its parent's
// line and edge and then its own edge; its colours; its group-join flags.
void appendTileLine(std::string& out, const Shape& tile, const std::vector<std::shared_ptr<Edge>>& edges, long long parentLine,
                    long long parentEdge, ColorWords& colors) {
    LineBuffer line;
    if (parentLine >= 0) {
        line.integer(parentLine);
        line.put(',');
        line.integer(parentEdge);
        line.put(',');
        line.integer(shapes::rawValue(tile.figure().tool));
        line.put(',');
        line.integer(tile.edgeOffset);
    } else {
        line.integer(shapes::rawValue(tile.figure().tool));
    }
    colors.append(line, tile);
    if (std::none_of(edges.begin(), edges.end(), [](const auto& e) { return e->groupJoin; })) {
        line.put('\n');
        line.appendTo(out);
        return;
    }
    line.appendTo(out);
    appendGroupJoinFlags(out, tile);
    out += '\n';
}

// A tile found through a parent's edge, waiting in the walk's queue. It is
// checked only when it reaches the front, so that the steps before can ask
// for the memory it will need: a large tiling lies scattered over memory, and
// following its links one by one waits on each in turn.
struct Found {
    std::shared_ptr<Edge> childEdge;  // the edge glued onto the parent's, until its tile is looked up
    std::shared_ptr<Shape> child;     // its tile, once looked up
    bool lookedUp = false;
    const Edge* via = nullptr;        // the parent's edge
    const Shape* parent = nullptr;
    long long parentLine = 0;
    long long parentEdge = 0;
};

// The walk's queue, in a ring that doubles when full: a breadth-first walk
// holds about one front of the tiling at a time, and the steps ahead look
// at entries by their distance from the front.
class FoundQueue {
public:
    bool empty() const { return head_ == tail_; }
    size_t size() const { return tail_ - head_; }
    Found& operator[](size_t k) { return ring_[(head_ + k) & mask_]; }
    Found& front() { return ring_[head_ & mask_]; }
    void push_back(Found&& f) {
        if (size() == ring_.size()) grow();
        ring_[tail_++ & mask_] = std::move(f);
    }
    // Lets the front's links go.
    void pop_front() { ring_[head_++ & mask_] = Found{}; }

private:
    void grow() {
        std::vector<Found> larger(std::max<size_t>(64, 2 * ring_.size()));
        const size_t n = size();
        for (size_t k = 0; k < n; ++k) larger[k] = std::move((*this)[k]);
        ring_ = std::move(larger);
        mask_ = ring_.size() - 1;
        head_ = 0;
        tail_ = n;
    }
    std::vector<Found> ring_;
    size_t mask_ = 0;
    size_t head_ = 0, tail_ = 0;
};

void lookUp(Found& f) {
    if (f.lookedUp) return;
    f.child = f.childEdge->shape.lock();
    f.childEdge.reset();  // let go while its count is in the cache
    f.lookedUp = true;
}

// Asks for the cache lines of an object, wherever its start lies in a line:
// one address in each 64 bytes and its last byte, a count known when compiled.
template <typename T>
void prefetch(const T* object) {
    const char* p = reinterpret_cast<const char*>(object);
    for (size_t k = 0; k < sizeof(T); k += 64) __builtin_prefetch(p + k);
    __builtin_prefetch(p + sizeof(T) - 1);
}

// Each stage works on the entry its distance ahead of the front and needs
// what the stage before brought in: the glued edge, its tile's count, the
// tile, its edges' list and its layers' places, its edges and face layer,
// their links' counts. Reading a count (expired) is a plain load that the
// walk need not wait for; locking a weak pointer whose count is not in the
// cache stalls it, and so does reading a place that was not asked for first.
constexpr size_t kStage = 3;
// How far ahead of the text's end its memory is asked for: each lock waits
// until the bytes written before it are stored.
constexpr size_t kTextAhead = 256;

void lookAhead(FoundQueue& queue) {
    const size_t n = queue.size();
    if (6 * kStage < n) prefetch(queue[6 * kStage].childEdge.get());
    if (5 * kStage < n) (void)queue[5 * kStage].childEdge->shape.expired();
    if (4 * kStage < n) {
        Found& f = queue[4 * kStage];
        lookUp(f);
        if (f.child) prefetch(f.child.get());
    }
    if (3 * kStage < n)
        if (const Shape* t = queue[3 * kStage].child.get()) {
            __builtin_prefetch(t->edges().data());
            t->prefetchLayers();
            (void)t->parent.expired();
        }
    if (2 * kStage < n)
        if (const Shape* t = queue[2 * kStage].child.get()) {
            for (const auto& e : t->edges()) prefetch(e.get());
            if (const ShapeLayer* face = t->existingLayer(Shape::LayerName::face)) {
                // superlayer() reads a pointer among the layer's first 32 bytes.
                __builtin_prefetch(face);
                __builtin_prefetch(reinterpret_cast<const char*>(face) + 31);
            }
        }
    if (kStage < n)
        if (const Shape* t = queue[kStage].child.get())
            for (const auto& e : t->edges()) (void)e->edge.expired();
}

void appendTilesText(std::string& out, Shape& root, TileSource container) {
    if (!onCanvas(root, container)) return;
    // Breadth first: a tile's line is written when it leaves the queue, in
    // the order tiles enter it, with its parent's line and edge noted when it
    // was found. A child is taken only through the edge that is its parent,
    // so each tile is written once even if links were ever to form a cycle
    // (a copied group's templates link both ways).
    FoundQueue queue;
    ColorWords colors;
    long long line = 0;
    auto take = [&](Shape& tile, const std::vector<std::shared_ptr<Edge>>& edges, long long parentLine, long long parentEdge) {
        if (out.capacity() - out.size() > kTextAhead) __builtin_prefetch(out.data() + out.size() + kTextAhead, 1);
        appendTileLine(out, tile, edges, parentLine, parentEdge, colors);
        for (size_t n = 0; n < edges.size(); ++n)
            if (auto childEdge = edges[n]->edge.lock())
                queue.push_back({std::move(childEdge), nullptr, false, edges[n].get(), &tile, line, (long long)n});
        ++line;
    };
    take(root, root.edges(), -1, 0);
    while (!queue.empty()) {
        lookAhead(queue);
        Found& at = queue.front();
        lookUp(at);
        Shape* child = at.child.get();
        if (child && child != at.parent && child->parent.lock().get() == at.via && onCanvas(*child, container))
            take(*child, child->edges(), at.parentLine, at.parentEdge);
        queue.pop_front();
    }
}

}  // namespace

std::string tilesText(Shape& root, const Layer* container) {
    std::string out;
    appendTilesText(out, root, TileSource{container});
    return out;
}

std::string settingsText(const DocumentSettings& s) {
    std::string out;
    auto real = [&](const char* key, double v) {
        out += key;
        out += ": ";
        appendReal(out, v);
        out += '\n';
    };
    auto whole = [&](const char* key, long long v) {
        out += key;
        out += ": ";
        appendInteger(out, v);
        out += '\n';
    };
    auto color = [&](const char* key, const Color& c) {
        out += key;
        out += ": ";
        out += colorText(c);
        out += '\n';
    };
    whole("patternMode", pattern_mode::rawValue(s.patternMode));
    real("patternAngle", s.patternAngle);
    if (s.patternAngle2 != 0 || std::isnan(s.patternAngle2)) real("patternAngle2", s.patternAngle2);
    whole("shapeMode", shape_mode::rawValue(s.shapeMode));
    color("strokeColor", s.strokeColor);
    color("strokeColor2", s.strokeColor2);
    real("lineWidth", s.lineWidth);
    real("lineWidth2", s.lineWidth2);
    color("fillColor", s.fillColor);
    color("fillColor2", s.fillColor2);
    color("shadowColor", s.shadowColor);
    color("shadowColor2", s.shadowColor2);
    color("shapeColor", s.shapeColor);
    color("borderColor", s.borderColor);
    real("borderWidth", s.borderWidth);
    color("backgroundColor", s.backgroundColor);
    real("scale", s.scale);
    real("rotation", s.rotation);
    if (s.pageBounds.size.width != 0 && s.pageBounds.size.height != 0) {
        out += "bounds: ";
        appendReal(out, s.pageBounds.origin.x);
        out += ',';
        appendReal(out, s.pageBounds.origin.y);
        out += ',';
        appendReal(out, s.pageBounds.size.width);
        out += ',';
        appendReal(out, s.pageBounds.size.height);
        out += '\n';
    }
    return out;
}

namespace {

// The reader lays the root tile at scale(20, 20), and the others follow by
// gluing: the tiles come back moved by the map that takes the root's
// transformation there. A root may lie elsewhere (another tile becomes the
// root when the first is deleted or grabbed); then the rotation and the
// user's page are written for the tiles as they will be read, so that every
// tile keeps its place on the page. False when nothing needs to change.
bool settingsAsRead(const Shape& root, const DocumentSettings& settings, DocumentSettings& out) {
    const AffineTransform& t = root.transformation;
    if (t == AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale)) return false;
    // Placements only turn, scale and move; anything else is left as it is.
    if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.tx) || !std::isfinite(t.ty) || !(t.determinant() > 0))
        return false;
    const double turn = std::atan2(t.b, t.a) * 180 / std::numbers::pi;  // what the reader takes off
    double rotation = settings.rotation + turn;
    if (std::abs(settings.rotation) <= 180) rotation = std::remainder(rotation, 360);  // within the control's range
    if (!std::isfinite(rotation)) return false;
    out = settings;
    out.rotation = rotation;
    if (settings.pageBounds.size.width != 0 && settings.pageBounds.size.height != 0) {
        // The root's corner goes to the origin: on the page everything moves by its place there.
        const Point shift = AffineTransform::rotation(settings.rotation * std::numbers::pi / 180).apply({t.tx, t.ty});
        out.pageBounds.origin = {settings.pageBounds.origin.x - shift.x, settings.pageBounds.origin.y - shift.y};
    }
    return true;
}

std::string composeDocumentText(const std::vector<std::shared_ptr<Shape>>& tiles, TileSource source, const DocumentSettings& settings) {
    std::string out = "Tavrik 0.4\n";
    out.reserve(tiles.size() * 48 + 1024);  // a tile line is about 40 characters
    DocumentSettings moved;
    const DocumentSettings* written = &settings;
    for (const auto& t : tiles) {
        if (t->parent.expired()) {
            const size_t before = out.size();
            appendTilesText(out, *t, source);
            if (out.size() != before && settingsAsRead(*t, settings, moved)) written = &moved;
            break;
        }
    }
    out += settingsText(*written);
    return out;
}

}  // namespace

std::string documentText(const std::vector<std::shared_ptr<Shape>>& tiles, const Layer* container, const DocumentSettings& settings) {
    return composeDocumentText(tiles, TileSource{container}, settings);
}

std::string documentTextOfTiles(const std::vector<std::shared_ptr<Shape>>& tiles, const DocumentSettings& settings) {
    return composeDocumentText(tiles, TileSource{nullptr, true}, settings);
}

namespace {

enum class ReadState { header, root, attached, settings, stop };

// The settings lines that hold one real or one colour, with the model flag
// that records that the line was there.
struct RealSetting {
    std::string_view key;
    double DocumentSettings::*field;
    bool Tavrik::*seen;
    bool (*usable)(double) = nullptr;  // beyond finiteness
};
constexpr RealSetting kRealSettings[] = {
    {"patternAngle", &DocumentSettings::patternAngle, nullptr},
    {"patternAngle2", &DocumentSettings::patternAngle2, nullptr},
    {"lineWidth", &DocumentSettings::lineWidth, nullptr},
    {"lineWidth2", &DocumentSettings::lineWidth2, &Tavrik::hasLineWidth2},
    {"borderWidth", &DocumentSettings::borderWidth, nullptr},
    {"scale", &DocumentSettings::scale, nullptr, viewScale},
    {"rotation", &DocumentSettings::rotation, nullptr, viewRotation},
};

struct ColorSetting {
    std::string_view key;
    Color DocumentSettings::*field;
    bool Tavrik::*seen;
    bool firstOfList;
};
constexpr ColorSetting kColorSettings[] = {
    {"strokeColor", &DocumentSettings::strokeColor, nullptr, false},
    {"strokeColor2", &DocumentSettings::strokeColor2, nullptr, false},
    {"shadowColor", &DocumentSettings::shadowColor, nullptr, false},
    {"shadowColor2", &DocumentSettings::shadowColor2, &Tavrik::hasShadowColor2, false},
    {"borderColor", &DocumentSettings::borderColor, nullptr, false},
    {"backgroundColor", &DocumentSettings::backgroundColor, nullptr, false},
    {"fillColor", &DocumentSettings::fillColor, nullptr, true},
    {"fillColor2", &DocumentSettings::fillColor2, nullptr, true},
    {"shapeColor", &DocumentSettings::shapeColor, nullptr, true},
};

class Reader {
public:
    explicit Reader(Tavrik& model) : model_(model) {}

    // Returns false to stop reading.
    bool line(std::string_view text) {
        switch (state_) {
        case ReadState::header:
            if (text.substr(0, 6) == "Tavrik") state_ = ReadState::root;
            return true;
        case ReadState::root:
            // A file without tiles goes from the header straight to its settings.
            if (text.find(": ") != std::string_view::npos) return settingsLine(text);
            rootLine(text);
            return true;
        case ReadState::attached: {
            if (text.find(": ") != std::string_view::npos) return settingsLine(text);
            const auto fields = split(text, ",", tileLineFields());
            if (fields.size() < 4) return settingsLine(text);
            attachedLine(fields);
            return true;
        }
        case ReadState::settings:
            return settingsLine(text);
        case ReadState::stop:
            return false;
        }
        return false;
    }

private:
    void rootLine(std::string_view text) {
        const auto fields = split(text, ",", tileLineFields());
        const auto kind = fileKind(fields[0]);
        if (!kind) return;
        auto tile = shapes::makeShape(*kind);
        if (fields.size() >= 4) setColors(*tile, fields[1], fields[2], fields[3]);
        readGroupJoins(*tile, fields, 4);
        tile->transformation = AffineTransform::scaling(ShapeModel::scale, ShapeModel::scale);
        model_.shapes.push_back(std::move(tile));
        state_ = ReadState::attached;
    }

    void attachedLine(const std::vector<std::string_view>& fields) {
        const auto p = readWholeNumber(fields[0]);
        const auto e = readWholeNumber(fields[1]);
        const auto kind = fileKind(fields[2]);
        const auto o = readWholeNumber(fields[3]);
        if (!p || !e || !kind || !o) return;
        if (*p < 0 || *p >= int64_t(model_.shapes.size())) return;
        const auto& parent = model_.shapes[size_t(*p)];
        const auto& parentEdges = parent->edges();
        const auto& parentEdge = parentEdges[wrap(*e, parentEdges.size())];
        // A parent edge already taken keeps its child: taking the links over
        // would orphan the earlier tile, drawn but lost at the next save.
        if (!parentEdge->edge.expired() || !parentEdge->join.expired()) return;
        auto tile = shapes::makeShape(*kind);
        if (fields.size() >= 7) setColors(*tile, fields[4], fields[5], fields[6]);
        readGroupJoins(*tile, fields, 7);
        const auto& own = tile->edges()[wrap(*o, tile->edges().size())];
        parentEdge->joinChild(own);
        tile->updateTransformation();
        tile->index = int64_t(model_.shapes.size());
        model_.shapes.push_back(std::move(tile));
    }

    bool settingsLine(std::string_view text) {
        state_ = ReadState::settings;
        const auto parts = split(text, ": ", 2);
        if (parts.size() < 2) {
            state_ = ReadState::stop;
            return false;
        }
        const std::string_view key = parts[0], value = parts[1];
        DocumentSettings& s = model_.settings;
        if (key == "patternMode") {
            if (const auto v = readWholeNumber(value))
                if (const auto m = pattern_mode::fromRawValue(*v)) s.patternMode = *m;
        } else if (key == "shapeMode") {
            if (const auto v = readWholeNumber(value))
                if (const auto m = shape_mode::fromRawValue(*v)) s.shapeMode = *m;
        } else if (const auto real = std::find_if(std::begin(kRealSettings), std::end(kRealSettings),
                                                  [&](const auto& r) { return r.key == key; });
                   real != std::end(kRealSettings)) {
            double v = 0;
            if (readFinite(value, v) && (!real->usable || real->usable(v))) {
                s.*real->field = v;
                if (real->seen) model_.*real->seen = true;
            }
        } else if (const auto color = std::find_if(std::begin(kColorSettings), std::end(kColorSettings),
                                                   [&](const auto& c) { return c.key == key; });
                   color != std::end(kColorSettings)) {
            // The fill and shape colours may carry more after a comma; only the first part counts.
            s.*color->field = colorFromText(color->firstOfList ? split(value, ",", 1)[0] : value);
            if (color->seen) model_.*color->seen = true;
        } else if (key == "bounds") {
            const auto b = split(value, ",", 4);
            if (b.size() >= 4) {
                double v[4];
                bool ok = true;
                for (int k = 0; k < 4 && ok; ++k) {
                    const auto x = readNumber(b[size_t(k)]);
                    ok = x && std::isfinite(*x);
                    if (ok) v[k] = *x;
                }
                if (ok) s.pageBounds = {{v[0], v[1]}, {v[2], v[3]}};
            }
        }
        return true;
    }

    Tavrik& model_;
    ReadState state_ = ReadState::header;
};

}  // namespace

bool hasHeaderLine(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool found = false;
    forEachLine(text, [&](std::string_view line) {
        found = line.substr(0, 6) == "Tavrik";
        return !found;
    });
    return found;
}

void Tavrik::read(std::string_view text) {
    // A byte-order mark at the start is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Reader reader(*this);
    forEachLine(text, [&](std::string_view line) { return reader.line(line); });
    if (!hasShadowColor2) settings.shadowColor2 = settings.shadowColor;
    if (!hasLineWidth2) settings.lineWidth2 = settings.lineWidth;
    // The tiles' layers are made when a canvas installs them: what is only
    // written out again, or drawn as SVG, needs none.
    applyShapeColor();
}

}  // namespace tavrik
