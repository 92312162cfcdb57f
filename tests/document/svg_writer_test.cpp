/*
 * Checks the SVG text on three levels: single element builders against exact strings, whole
 * documents parsed back into elements, and the picture Qt renders from them. The fixtures glue
 * tiles together through their edges and put them in a Tavrik model, whose svg() gives the text
 * under test. Which kinds get a definition depends on the model's counts, so a test sets its tiles
 * first, then calls countKinds, then writes. Exact expectations rest on two scales: figures have
 * edges of length 1, and the canvas draws them at 20 points per unit.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/svg_elements.h"
#include "document/tavrik.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// ---- fixtures -------------------------------------------------------------

std::shared_ptr<Shape> rootTile(Shapes kind, double tx = 0, double ty = 0) {
    auto tile = shapes::makeShape(kind);
    // The linear part maps one figure unit to 20 canvas points, so a unit square placed at (0, 0)
    // covers 0 to 20 on both axes.
    tile->transformation = {20, 0, 0, 20, tx, ty};
    return tile;
}

// Joins first and places afterwards, because the child's position follows from the edge it is
// joined to. With the square's edge 2 as parent edge, the triangle ends up on the line y = 20 with
// its apex at y = 37.32. The parent needs its own transformation before this call.
std::shared_ptr<Shape> glue(const std::shared_ptr<Shape>& parent, int parentEdge, Shapes kind, int ownEdge = 0) {
    auto child = shapes::makeShape(kind);
    parent->edges()[size_t(parentEdge)]->joinChild(child->edges()[size_t(ownEdge)]);
    child->updateTransformation();
    return child;
}

// A group join is a flag on each of the two edges that meet, so both sides are set. The join is
// held weakly: on an edge with no neighbour lock() gives null and just this side is marked.
void markGroupJoined(const std::shared_ptr<Shape>& a, int edge) {
    const auto& e = a->edges()[size_t(edge)];
    e->groupJoin = true;
    if (auto other = e->join.lock()) other->groupJoin = true;
}

// The counts an export takes from its canvas: the placed tiles per kind.
void countKinds(Tavrik& model) {
    // A new model starts with a count of 1 for each kind, so without the reset kinds that are not
    // placed would get definitions too.
    model.counts.fill(0);
    for (const auto& tile : model.shapes) ++model.counts[size_t(shapes::rawValue(tile->figure().tool))];
}

// A root square (raw 12) with a triangle (raw 11) glued onto its top edge.
struct SquareAndTriangle {
    // Members are initialised in the order they are declared, and the triangle's initialiser uses
    // the square, so the square has to stay first.
    std::shared_ptr<Shape> square = rootTile(Shapes::square);
    std::shared_ptr<Shape> triangle = glue(square, 2, Shapes::triangle);
    Tavrik model;

    // The counts are taken here once. A test that adds tiles afterwards has to call countKinds
    // again, or a newly added kind is left at zero and gets no definition.
    explicit SquareAndTriangle(PatternMode mode = PatternMode::shape) {
        model.shapes = {square, triangle};
        model.settings.patternMode = mode;
        countKinds(model);
    }
};

// ---- reading the written document back ------------------------------------

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;  // by qualified name

    // A missing attribute reads as an empty string, which lets the tests compare against "" for
    // "not written". Where absent and empty must be told apart, has() is the one to ask.
    std::string operator[](const std::string& key) const {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
    bool has(const std::string& key) const { return attributes.count(key) != 0; }
};

// A flat list of the start elements: nesting is dropped, so the queries below tell definitions
// from drawn content by whether an id is present. The pointers that byId and loosePaths return
// point into the elements vector and last no longer than this object.
struct ParsedSvg {
    std::vector<Element> elements;  // document order
    std::string error;

    std::vector<std::string> definitionIds() const {
        std::vector<std::string> ids;
        for (const auto& e : elements)
            if (e.has("id")) ids.push_back(e["id"]);
        return ids;
    }
    // The targets of the use elements, without the '#', in document order.
    std::vector<std::string> uses() const {
        std::vector<std::string> refs;
        // Cutting the first character needs a non-empty href: on a use without one, substr(1)
        // would throw and end the test.
        for (const auto& e : elements)
            if (e.name == "use") refs.push_back(e["xlink:href"].substr(1));
        return refs;
    }
    // Gives null when no element has the id. Callers that dereference the result directly rely on
    // the id list having been compared before.
    const Element* byId(const std::string& id) const {
        for (const auto& e : elements)
            if (e["id"] == id) return &e;
        return nullptr;
    }
    // Paths outside the definitions: the group outlines and the crossing marks.
    std::vector<const Element*> loosePaths() const {
        std::vector<const Element*> paths;
        for (const auto& e : elements)
            if (e.name == "path" && !e.has("id")) paths.push_back(&e);
        return paths;
    }
};

// atEnd() also turns true at a syntax error, so malformed text ends the loop with the elements
// read so far and a message in error. That is why the tests check error before they trust the
// elements.
ParsedSvg parse(const std::string& text) {
    ParsedSvg parsed;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        Element e{reader.name().toString().toStdString(), {}};
        // The qualified name keeps the prefix, so a link is found under "xlink:href", while the
        // element name above is the local name without one.
        for (const auto& a : reader.attributes())
            e.attributes[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
        parsed.elements.push_back(std::move(e));
    }
    if (reader.hasError()) parsed.error = reader.errorString().toStdString();
    return parsed;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Reads path data as the writer spaces it: one command letter stuck to its "x,y" pair, words
// parted by blanks. "L20.0,37.5" has its comma at index 5, so substr(1, 4) gives "20.0" and the
// rest after the comma "37.5". The letter itself is dropped, so a move and a line look alike in
// the result, and Z adds no point.
std::vector<Point> pathPoints(const std::string& d) {
    std::vector<Point> points;
    std::istringstream in(d);
    std::string word;
    while (in >> word) {
        if (word == "Z") continue;
        const auto comma = word.find(',');
        points.push_back({std::stod(word.substr(1, comma - 1)), std::stod(word.substr(comma + 1))});
    }
    return points;
}

std::vector<PatternMode> allPatternModes() {
    std::vector<PatternMode> modes;
    // Casting the index relies on the enumerators running without gaps from 0.
    for (int i = 0; i < kPatternModeCount; ++i) modes.push_back(PatternMode(i));
    return modes;
}

// Ends in the middle of the viewBox attribute, right after the origin "0,0,", so that a test can
// append the width and height it expects.
constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0,0,";
// The stroke of tiles under default settings, with the leading blank that lets it follow a tag
// name or an id directly.
constexpr const char* kStroke = " stroke=\"#000000\" stroke-opacity=\"1\" stroke-width=\"2.0\" stroke-linejoin=\"round\"";

// ---- element builders -------------------------------------------------------

TEST(SvgElements, NumbersAndColourRuns) {
    // Centres are given in figure units and multiplied by 20, so 0.5 becomes 10.0 and 1.25 becomes
    // 25.0. Colour channels become two hex digits (56, 2, 218 give 38, 02, DA). Opacity drops
    // needless decimals: 1 stays "1", the float 0.9f is "0.9" and a third is cut to "0.3333".
    const std::pair<std::string, std::string> cases[] = {
        {svgCircle(0, 0.5, 2.5), "<circle cx=\"0.0\" cy=\"10.0\" r=\"2.5\"/>\n"},
        // A negative zero keeps its sign; the radius is not scaled.
        {svgCircle(-0.0, 1.25, 10), "<circle cx=\"-0.0\" cy=\"25.0\" r=\"10.0\"/>\n"},
        {svgFillAttributes(Color::clear()), " fill=\"#000000\" fill-opacity=\"0\""},
        {svgFillAttributes(Color::white()), " fill=\"#FFFFFF\" fill-opacity=\"1\""},
        {svgFillAttributes({1, 1, 1, 0.9f}), " fill=\"#FFFFFF\" fill-opacity=\"0.9\""},
        {svgFillAttributes({56.f / 255, 2.f / 255, 218.f / 255, 1.f / 3}), " fill=\"#3802DA\" fill-opacity=\"0.3333\""},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(SvgElements, PathsAndTheirStyleRuns) {
    using E = PathElement;
    // One figure unit along x, which the writer scales to 20.0; the expected strings in this test
    // are built on this segment.
    const std::vector<E> segment{E::move(0, 0), E::line(1, 0), E::close()};
    EXPECT_EQ(svgPathData(segment), "M0.0,0.0 L20.0,0.0 Z");
    EXPECT_EQ(svgBarePath(" id=\"r1\"", segment), "<path id=\"r1\" d=\"M0.0,0.0 L20.0,0.0 Z\"/>\n");
    EXPECT_EQ(svgBarePath("", {}), "<path d=\"\"/>\n");

    // The two switches are independent, so all four combinations are listed. When both are set,
    // the cap and join attributes come before fill-opacity, and d stays last.
    struct Case {
        bool unfilled, roundCaps;
        const char* text;
    };
    const Color purple{56.f / 255, 2.f / 255, 218.f / 255, 1};
    const Case cases[] = {
        {false, false, "<path id=\"p3\" stroke=\"#3802DA\" stroke-opacity=\"1\" stroke-width=\"0.5\" d=\"M0.0,0.0 L20.0,0.0 Z\"/>\n"},
        {true, false,
         "<path id=\"p3\" stroke=\"#3802DA\" stroke-opacity=\"1\" stroke-width=\"0.5\" fill-opacity=\"0\" d=\"M0.0,0.0 L20.0,0.0 Z\"/>\n"},
        {false, true,
         "<path id=\"p3\" stroke=\"#3802DA\" stroke-opacity=\"1\" stroke-width=\"0.5\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\" d=\"M0.0,0.0 L20.0,0.0 Z\"/>\n"},
        {true, true,
         "<path id=\"p3\" stroke=\"#3802DA\" stroke-opacity=\"1\" stroke-width=\"0.5\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\" fill-opacity=\"0\" d=\"M0.0,0.0 L20.0,0.0 Z\"/>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(svgPath(" id=\"p3\"", segment, purple, c.unfilled, 0.5, c.roundCaps), c.text)
            << "unfilled " << c.unfilled << ", round caps " << c.roundCaps;
    // An empty element list still gives a complete path with an empty d. The empty document below
    // relies on this for its crossing marks.
    EXPECT_EQ(svgPath("", {}, Color::white(), true, 2, false),
              "<path stroke=\"#FFFFFF\" stroke-opacity=\"1\" stroke-width=\"2.0\" fill-opacity=\"0\" d=\"\"/>\n");
}

TEST(SvgElements, PointListAndPolygonGroup) {
    // A figure made by hand, so the expected text does not depend on the catalogue. The apex
    // height 0.8660254037844386 times 20 is written with 15 significant digits, as
    // 17.3205080756888.
    auto figure = std::make_shared<Figure>(Shapes::triangle, "Triangle");
    figure->vertices = {{0, 0}, {1, 0}, {0.5, 0.8660254037844386}};
    auto tile = Shape::make(figure);
    EXPECT_EQ(svgPointList(*tile), "0.0,0.0 20.0,0.0 10.0,17.3205080756888");
    // The group holds the polygon and then one circle per vertex, in vertex order. The radius 5 is
    // written as given, while the centres are scaled like the points.
    EXPECT_EQ(svgPolygonGroup(*tile, " id=\"s11\"", " stroke=\"#000000\"", 5),
              "<g id=\"s11\" stroke=\"#000000\">\n"
              "<polygon points=\"0.0,0.0 20.0,0.0 10.0,17.3205080756888\"/>\n"
              "<circle cx=\"0.0\" cy=\"0.0\" r=\"5.0\"/>\n"
              "<circle cx=\"20.0\" cy=\"0.0\" r=\"5.0\"/>\n"
              "<circle cx=\"10.0\" cy=\"17.3205080756888\" r=\"5.0\"/>\n"
              "</g>\n");
}

// ---- whole documents --------------------------------------------------------

TEST(SvgDocument, EmptyExportIsTheBareFrame) {
    // With no tiles the extent is zero, and what remains is the margin of 13 on each side: 13 + 13
    // = 26, with the origin moved to (13, 13).
    const std::string frame = std::string(kHeader) + "26.0,26.0\" version=\"1.1\" xml:space=\"preserve\">\n";
    const std::string body = "<defs>\n</defs>\n<g transform=\"translate(13.0,13.0),scale(1,-1),rotate(0.0)\">\n";
    const std::string marks = "<path stroke=\"#3802DA\" stroke-opacity=\"1\" stroke-width=\"0.5\" fill-opacity=\"0\" d=\"\"/>\n";
    // These modes draw a double line and write the path for its crossing marks even when there are
    // no crossings, so an empty drawing still contains it.
    const std::set<PatternMode> doubleLineModes{PatternMode::shapeAndPattern2, PatternMode::shapeAndStarPattern2,
                                                PatternMode::pattern2,         PatternMode::starPattern2,
                                                PatternMode::angle2,           PatternMode::shapeAndAngle2};
    for (PatternMode mode : allPatternModes()) {
        Tavrik model;
        model.counts.fill(0);
        model.settings.patternMode = mode;
        const std::string expected = frame + body + (doubleLineModes.count(mode) ? marks : "") + "</g>\n</svg>";
        EXPECT_EQ(model.svg(), expected) << "mode " << pattern_mode::rawValue(mode);
        // Writing also stores the computed size in the model, so bounds can be read after svg().
        EXPECT_EQ(model.bounds.size, (Size{26, 26}));
    }

    // A visible background is the only other thing an empty drawing shows.
    Tavrik model;
    model.counts.fill(0);
    // Channels are rounded to the nearest byte: 0.1 gives 25.5 and so 1A (26), 0.3 gives 76.5 and
    // so 4D (77), 0.8 gives 204, CC. The rectangle precedes the definitions and lies outside the
    // rotated group, so it covers the whole picture at any rotation.
    model.settings.backgroundColor = {0.1f, 0.3f, 0.8f, 0.5f};
    EXPECT_EQ(model.svg(), frame + "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#1A4DCC\" fill-opacity=\"0.5\"/>\n" +
                               body + "</g>\n</svg>");
}

TEST(SvgDocument, DefaultCountsDefineEveryCatalogueKind) {
    size_t singleVariant = 0;
    // Adds 1 for each kind with a single variant. These are the kinds that get an r definition
    // besides their p definition.
    for (Shapes kind : shapes::all()) singleVariant += figures()[kind].variantCount == 1;
    for (PatternMode mode : {PatternMode::shapeAndPattern, PatternMode::shapeAndAngle2}) {
        Tavrik model;  // every count 1, as the preview has it
        model.settings.patternMode = mode;
        const ParsedSvg svg = parse(model.svg());
        ASSERT_EQ(svg.error, "");
        // An id is a layer letter followed by the kind's raw value, "s12" for the square's tile
        // shape. Counting by letter therefore gives the number of definitions per layer.
        std::map<char, size_t> perLetter;
        for (const auto& id : svg.definitionIds()) {
            ++perLetter[id[0]];
            EXPECT_LE(std::stoi(id.substr(1)), kCatalogueCount) << "the copied-group kind has no definition";
        }
        EXPECT_EQ(perLetter['s'], size_t(kCatalogueCount));
        EXPECT_EQ(perLetter['p'], size_t(kCatalogueCount));
        EXPECT_EQ(perLetter['r'], singleVariant);
        EXPECT_EQ(perLetter['q'], mode == PatternMode::shapeAndAngle2 ? size_t(kCatalogueCount) : 0);
        // Definitions follow the counts and uses follow the placed tiles, so a model without tiles
        // defines kinds and draws none of them.
        EXPECT_TRUE(svg.uses().empty());
    }
}

// Which layers each mode draws and which line family its patterns come from.
enum class Family { none, pattern, star, angle };
// The flags say which definitions a mode must write: s for the tile shape, p for the pattern lines
// along with their r rosette, q for the double line. The family names the source the p, r and q
// paths are compared with; it is none exactly where p and q are both false.
struct ModeRow {
    PatternMode mode;
    bool s, p, q;
    Family family;
};
constexpr ModeRow kModes[] = {
    {PatternMode::shapeAndPattern, true, true, false, Family::pattern},
    {PatternMode::shapeAndStarPattern, true, true, false, Family::star},
    {PatternMode::pattern, false, true, false, Family::pattern},
    {PatternMode::starPattern, false, true, false, Family::star},
    {PatternMode::shape, true, false, false, Family::none},
    {PatternMode::shapeNoStarPattern, true, false, false, Family::none},
    {PatternMode::shapeAndPattern2, true, true, true, Family::pattern},
    {PatternMode::shapeAndStarPattern2, true, true, true, Family::star},
    {PatternMode::pattern2, false, true, true, Family::pattern},
    {PatternMode::starPattern2, false, true, true, Family::star},
    {PatternMode::shapeNoAngle, true, false, false, Family::none},
    {PatternMode::shapeAndAngle, true, true, false, Family::angle},
    {PatternMode::angle, false, true, false, Family::angle},
    {PatternMode::angle2, false, true, true, Family::angle},
    {PatternMode::shapeAndAngle2, true, true, true, Family::angle},
};

TEST(SvgDocument, EachPatternModeWritesItsLayers) {
    const Figure& square = figures()[Shapes::square];
    // The reference for the angle modes, built directly from the square's vertices. Settings hold
    // degrees while update takes radians, so 60 and 10 here have to match the two settings made in
    // the loop.
    Pattern angled;
    angled.update(square.vertices, square, 60 * std::numbers::pi / 180, 10 * std::numbers::pi / 180);

    for (const ModeRow& row : kModes) {
        SquareAndTriangle fixture(row.mode);
        fixture.model.settings.patternAngle = 60;
        fixture.model.settings.patternAngle2 = 10;
        const ParsedSvg svg = parse(fixture.model.svg());
        ASSERT_EQ(svg.error, "");
        const std::string label = "mode " + std::to_string(pattern_mode::rawValue(row.mode));

        // Definitions go by kind in catalogue order (triangle 11 before square 12), uses by tile order.
        const std::string kinds[] = {"11", "12"}, tiles[] = {"12", "11"};
        // Definitions are grouped by kind, uses by layer across all tiles. For shapeAndPattern2
        // the ids are "s11 p11 r11 q11 s12 p12 r12 q12" and the uses "s12 s11 r12 p12 r11 p11 q12
        // q11". Since later elements paint over earlier ones in SVG, the order of uses is also the
        // stacking: tiles lowest, each rosette under its lines, double lines on top.
        std::vector<std::string> ids, uses;
        for (const std::string& raw : kinds) {
            if (row.s) ids.push_back("s" + raw);
            if (row.p) ids.insert(ids.end(), {"p" + raw, "r" + raw});
            if (row.q) ids.push_back("q" + raw);
        }
        for (const std::string& raw : tiles)
            if (row.s) uses.push_back("s" + raw);
        for (const std::string& raw : tiles)
            if (row.p) uses.insert(uses.end(), {"r" + raw, "p" + raw});
        for (const std::string& raw : tiles)
            if (row.q) uses.push_back("q" + raw);
        EXPECT_EQ(joined(svg.definitionIds()), joined(ids)) << label;
        EXPECT_EQ(joined(svg.uses()), joined(uses)) << label;
        for (const auto& e : svg.elements) {
            if (e.name != "use") continue;
            // The tiles' own colours: shape colour on the tiles, fill colours on the lines, none on the double line.
            const char layer = e["xlink:href"][1];
            // The layer letter sits at index 1, after the '#'. The rosette's "0" comes from a
            // second fill colour that is clear by default, and the empty string for q means the
            // attribute is absent.
            const char* opacity = layer == 's' ? "0.9" : layer == 'p' ? "1" : layer == 'r' ? "0" : "";
            EXPECT_EQ(e["fill-opacity"], opacity) << label << ", use of " << e["xlink:href"];
        }

        // Without group joins the only loose path is the crossing marks of the double line.
        const auto loose = svg.loosePaths();
        ASSERT_EQ(loose.size(), row.q ? 1u : 0u) << label;
        if (row.q) {
            EXPECT_EQ((*loose[0])["stroke-width"], "0.5") << label;
        }

        // p carries the first element list of the pattern and r the second. q repeats the path of
        // p, since the double line is the same line drawn once more.
        if (row.p) {
            const auto& elements = row.family == Family::angle  ? angled.pathElements
                                   : row.family == Family::star ? square.starPattern->pathElements
                                                                : square.pattern->pathElements;
            EXPECT_EQ((*svg.byId("p12"))["d"], svgPathData(elements)) << label;
            EXPECT_EQ((*svg.byId("r12"))["d"], svgPathData(row.family == Family::angle  ? angled.pathElements2
                                                            : row.family == Family::star ? square.starPattern->pathElements2
                                                                                         : square.pattern->pathElements2))
                << label;
            if (row.q) {
                EXPECT_EQ((*svg.byId("q12"))["d"], svgPathData(elements)) << label;
            }
        }
    }
}

// The first svg() fills the model's angle patterns for the whole catalogue, also for kinds that
// are not placed, and later calls reuse them. To draw another angle a caller needs a new model.
TEST(SvgDocument, AnglePatternsAreMadeOnceAtTheFirstAngles) {
    SquareAndTriangle fixture(PatternMode::angle);
    fixture.model.settings.patternAngle = 60;
    const std::string first = fixture.model.svg();
    ASSERT_EQ(fixture.model.anglePatterns().size(), size_t(kCatalogueCount));
    // The raw pointer serves for an identity check: equal text alone would not show that the
    // patterns were kept rather than built again.
    const auto* before = fixture.model.anglePatterns()[0].get();
    fixture.model.settings.patternAngle = 30;
    EXPECT_EQ(fixture.model.svg(), first) << "a later angle is not seen by the same model";
    EXPECT_EQ(fixture.model.anglePatterns()[0].get(), before);
}

TEST(SvgDocument, RosetteUseComesRightBeforeItsPatternUse) {
    ASSERT_NE(figures()[Shapes::hexagon].variantCount, 1) << "the fixture needs a kind with several variants";
    // The hexagon (raw 3) has several variants and gets no r definition, while the square has one
    // and does. Ids come in catalogue order, 3 before 12, and uses in tile order, so the square's
    // pair is drawn first.
    auto square = rootTile(Shapes::square);
    auto hexagon = glue(square, 1, Shapes::hexagon);
    Tavrik model;
    model.shapes = {square, hexagon};
    model.settings.patternMode = PatternMode::pattern;
    countKinds(model);
    const ParsedSvg svg = parse(model.svg());
    ASSERT_EQ(svg.error, "");
    EXPECT_EQ(joined(svg.definitionIds()), "p3 p12 r12");
    EXPECT_EQ(joined(svg.uses()), "r12 p12 p3");
    for (const auto& e : svg.elements) {
        if (e.name != "use") continue;
        const bool rosette = e["xlink:href"][1] == 'r';
        EXPECT_EQ(e["fill-opacity"], rosette ? "0" : "1") << "the rosette takes fillColor2, the lines fillColor";
        EXPECT_EQ(e["fill-rule"], rosette ? "" : "evenodd");
    }
}

TEST(SvgDocument, UsesCarryTheTransformationScaledToFigureUnits) {
    struct Case {
        AffineTransform t;
        const char* matrix;
    };
    // Definitions are already written in canvas points, so the linear part of a tile's
    // transformation is divided by 20 while the translation stays as it is: 20 becomes 1.0 and 40
    // stays 40.0. The last row shows that a negative zero keeps its sign.
    const Case cases[] = {
        {{20, 0, 0, 20, 40, 60}, "matrix(1.0,0.0,0.0,1.0,40.0,60.0)"},
        {{0, 20, -20, 0, 1.5, -2}, "matrix(0.0,1.0,-1.0,0.0,1.5,-2.0)"},
        {{20, -0.0, 0, 20, 0, 0}, "matrix(1.0,-0.0,0.0,1.0,0.0,0.0)"},
    };
    for (const Case& c : cases) {
        auto tile = rootTile(Shapes::square);
        tile->transformation = c.t;
        Tavrik model;
        model.shapes = {tile};
        countKinds(model);
        const ParsedSvg svg = parse(model.svg());
        ASSERT_EQ(svg.uses().size(), 1u);
        for (const auto& e : svg.elements) {
            if (e.name == "use") {
                EXPECT_EQ(e["transform"], c.matrix);
            }
        }
    }
}

TEST(SvgDocument, ExtentFollowsRotationAndBorderEdges) {
    auto left = rootTile(Shapes::square);
    auto right = glue(left, 1, Shapes::square);
    struct Case {
        double rotation;
        const char* viewBox;
        const char* group;
        Size bounds;
    };
    // Two squares side by side cover 40 by 20, plus 26 of margin: 66 by 46. The y axis is flipped,
    // so the origin sits at 13 + 20 = 33 from the top. After a quarter turn the tiles cover x from
    // -20 to 0 and y from 0 to 40, so the size is 46 by 66 and the origin lies at (13 + 20, 13 +
    // 40) = (33, 53).
    const Case cases[] = {
        {0, "0,0,66.0,46.0", "translate(13.0,33.0),scale(1,-1),rotate(0.0)", {66, 46}},
        {90, "0,0,46.0,66.0", "translate(33.0,53.0),scale(1,-1),rotate(90.0)", {46, 66}},
    };
    for (const Case& c : cases) {
        Tavrik model;
        model.shapes = {left, right};
        model.settings.rotation = c.rotation;
        countKinds(model);
        const std::string text = model.svg();
        const ParsedSvg svg = parse(text);
        EXPECT_EQ(svg.elements[0]["viewBox"], c.viewBox);
        const auto group = std::find_if(svg.elements.begin(), svg.elements.end(), [](const Element& e) { return e.name == "g"; });
        ASSERT_NE(group, svg.elements.end());
        EXPECT_EQ((*group)["transform"], c.group);
        EXPECT_NEAR(model.bounds.size.width, c.bounds.width, 1e-9);
        EXPECT_NEAR(model.bounds.size.height, c.bounds.height, 1e-9);

        // A model read from text has no border edges: the writer takes every tile's edges, and keeps them.
        ASSERT_EQ(model.borderEdges.size(), 8u);
        // Compares the edge pointers themselves: the first four entries are the left tile's edges
        // and the next four the right one's, the glued pair included.
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(model.borderEdges[i], (i < 4 ? left : right)->edges()[i % 4]);
        EXPECT_EQ(model.svg(), text) << "writing again gives the same text";
    }

    // An export hands the canvas's border over, and that is what the extent measures.
    Tavrik model;
    model.shapes = {left, right};
    // Four edges of the left square alone span 20 by 20, giving 46 by 46 although the right square
    // is still among the shapes. A border that is already filled is neither extended nor replaced.
    model.borderEdges = left->edges();
    countKinds(model);
    EXPECT_EQ(parse(model.svg()).elements[0]["viewBox"], "0,0,46.0,46.0");
    EXPECT_EQ(model.borderEdges.size(), 4u);
}

TEST(SvgDocument, ShapeDefinitionPerShapeMode) {
    struct Case {
        ShapeMode mode;
        std::string definition;
    };
    const std::string points = "0.0,0.0 20.0,0.0 20.0,20.0 0.0,20.0";
    // The radius is passed as text because its spelling is part of the check: the mode with balls
    // alone writes "10", the modes with a polygon write "10.0", "5.0" and "2.5".
    auto circles = [](const std::string& r) {
        std::string out;
        for (const char* p : {"cx=\"0.0\" cy=\"0.0\"", "cx=\"20.0\" cy=\"0.0\"", "cx=\"20.0\" cy=\"20.0\"", "cx=\"0.0\" cy=\"20.0\""})
            out += std::string("<circle ") + p + " r=\"" + r + "\"/>\n";
        return out;
    };
    auto group = [&](const std::string& r) {
        return std::string("<g id=\"s12\"") + kStroke + ">\n<polygon points=\"" + points + "\"/>\n" + circles(r) + "</g>\n";
    };
    const Case cases[] = {
        {ShapeMode::polygon, std::string("<polygon id=\"s12\"") + kStroke + " points=\"" + points + "\"/>\n"},
        {ShapeMode::balls, std::string("<g id=\"s12\"") + kStroke + ">\n" + circles("10") + "</g>\n"},
        {ShapeMode::ballsPolygon, group("10.0")},
        {ShapeMode::ballsLinePolygon, group("5.0")},
        {ShapeMode::smallerBallsLinePolygon, group("2.5")},
    };
    for (const Case& c : cases) {
        Tavrik model;
        model.shapes = {rootTile(Shapes::square)};
        model.settings.shapeMode = c.mode;
        countKinds(model);
        const std::string text = model.svg();
        // Searching with both defs tags around the definition also proves that it is the sole one
        // in the document.
        EXPECT_NE(text.find("<defs>\n" + c.definition + "</defs>\n"), std::string::npos)
            << "shape mode " << shape_mode::rawValue(c.mode) << ":\n"
            << text;
    }
}

// Square and triangle glued along a group-joined edge, and a lone square whose edges are all group-joined.
struct GroupJoined : SquareAndTriangle {
    // Stands at x = 100, clear of the other two tiles. With all its edges joined it adds nothing
    // to the outline and no balls, which covers the case of a tile without an open edge.
    std::shared_ptr<Shape> lone = rootTile(Shapes::square, 100, 0);

    explicit GroupJoined(PatternMode mode = PatternMode::shape) : SquareAndTriangle(mode) {
        markGroupJoined(square, 2);
        for (const auto& e : lone->edges()) e->groupJoin = true;
        square->setShapeColor({1, 0, 0, 1});
        triangle->setShapeColor({0, 0, 1, 1});
        model.shapes.push_back(lone);
        // The base constructor counted before the lone square was added, so the counts are taken
        // again.
        countKinds(model);
    }
};

TEST(SvgDocument, GroupJoinedTilesGetOneOutlineInEveryMode) {
    // The outline leaves out the glued edge and lies in canvas units.
    const std::string outline = "M0.0,0.0 L20.0,0.0 L20.0,20.0 M0.0,20.0 L0.0,0.0 M20.0,20.0 L10.0,37.3205080756888 L0.0,20.0";
    for (PatternMode mode : allPatternModes()) {
        GroupJoined fixture(mode);
        const ParsedSvg svg = parse(fixture.model.svg());
        ASSERT_EQ(svg.error, "");
        const auto loose = svg.loosePaths();
        ASSERT_FALSE(loose.empty());
        // The outline comes before the crossing marks, so it is the first loose path in the
        // double-line modes too.
        const Element& path = *loose[0];
        EXPECT_EQ(path["d"], outline) << "mode " << pattern_mode::rawValue(mode);
        EXPECT_EQ(path["stroke-linecap"], "round");
        EXPECT_EQ(path["fill-opacity"], "0");
        if (pattern_mode::showsTiles(mode)) {
            const Element* s12 = svg.byId("s12");
            ASSERT_NE(s12, nullptr);
            EXPECT_FALSE(s12->has("stroke")) << "the outline replaces the definitions' own stroke";
        }
    }
}

TEST(SvgDocument, GroupJoinedBallsComeFromTheOutline) {
    const std::string square = " fill=\"#FF0000\" fill-opacity=\"1\"";
    const std::string triangle = " fill=\"#0000FF\" fill-opacity=\"1\"";
    const std::string white = " fill=\"#FFFFFF\" fill-opacity=\"0.9\"";
    struct Case {
        ShapeMode mode;
        const char* radius;  // nothing when the mode has no balls
    };
    const Case cases[] = {
        {ShapeMode::polygon, nullptr},
        {ShapeMode::balls, "10.0"},
        {ShapeMode::ballsPolygon, "10.0"},
        {ShapeMode::ballsLinePolygon, "5.0"},
        {ShapeMode::smallerBallsLinePolygon, "2.5"},
    };
    for (const Case& c : cases) {
        GroupJoined fixture;
        fixture.model.settings.shapeMode = c.mode;
        const std::string text = fixture.model.svg();
        const std::string label = "shape mode " + std::to_string(shape_mode::rawValue(c.mode));

        std::string balls;
        // Each tile gets its own group in its own colour, and the lone square's group is written
        // although it is empty. The corner (20, 20) belongs to the triangle here: the square's
        // edge starting there is the joined one, while the triangle's open edge starts at the same
        // point.
        if (c.radius) {
            auto circle = [&](const char* x, const char* y) {
                return std::string("<circle cx=\"") + x + "\" cy=\"" + y + "\" r=\"" + c.radius + "\"/>\n";
            };
            // Circles only where the edge starting there is not group-joined.
            balls = "<g" + square + kStroke + ">\n" + circle("0.0", "0.0") + circle("20.0", "0.0") + circle("0.0", "20.0") +
                    "</g>\n" + "<g" + triangle + kStroke + ">\n" + circle("20.0", "20.0") + circle("10.0", "37.3205080756888") +
                    "</g>\n" + "<g" + white + kStroke + ">\n</g>\n";
        }
        const size_t outline = text.find("<path stroke=\"#000000\"");
        ASSERT_NE(outline, std::string::npos) << label;
        // Moves past the four characters that close the path element, to where the balls must
        // begin.
        const size_t end = text.find("\"/>\n", outline) + 4;
        // The four extra characters take in the closing tag of the drawing group, so nothing may
        // stand between the balls and the end. In polygon mode balls is empty and the tag has to
        // follow the outline at once.
        EXPECT_EQ(text.substr(end, balls.size() + 4), balls + "</g>") << label;

        const ParsedSvg svg = parse(text);
        ASSERT_EQ(svg.error, "") << label;
        if (c.mode == ShapeMode::balls) {
            // No tile-kind definition, so no use pointing at one either: the balls above draw the tiles.
            EXPECT_TRUE(svg.definitionIds().empty()) << label;
            EXPECT_TRUE(svg.uses().empty()) << label;
        } else {
            EXPECT_EQ(joined(svg.definitionIds()), "s11 s12") << label;
            EXPECT_EQ(joined(svg.uses()), "s12 s11 s12") << label;
        }
    }
}

TEST(SvgDocument, KindsWithoutDefinitionGetNoUse) {
    // A tile of the copied-group kind: its own outline, no definition anywhere.
    auto groupFigure = std::make_shared<Figure>(Shapes::multi, "Multi");
    // A 2 by 1 rectangle, placed below the square so that it touches no other tile and has no
    // joins.
    groupFigure->vertices = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    groupFigure->variantCount = 4;
    auto group = Shape::make(groupFigure);
    group->transformation = {20, 0, 0, 20, 0, -40};

    for (PatternMode mode : {PatternMode::shapeAndPattern2, PatternMode::shapeAndAngle2}) {
        SquareAndTriangle fixture(mode);
        fixture.model.shapes.push_back(group);
        countKinds(fixture.model);
        // Has to follow countKinds, which would set the count back to 1. The triangle is then
        // placed but undefined, the second way to end up without a definition, and a use of it
        // would point nowhere.
        fixture.model.counts[size_t(shapes::rawValue(Shapes::triangle))] = 0;
        const ParsedSvg svg = parse(fixture.model.svg());
        ASSERT_EQ(svg.error, "");
        EXPECT_EQ(joined(svg.definitionIds()), "s12 p12 r12 q12");
        EXPECT_EQ(joined(svg.uses()), "s12 r12 p12 q12");
        EXPECT_EQ(svg.loosePaths().size(), 1u) << "the crossing marks are still written";
    }
}

TEST(SvgDocument, CrossingMarksLieInCanvasUnits) {
    // Draws the same glued pair with the square at (tx, ty) and returns the points of its marks.
    // Unless there is exactly one loose path the result is empty, which the check on the first
    // result turns into a failure.
    auto marksOf = [](double tx, double ty) {
        auto square = rootTile(Shapes::square, tx, ty);
        auto triangle = glue(square, 2, Shapes::triangle);
        Tavrik model;
        model.shapes = {square, triangle};
        model.settings.patternMode = PatternMode::pattern2;
        countKinds(model);
        const ParsedSvg svg = parse(model.svg());
        const auto loose = svg.loosePaths();
        return loose.size() == 1 ? pathPoints((*loose[0])["d"]) : std::vector<Point>{};
    };
    const auto here = marksOf(0, 0), there = marksOf(100, 40);
    ASSERT_FALSE(here.empty()) << "the glued edge gets crossing marks";
    ASSERT_EQ(here.size(), there.size());
    // Moving the tiles by (100, 40) moves each written point by the same amount. The marks thus
    // hold final canvas coordinates and are not placed through a tile's matrix.
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_NEAR(there[i].x, here[i].x + 100, 1e-9);
        EXPECT_NEAR(there[i].y, here[i].y + 40, 1e-9);
    }
    // The marks of the shared edge sit on it, at y = 20 in canvas points.
    for (const Point& p : here) EXPECT_NEAR(p.y, 20, 2);
}

TEST(SvgDocument, EveryModeGivesAWellFormedSelfContainedDocument) {
    // A dozen kinds from all over the catalogue, each a root with a triangle on its first edge.
    std::vector<std::shared_ptr<Shape>> tiles;
    std::set<int> kindsInUse;
    // A step of 29 samples the catalogue. Roots stand 200 points apart per index, so neighbouring
    // samples lie 5800 points from each other.
    for (size_t i = 0; i < shapes::all().size(); i += 29) {
        const Shapes kind = shapes::all()[i];
        auto root = rootTile(kind, 200.0 * double(i), 0);
        auto top = glue(root, 0, Shapes::triangle);
        tiles.insert(tiles.end(), {root, top});
        kindsInUse.insert({shapes::rawValue(kind), shapes::rawValue(Shapes::triangle)});
    }
    for (bool joins : {false, true}) {
        // The models share the tile objects, so this mark stays for the rest of the test. The pass
        // without joins therefore has to come first.
        if (joins) markGroupJoined(tiles[0], 0);
        for (PatternMode mode : allPatternModes())
            for (int m = 0; m < kShapeModeCount; ++m) {
                Tavrik model;
                model.shapes = tiles;
                model.settings.patternMode = mode;
                model.settings.shapeMode = ShapeMode(m);
                countKinds(model);
                const ParsedSvg svg = parse(model.svg());
                const std::string label = "mode " + std::to_string(pattern_mode::rawValue(mode)) + ", shape mode " +
                                          std::to_string(m + 1) + (joins ? ", group joins" : "");
                ASSERT_EQ(svg.error, "") << label;
                ASSERT_FALSE(svg.elements.empty());
                EXPECT_EQ(svg.elements[0].name, "svg");

                // Three rules hold whatever the modes: ids are unique, a definition belongs to a
                // kind that is placed, and each use points at an id defined in the same document.
                const auto ids = svg.definitionIds();
                const std::set<std::string> unique(ids.begin(), ids.end());
                EXPECT_EQ(unique.size(), ids.size()) << label;
                for (const auto& id : ids) EXPECT_TRUE(kindsInUse.count(std::stoi(id.substr(1)))) << label << ": " << id;
                for (const auto& ref : svg.uses()) EXPECT_TRUE(unique.count(ref)) << label << ": #" << ref;
            }
    }
}

// ---- what a renderer makes of it --------------------------------------------

struct ColourBox {
    // The start values are an inverted box: the first matching pixel lowers left and top and
    // raises right and bottom, so no separate first case is needed. A box never touched keeps
    // right at -1, which is what empty() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// The box of the pixels that are clearly the given primary colour.
ColourBox boxOf(const QImage& image, QRgb colour) {
    ColourBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each channel may differ by less than 40, which admits slightly blended pixels but
            // leaves out the white ground and strongly mixed edge pixels. The box includes its
            // last pixel, so right - left is one less than the width in pixels.
            auto near = [](int a, int b) { return std::abs(a - b) < 40; };
            if (near(qRed(p), qRed(colour)) && near(qGreen(p), qGreen(colour)) && near(qBlue(p), qBlue(colour))) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

QImage render(const std::string& text, int pixelsPerUnit) {
    QSvgRenderer renderer(QByteArray::fromStdString(text));
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns an image.
    EXPECT_TRUE(renderer.isValid());
    const QRectF view = renderer.viewBoxF();
    QImage image(int(view.width() * pixelsPerUnit), int(view.height() * pixelsPerUnit), QImage::Format_ARGB32);
    // The image has an alpha channel and starts with undefined content, so it is filled first;
    // areas the document leaves open then read as white.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    // Ends painting before the image is returned, so that no painter is active on it any more.
    painter.end();
    return image;
}

TEST(SvgRendering, GluedTriangleLiesAboveTheSquareAndTurnsWithTheDocument) {
    constexpr int k = 4;  // pixels per canvas point
    for (double rotation : {0.0, 90.0}) {
        SquareAndTriangle fixture;
        fixture.square->setShapeColor({1, 0, 0, 1});
        fixture.triangle->setShapeColor({0, 0, 1, 1});
        fixture.model.settings.rotation = rotation;
        const QImage image = render(fixture.model.svg(), k);
        const ColourBox red = boxOf(image, qRgb(255, 0, 0)), blue = boxOf(image, qRgb(0, 0, 255));
        ASSERT_FALSE(red.empty());
        ASSERT_FALSE(blue.empty());
        // The square's face is 20 points wide less its 2-point border, 13 points in from the edges of the picture.
        EXPECT_NEAR(red.right - red.left, 18 * k, 2 * k) << rotation;
        EXPECT_NEAR(red.bottom - red.top, 18 * k, 2 * k) << rotation;
        if (rotation == 0) {
            EXPECT_LT(blue.bottom, red.top) << "the triangle is drawn above the square";
            // The face starts 13 points of margin plus 1 point of stroke in, since half of the
            // 2-point line lies inside the tile: 14 points, or 56 pixels.
            EXPECT_NEAR(red.left, 14 * k, k);
            EXPECT_NEAR(red.bottom, image.height() - 14 * k, k);
            EXPECT_NEAR((blue.left + blue.right) / 2.0, (red.left + red.right) / 2.0, k);
        } else {
            EXPECT_LT(blue.right, red.left) << "a quarter turn brings the top to the left";
            // The turned square has its free side to the right, so the same 14 points are now
            // measured from the right edge and from the top.
            EXPECT_NEAR(red.right, image.width() - 14 * k, k);
            EXPECT_NEAR(red.top, 14 * k, k);
            EXPECT_NEAR((blue.top + blue.bottom) / 2.0, (red.top + red.bottom) / 2.0, k);
        }
        // Pixel (2, 2) is half a point from the corner, well inside the 13-point margin.
        const QRgb corner = image.pixel(2, 2);
        EXPECT_EQ(corner, qRgb(255, 255, 255)) << "the margin stays empty";
    }
}

}  // namespace
}  // namespace tavrik
