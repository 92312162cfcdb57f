// The reader must never stop the program, whatever the text: mutations of a
// valid document (bytes flipped, lines cut, numbers replaced by extremes)
// are read, written back and drawn as SVG without a fault.

#include <gtest/gtest.h>

#include <random>

#include "document/tavrik.h"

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

}  // namespace
}  // namespace tavrik
