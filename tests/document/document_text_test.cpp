/*
 * Checks the text form of a document from both ends: tiles glued together in a small Canvas are
 * written out, and text is read into a Tavrik model. The writer starts at the first tile and walks
 * breadth first along the edge links, so a tile's line can name its parent by the number of an
 * earlier line. Hand-made cases fix the exact lines and what the reader tolerates. Two property
 * tests then use random tilings: one reads the text back and writes it again, the other compares
 * the writer with a simple walk kept here. Their seeds are fixed, so each run sees the same
 * tilings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <sstream>

#include "document/tavrik.h"
#include "document/text_values.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

// Tiles "on the canvas": their main layers in the tiles container.
struct Canvas {
    // The writer compares a tile's parent layer with this one to decide whether the tile is on the
    // canvas.
    std::shared_ptr<Layer> container = Layer::make();
    // The first entry is the root the writer starts from. The other tiles are reached through
    // their links, not through this list.
    std::vector<std::shared_ptr<Shape>> tiles;

    std::shared_ptr<Shape> root(Shapes kind) {
        auto t = shapes::makeShape(kind);
        // Tiles read back from text must come out with the same transformations as these, so the
        // factor has to agree with the one the reader arrives at for a root.
        t->transformation = AffineTransform::scaling(20, 20);
        add(t);
        return t;
    }
    // Hangs a new tile of the given kind on one edge of the parent, with its own edge number own
    // against it.
    std::shared_ptr<Shape> glue(const std::shared_ptr<Shape>& parent, int edge, Shapes kind, int own) {
        auto t = shapes::makeShape(kind);
        parent->edges()[size_t(edge)]->joinChild(t->edges()[size_t(own)]);
        // Has to follow joinChild, since the position is worked out from the tile it now hangs
        // from. For the same reason a parent must be placed before its children.
        t->updateTransformation();
        add(t);
        return t;
    }
    // Both steps count: the layer makes the tile one that is written, and the list keeps it alive
    // and supplies the root.
    void add(const std::shared_ptr<Shape>& t) {
        container->addSublayer(t->layer());
        tiles.push_back(t);
    }
    std::string text(const DocumentSettings& s = {}) const { return documentText(tiles, container.get(), s); }
};

// Splits at LF only. A line end at the very end of the text adds no empty last entry.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

Tavrik readText(const std::string& text) {
    Tavrik model;
    model.read(text);
    return model;
}

// Writes a square with a triangle on its edge 1, then reads the text and expects the same two
// tiles and the same link.
TEST(DocumentText, ExampleFileBothWays) {
    Canvas c;
    auto square = c.root(Shapes::square);
    square->setFillColor(colorFromText("FF0000FF"));
    square->setFillColor2(colorFromText("00AAAA00"));
    auto triangle = c.glue(square, 1, Shapes::triangle, 0);
    triangle->setFillColor(colorFromText("00FF00FF"));
    triangle->setFillColor2(colorFromText("00AAAA00"));
    const std::string text = c.text();
    const auto lines = linesOf(text);
    // Stops the test here if lines are missing, because the checks below index into the list.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Tavrik 0.4");
    EXPECT_EQ(lines[1], "12,FF0000FF,FFFFFFE5,00AAAA00");
    // Parent number 0, the parent's edge 1, kind 11, own edge 0, then fill, shape and second fill
    // colour. The root's line has no parent, so it starts with its kind.
    EXPECT_EQ(lines[2], "0,1,11,0,00FF00FF,FFFFFFE5,00AAAA00");
    EXPECT_EQ(lines[3], "patternMode: 5");
    EXPECT_EQ(lines[4], "patternAngle: 90.0");
    EXPECT_EQ(text.back(), '\n');

    Tavrik model = readText(text);
    ASSERT_EQ(model.shapes.size(), 2u);
    EXPECT_EQ(model.shapes[0]->figure().tool, Shapes::square);
    EXPECT_EQ(model.shapes[1]->figure().tool, Shapes::triangle);
    // Compares the edge objects themselves: parent points to the very edge the tile hangs from,
    // not just to the tile.
    EXPECT_EQ(model.shapes[1]->parent.lock(), model.shapes[0]->edges()[1]);
    EXPECT_EQ(colorText(model.shapes[1]->fillColor()), "00FF00FF");
    EXPECT_EQ(model.shapes[1]->index, 1);
    EXPECT_EQ(model.shapes[1]->transformation, triangle->transformation);
}

TEST(DocumentText, SettingsLinesInOrderWithTheirConditions) {
    DocumentSettings s;
    // This setting and the bounds are left out at their defaults, so both are set here to get the
    // full list.
    s.patternAngle2 = 12.5;
    s.pageBounds = {{1, 2}, {300, 400}};
    const auto lines = linesOf(settingsText(s));
    const std::vector<std::string> expected{
        "patternMode: 5", "patternAngle: 90.0", "patternAngle2: 12.5", "shapeMode: 1", "strokeColor: 3802DAFF",
        "strokeColor2: FFFFFFFF", "lineWidth: 2.0", "lineWidth2: 0.5", "fillColor: 00AAAAFF", "fillColor2: 00AAAA00",
        "shadowColor: 310217FF", "shadowColor2: 310217FF", "shapeColor: FFFFFFE5", "borderColor: 000000FF", "borderWidth: 2.0",
        "backgroundColor: 1A4DCC00", "scale: 20.0", "rotation: 0.0", "bounds: 1.0,2.0,300.0,400.0"};
    EXPECT_EQ(lines, expected);
    const auto plain = linesOf(settingsText({}));
    // 19 lines less the two optional ones leaves 17.
    EXPECT_EQ(plain.size(), expected.size() - 2) << "no patternAngle2 of 0, no empty bounds";
    DocumentSettings nan;
    nan.patternAngle2 = std::nan("");
    // The line is left out for 0, and NaN is not equal to 0, so it is written.
    EXPECT_NE(settingsText(nan).find("patternAngle2: nan\n"), std::string::npos);
}

// One hand-written document with every key and the reader's tolerance rules.
TEST(DocumentText, SampleDocumentWithEveryKeyAndTolerance) {
    // Edge numbers wrap round the number of edges. On a square with four edges, 9 is 4 * 2 + 1 and
    // so edge 1, -3 + 4 is also 1, and 6 - 4 is 2.
    const std::string text =
        "\xEF\xBB\xBF"  // a byte-order mark
        "some line before the header\r\n"
        "Tavrik 9.9\r\n"
        "12,FF0000FF,80808080,1,0,1,0,0\r\n"           // root square, fill2 = fill, a group join on edge 1
        "0,9,12,-3,0000FFFF,FFFFFFFF,00000000\r\n"     // parent edge 9 is edge 1, own edge -3 is edge 1
        "0,6,11,0\r\n"                                  // edge 6 is edge 2; no colours: the model's shape colour
        "0,1,11,0\r\n"                                  // edge 1 is taken: ignored
        "7,0,11,0\r\n"                                  // parent 7 does not exist: ignored
        "-1,0,11,0\r\n"                                 // nor -1
        "0,0,334,0\r\n"                                 // the copied-group kind names no tile
        "0,0,x,0\r\n"                                   // not a number
        "patternMode: 9\r\n"
        "patternAngle: 45.5\r\n"
        "patternAngle2: -10.0\r\n"
        "shapeMode: 4\r\n"
        "strokeColor: 11223344\r\n"
        "strokeColor2: 55667788\r\n"
        "lineWidth: 3.0\r\n"
        "lineWidth2: 1.5\r\n"
        "fillColor: FF0000FF,junk\r\n"
        "fillColor2: 0\r\n"
        "shadowColor: 010203FF\r\n"
        "shadowColor2: 040506FF\r\n"
        "shapeColor: ABCDEF80\r\n"
        "borderColor: FEDCBAFF\r\n"
        "borderWidth: 4.0\r\n"
        "backgroundColor: 102030FF\r\n"
        "scale: inf\r\n"          // not finite: ignored
        "scale:  30.0\r\n"        // an extra space: ignored
        "rotation: 15.0\r\n"
        "rotation: 16.0 \r\n"     // a trailing space: ignored
        "shapeMode: 0\r\n"        // names no mode: ignored
        "patternMode: 16\r\n"
        "unknownKey: 12\r\n"
        "bounds: 1,2,3,nan\r\n"   // not finite: ignored
        "bounds: 10.0,20.0,300.0,400.0,5\r\n"
        "the end\r\n"
        "rotation: 99.0\r\n";     // after the end: never read
    Tavrik m = readText(text);
    // The root and two children. The lines that cannot be used are skipped one by one and do not
    // end the tiles, or the settings after them would be lost.
    ASSERT_EQ(m.shapes.size(), 3u);
    const auto& root = *m.shapes[0];
    // A second fill given as 1 stands for the tile's own fill colour. The four flags after it,
    // 0,1,0,0, belong to edges 0 to 3.
    EXPECT_EQ(colorText(root.fillColor2()), "FF0000FF");
    EXPECT_TRUE(root.edges()[1]->groupJoin);
    EXPECT_FALSE(root.edges()[0]->groupJoin);
    EXPECT_TRUE(root.customShapesColors);
    const auto& second = *m.shapes[1];
    EXPECT_EQ(second.parent.lock(), root.edges()[1]);
    EXPECT_EQ(second.edgeOffset, 1);
    // A colour whose channels are all zero is written as a single 0, and 0 is read as that colour
    // too.
    EXPECT_EQ(colorText(second.fillColor2()), "0");
    const auto& third = *m.shapes[2];
    EXPECT_EQ(third.figure().tool, Shapes::triangle);
    EXPECT_EQ(third.parent.lock(), root.edges()[2]);
    EXPECT_FALSE(third.customShapesColors);
    // The shapeColor line stands after the tile lines, so a tile without colours can get this one
    // only once the settings are known.
    EXPECT_EQ(colorText(third.shapeColor()), "ABCDEF80") << "the model's shape colour";
    const DocumentSettings& s = m.settings;
    // The later line with 16 names no mode and leaves the 9 in place.
    EXPECT_EQ(s.patternMode, PatternMode::pattern2);
    EXPECT_EQ(s.patternAngle, 45.5);
    EXPECT_EQ(s.patternAngle2, -10);
    EXPECT_EQ(s.shapeMode, ShapeMode::ballsLinePolygon);
    EXPECT_EQ(colorText(s.strokeColor), "11223344");
    EXPECT_EQ(colorText(s.strokeColor2), "55667788");
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_EQ(s.lineWidth2, 1.5);
    // Whatever follows the comma is dropped and the colour in front of it is kept.
    EXPECT_EQ(colorText(s.fillColor), "FF0000FF");
    EXPECT_EQ(colorText(s.fillColor2), "0");
    EXPECT_EQ(colorText(s.shadowColor), "010203FF");
    EXPECT_EQ(colorText(s.shadowColor2), "040506FF");
    EXPECT_EQ(colorText(s.borderColor), "FEDCBAFF");
    EXPECT_EQ(s.borderWidth, 4);
    EXPECT_EQ(colorText(s.backgroundColor), "102030FF");
    // Still the default: neither inf nor the number with an extra space in front was taken.
    EXPECT_EQ(s.scale, 20);
    EXPECT_EQ(s.rotation, 15);
    // The line with nan is ignored as a whole, not number by number, and the fifth number of the
    // next line is dropped.
    EXPECT_EQ(s.pageBounds, (Rect{{10, 20}, {300, 400}}));
}

TEST(DocumentText, ReaderEdgeCases) {
    struct Case {
        const char* what;
        std::string text;
        // Gets the model after the text has been read. Each case checks just what it is about.
        std::function<void(const Tavrik&)> check;
    };
    const std::string header = "Tavrik 0.4\n";
    // Where a byte escape is followed by a digit, the literal is split in two, because the escape
    // would otherwise swallow the digit. The text that begins with a zero byte is given its length
    // of 11, since a plain C string would end there.
    const Case cases[] = {
        {"an empty document keeps its settings", header + "patternMode: 3\nscale: 40.0\n",
         [](const Tavrik& m) {
             EXPECT_TRUE(m.shapes.empty());
             EXPECT_EQ(m.settings.patternMode, PatternMode::pattern);
             EXPECT_EQ(m.settings.scale, 40);
         }},
        {"a setting at the top of the double range, as the writer gives it",
         header + settingsText({.patternAngle = std::numeric_limits<double>::max()}),
         [](const Tavrik& m) { EXPECT_EQ(m.settings.patternAngle, std::numeric_limits<double>::max()); }},
        {"a root line of the kind alone", header + "5\n",
         [](const Tavrik& m) {
             ASSERT_EQ(m.shapes.size(), 1u);
             EXPECT_EQ(m.shapes[0]->figure().tool, Shapes::rhombus) << "raw value 5";
             EXPECT_FALSE(m.shapes[0]->customShapesColors);
             // A tile line without colours falls back on the document's colours, here the default
             // fill.
             EXPECT_EQ(colorText(m.shapes[0]->fillColor()), "00AAAAFF");
         }},
        {"no lineWidth2 or shadowColor2: they follow their first", header + "lineWidth: 7.0\nshadowColor: 112233FF\n",
         [](const Tavrik& m) {
             // When the second width is missing it takes the value 7 of the first, not its own
             // default of 0.5.
             EXPECT_EQ(m.settings.lineWidth2, 7);
             EXPECT_EQ(colorText(m.settings.shadowColor2), "112233FF");
         }},
        {"no header: nothing read", "12\npatternMode: 3\n",
         [](const Tavrik& m) {
             EXPECT_TRUE(m.shapes.empty());
             // The default mode, not the 3 in the text: without a header even a well-formed
             // setting is not read.
             EXPECT_EQ(m.settings.patternMode, PatternMode::shape);
         }},
        {"every line end", "Tavrik\r12\n0,0,11,0\xC2\x85" "0,1,11,0\xE2\x80\xA8" "0,2,11,0\xE2\x80\xA9" "scale: 5.0",
         [](const Tavrik& m) {
             // The root and a triangle on each of the edges 0, 1 and 2. The lines end in CR, LF,
             // U+0085, U+2028 and U+2029, and an end that was not recognised would run two lines
             // together.
             EXPECT_EQ(m.shapes.size(), 4u);
             EXPECT_EQ(m.settings.scale, 5);
         }},
        {"a line of fewer than four fields ends the tiles", header + "12\n0,0,11,0\nshort\n0,1,11,0\n",
         [](const Tavrik& m) { EXPECT_EQ(m.shapes.size(), 2u); }},
        {"non-finite angles and widths are not taken", header + "patternAngle: nan\nlineWidth: -inf\nborderWidth: inf\n",
         [](const Tavrik& m) {
             EXPECT_EQ(m.settings.patternAngle, 90);
             EXPECT_EQ(m.settings.lineWidth, 2);
             EXPECT_EQ(m.settings.borderWidth, 2);
         }},
        {"text that is not a document", std::string("\x00\xFF\xFE garbage", 11),
         [](const Tavrik& m) { EXPECT_TRUE(m.shapes.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, so that no setting carries over from the one before.
        Tavrik m;
        m.read(c.text);
        c.check(m);
    }
}

// A scale or rotation that would leave the view without a finite or
// invertible map is taken as the default; every other value is kept.
TEST(DocumentText, ViewValuesThatBreakTheViewAreNotTaken) {
    // Each row gives one line and the values both settings must have afterwards. Turning degrees
    // into radians multiplies by pi, which takes 1e308 past the largest double of about 1.8e308
    // but leaves 1e300 finite. The determinant of a uniform scale is its square, and for 1e-300 or
    // -1e-200 that underflows to 0, so there is no inverse.
    const struct {
        const char* line;
        double scale, rotation;
    } rows[] = {
        {"scale: 1.7e308", 20, 0},    // infinities in the layer transforms
        {"scale: 1e+20", 20, 0},      // more than the painter draws
        {"scale: 0.0", 20, 0},        // the view collapses
        {"scale: -0.0", 20, 0},
        {"scale: 1e-300", 20, 0},
        {"scale: -1e-200", 20, 0},
        {"scale: 0.5", 0.5, 0},
        {"scale: 1000000.0", 1e6, 0},
        {"scale: -20.0", -20, 0},     // turned half round, still a view
        {"rotation: 1.7e308", 20, 0}, // no angle in radians
        {"rotation: -1e308", 20, 0},
        {"rotation: 1e+300", 20, 1e300},
        {"rotation: -720.0", 20, -720},
    };
    for (const auto& row : rows) {
        Tavrik m;
        m.read(std::string("Tavrik 0.4\n") + row.line + "\n");
        EXPECT_EQ(m.settings.scale, row.scale) << row.line;
        EXPECT_EQ(m.settings.rotation, row.rotation) << row.line;
    }
}

TEST(DocumentText, WriterEdgeCases) {
    Canvas empty;
    EXPECT_EQ(empty.text(), "Tavrik 0.4\n" + settingsText({}));

    Canvas off;
    auto t = shapes::makeShape(Shapes::square);
    // Put into the list directly, because add would also have put its layer on the canvas.
    off.tiles.push_back(t);  // never added to the container
    EXPECT_EQ(off.text(), "Tavrik 0.4\n" + settingsText({})) << "a root not on the canvas writes no tiles";

    Canvas two;
    two.root(Shapes::square);
    auto other = two.root(Shapes::octagon);
    two.glue(other, 0, Shapes::triangle, 0);
    const auto lines = linesOf(two.text());
    EXPECT_EQ(lines[1].substr(0, 3), "12,");
    // "patternMode" has 11 letters, so the line after the first root is already a setting, and
    // neither the octagon nor its triangle was written.
    EXPECT_EQ(lines[2].find(": "), 11u) << "only the first tree is written";

    Canvas joins;
    auto square = joins.root(Shapes::square);
    square->edges()[1]->groupJoin = true;
    // One flag for each edge in order, with the comma in front so that the text can be appended to
    // a tile line as it is.
    EXPECT_EQ(groupJoinFlags(*square), ",0,1,0,0");
    EXPECT_EQ(linesOf(joins.text())[1], "12,00AAAAFF,FFFFFFE5,00AAAA00,0,1,0,0");
    // With no group join at all the flags are left out entirely, not written as four zeros.
    EXPECT_EQ(groupJoinFlags(*shapes::makeShape(Shapes::square)), "");
}

TEST(DocumentText, EachTileIsWrittenOnceEvenIfLinksFormACycle) {
    Canvas c;
    auto a = c.root(Shapes::square);
    auto b = c.glue(a, 1, Shapes::square, 3);
    // A broken link that points back at the root from its own child.
    b->edges()[1]->edge = a->edges()[3];
    const auto lines = linesOf(c.text());
    EXPECT_EQ(lines[3].substr(0, 13), "patternMode: ");
}

// Random kinds glued to random free edges, with random colours and group joins.
Canvas randomTiling(std::mt19937& random, int count) {
    Canvas c;
    const auto& kinds = shapes::all();
    auto pick = [&] { return kinds[random() % kinds.size()]; };
    auto colour = [&] {
        // Steps of 1/255 fit the two hex digits of a channel, so a colour survives being written
        // and read. The braces also fix the order of the four draws from left to right.
        return Color{float(random() % 256) / 255, float(random() % 256) / 255, float(random() % 256) / 255, float(random() % 256) / 255};
    };
    c.root(pick());
    while (int(c.tiles.size()) < count) {
        auto parent = c.tiles[random() % c.tiles.size()];
        const auto& edges = parent->edges();
        const int e = int(random() % edges.size());
        // An edge that is already joined is passed over and another one is drawn. The loop still
        // ends, because a new tile brings more free edges than it uses up.
        if (!edges[size_t(e)]->join.expired()) continue;
        const Shapes kind = pick();
        // A tile has as many edges as its figure has vertices, which gives the range for the edge
        // it is glued by.
        const int own = int(random() % figures()[kind].vertices.size());
        c.glue(parent, e, kind, own);
    }
    for (const auto& t : c.tiles) {
        t->setFillColor(colour());
        t->setShapeColor(colour());
        t->setFillColor2(colour());
        // Roughly one tile in three gets flags, so lines with and without them are mixed.
        if (random() % 3 == 0)
            for (const auto& e : t->edges()) e->groupJoin = random() % 2;
    }
    return c;
}

// Written, read and written again, the text must be the same to the last byte, and the tiles must
// match the original ones in kind, own edge and position.
TEST(DocumentTextProperty, RoundTripsOnGeneratedTilings) {
    std::mt19937 random(2026);
    for (int round = 0; round < 40; ++round) {
        Canvas original = randomTiling(random, 1 + int(random() % 60));
        DocumentSettings s;
        s.patternMode = PatternMode(int(random() % 15));
        s.shapeMode = ShapeMode(int(random() % 5));
        s.patternAngle = double(random() % 3600) / 10;
        // Sevenths have no short decimal form, so the writer has to give enough digits for the
        // reader to get the same double back.
        s.rotation = double(random() % 1000) / 7;
        // The width is at least 1, because empty bounds would not be written at all.
        s.pageBounds = {{-5.5, 3}, {double(random() % 500 + 1), 120.25}};
        const std::string first = original.text(s);

        Tavrik model = readText(first);
        ASSERT_EQ(model.shapes.size(), original.tiles.size()) << "round " << round;
        Canvas again;
        // Puts the tiles that were read on a canvas of their own, since the writer only takes
        // tiles whose layer is in its container.
        for (const auto& t : model.shapes) again.add(t);
        EXPECT_EQ(again.text(model.settings), first) << "round " << round;

        // Breadth-first order of the original, as the writer walks it.
        std::vector<Shape*> order{original.tiles[0].get()};
        // The list grows while it is walked, so it goes by index and asks for the size each time;
        // iterators could become invalid at push_back.
        for (size_t i = 0; i < order.size(); ++i)
            for (const auto& e : order[i]->edges())
                if (auto child = e->edge.lock()) order.push_back(child->shape.lock().get());
        ASSERT_EQ(order.size(), model.shapes.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const Shape& a = *order[i];
            const Shape& b = *model.shapes[i];
            EXPECT_EQ(a.figure().tool, b.figure().tool);
            EXPECT_EQ(a.edgeOffset, b.edgeOffset);
            const AffineTransform& ta = a.transformation;
            const AffineTransform& tb = b.transformation;
            // Allows for rounding: the reader works out each position anew from the parent's, and
            // small differences can add up along a chain of tiles.
            for (double d : {ta.a - tb.a, ta.b - tb.b, ta.c - tb.c, ta.d - tb.d, ta.tx - tb.tx, ta.ty - tb.ty}) EXPECT_NEAR(d, 0, 1e-9);
        }
    }
}

// The tile lines as the format gives them, one link at a time: breadth
// first from the root, a tile taken when it is found through the edge it
// hangs from, on the canvas, and not the tile it is found from.
std::string tileLinesOneByOne(Shape& root, const Layer* container) {
    // Only the direct parent layer counts. A layer taken out of its parent no longer matches.
    const auto onCanvas = [&](Shape& t) { return t.layer()->superlayer() == container; };
    // Builds one tile line. The root comes with an empty head and gets no own edge; a child's head
    // holds the parent's number and edge, as in "0,1,".
    const auto line = [](Shape& t, const std::string& head) {
        std::string out = head + std::to_string(shapes::rawValue(t.figure().tool));
        if (!head.empty()) out += "," + std::to_string(t.edgeOffset);
        out += "," + colorText(t.fillColor()) + "," + colorText(t.shapeColor()) + "," + colorText(t.fillColor2());
        bool any = false;
        std::string flags;
        for (const auto& e : t.edges()) {
            flags += e->groupJoin ? ",1" : ",0";
            any = any || e->groupJoin;
        }
        return out + (any ? flags : "") + "\n";
    };
    if (!onCanvas(root)) return "";
    std::string out = line(root, "");
    // Plain pointers are enough, because the caller's lists keep the tiles alive during the walk.
    std::deque<Shape*> queue{&root};
    // i is the number of the tile's own line: tiles leave the queue in the order their lines were
    // written, so it is the parent number for the children found below.
    for (long long i = 0; !queue.empty(); ++i) {
        Shape* tile = queue.front();
        queue.pop_front();
        const auto& edges = tile->edges();
        for (size_t n = 0; n < edges.size(); ++n) {
            const auto childEdge = edges[n]->edge.lock();
            const auto child = childEdge ? childEdge->shape.lock() : nullptr;
            // Skips an empty or dead link, a link to the tile itself, a tile that hangs from
            // another edge, and one off the canvas. A tile hangs from a single edge, so it is
            // taken at most once, and a loop of links comes to an end.
            if (!child || child.get() == tile || child->parent.lock() != edges[n] || !onCanvas(*child)) continue;
            out += line(*child, std::to_string(i) + "," + std::to_string(n) + ",");
            queue.push_back(child.get());
        }
    }
    return out;
}

// Wide random tilings, so that many tiles wait in the writer's queue at
// once, with the damage a walk must survive: tiles taken off the canvas,
// links to an edge whose tile is gone, to the tile itself, to a tile that
// hangs elsewhere, and back up the tree, and tiles glued on that the tile
// list does not hold, drawn on the canvas or never drawn at all.
TEST(DocumentTextProperty, WriterGivesTheLinesOfALinkByLinkWalk) {
    std::mt19937 random(28);
    std::vector<std::shared_ptr<Edge>> orphans;  // edges kept after their tile is gone
    std::vector<std::shared_ptr<Shape>> strays;  // tiles alive outside the tile list
    for (int round = 0; round < 12; ++round) {
        Canvas c = randomTiling(random, 200 + int(random() % 1800));
        // One piece of damage for every 40 tiles, so between 5 and 49 in a round.
        for (int k = 0; k < int(c.tiles.size()) / 40; ++k) {
            // Never tile 0: with the root off the canvas the walk would give no lines at all.
            auto& tile = c.tiles[1 + random() % (c.tiles.size() - 1)];
            auto& edge = tile->edges()[random() % tile->edges().size()];
            const auto& other = c.tiles[random() % c.tiles.size()];
            switch (random() % 5) {
            // The links stay as they are, so the tile is still found but must not be written, and
            // what hangs from it is not reached through it.
            case 0: tile->layer()->removeFromSuperlayer(); break;
            case 1: {
                auto gone = shapes::makeShape(Shapes::square);
                // Only this edge outlives the block. Its tile is destroyed there, so the link
                // leads to an edge with no shape behind it.
                orphans.push_back(gone->edges()[0]);
                edge->edge = orphans.back();
                break;
            }
            case 2: edge->edge = tile->edges()[(edge->index() + 1) % tile->edges().size()]; break;
            // Changes just this side of the link. The other tile's parent is not touched, so it
            // normally still hangs from somewhere else.
            case 3: edge->edge = other->edges()[random() % other->edges().size()]; break;
            case 4: {
                strays.push_back(shapes::makeShape(Shapes::triangle));
                // A proper join on both sides, unlike the bare links above, so whether the
                // triangle is written depends only on its layer and on its parent being reached.
                edge->joinChild(strays.back()->edges()[random() % 3]);
                if (random() % 2) c.container->addSublayer(strays.back()->layer());
                break;
            }
            }
        }
        Shape& root = *c.tiles[0];
        const std::string lines = tilesText(root, c.container.get());
        EXPECT_EQ(lines, tileLinesOneByOne(root, c.container.get())) << "round " << round;
        // Makes sure the comparison above means something: damage near the root could otherwise
        // cut the walk short and leave two nearly empty texts that agree.
        EXPECT_GT(std::count(lines.begin(), lines.end(), '\n'), 100) << "round " << round;
        EXPECT_EQ(c.text(), "Tavrik 0.4\n" + lines + settingsText({})) << "round " << round;
    }
}

}  // namespace
}  // namespace tavrik
