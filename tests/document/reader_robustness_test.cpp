// The reader must never stop the program, whatever the text: mutations of a
// valid document (bytes flipped, lines cut, numbers replaced by extremes)
// are read, written back and drawn as SVG without a fault.

#include <gtest/gtest.h>

#include <random>

#include "document/tavrik.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

const char* const kSample =
    "Tavrik 0.4\n"
    "12,FF0000FF,FFFFFFE5,00AAAA00,0,1,0,0\n"
    "0,1,11,0,00FF00FF,FFFFFFE5,00AAAA00\n"
    "0,2,5,1,00FF00FF,FFFFFFE5,1\n"
    "2,3,29,0,0000FFFF,80808080,00AAAA00,1,0,1,0\n"
    "1,2,1,0\n"
    "patternMode: 12\n"
    "patternAngle: 60.0\n"
    "patternAngle2: 5.0\n"
    "shapeMode: 3\n"
    "lineWidth: 2.0\n"
    "scale: 20.0\n"
    "rotation: 30.0\n"
    "bounds: 0.0,0.0,100.0,100.0\n";

TEST(ReaderRobustness, MutatedDocumentsNeverFault) {
    std::mt19937 random(99);
    const std::string sample = kSample;
    const char* extremes[] = {"-9223372036854775808", "9223372036854775807", "99999999999999999999", "-1", "334", "0",
                              "nan", "inf", "-inf", "1e308", "", ",", ": ", "\xC2\x85", "\xEF\xBB\xBF", "\xFF"};
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        const int edits = 1 + int(random() % 6);
        for (int k = 0; k < edits; ++k) {
            const size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            case 0:
                if (!text.empty()) text[random() % text.size()] = char(random() % 256);
                break;
            case 1:
                text.insert(at, extremes[random() % std::size(extremes)]);
                break;
            case 2:
                text.erase(at, random() % 12);
                break;
            case 3:
                text = text.substr(0, at);
                break;
            }
        }
        Tavrik model;
        model.read(text);
        const auto container = Layer::make();
        for (const auto& t : model.shapes) container->addSublayer(t->layer());
        const std::string again = documentText(model.shapes, container.get(), model.settings);
        ASSERT_EQ(again.rfind("Tavrik 0.4\n", 0), 0u);
        // What was read is written back the same way.
        Tavrik second;
        second.read(again);
        EXPECT_EQ(second.shapes.size(), model.shapes.size()) << "round " << round;
        if (round % 10 == 0) {
            const std::string svg = second.svg();
            EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>") << "round " << round;
        }
    }
}

// A tile line uses at most seven fields and one flag per edge: any number
// of fields after those reads as a few do.
TEST(ReaderRobustness, FieldsBeyondWhatALineUsesAreIgnored) {
    size_t edges = 0;
    for (Shapes kind : shapes::all()) edges = std::max(edges, figures()[kind].vertices.size());
    const auto padded = [&](size_t extra) {
        std::string text;
        std::string_view rest = kSample;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end + 1);
            text += line;
            if (line.find(": ") == std::string_view::npos && line != "Tavrik 0.4")
                for (size_t k = 0; k < edges + 8 + extra; ++k) text += k % 3 ? ",1" : ",x";
            text += '\n';
        }
        Tavrik model;
        model.read(text);
        return documentTextOfTiles(model.shapes, model.settings);
    };
    EXPECT_EQ(padded(100000), padded(0));
    // The kind with the most edges still reads all its flags from such a line.
    Shapes most = Shapes::square;
    for (Shapes kind : shapes::all())
        if (figures()[kind].vertices.size() == edges) most = kind;
    std::string line = "Tavrik 0.4\n" + std::to_string(shapes::rawValue(most)) + ",FF0000FF,FFFFFFE5,00AAAA00";
    for (size_t k = 0; k < edges + 100000; ++k) line += k % 2 ? ",0" : ",1";
    Tavrik model;
    model.read(line + "\n");
    ASSERT_EQ(model.shapes.size(), 1u);
    for (size_t k = 0; k < edges; ++k) EXPECT_EQ(model.shapes[0]->edges()[k]->groupJoin, k % 2 == 0) << "edge " << k;
}

}  // namespace
}  // namespace tavrik
