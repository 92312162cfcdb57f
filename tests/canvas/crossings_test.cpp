#include "canvas_fixture.h"
#include "tiling/crossing_marks.h"

namespace tavrik::canvas_testing {
namespace {

// The crossing marks of every tile, mapped into the canvas, in tile order.
std::vector<PathElementData> expectedMarks(ViewController& c) {
    PathBuilder b;
    for (auto& tile : c.tiles())
        for (const auto& e : anglePatternPoints(*tile, *tile->figure().pattern)) {
            const Point p = tile->transformation.apply({e.x, e.y});
            if (e.kind == PathElement::Kind::move) b.moveTo(p);
            if (e.kind == PathElement::Kind::line) b.lineTo(p);
            if (e.kind == PathElement::Kind::close) b.close();
        }
    const Path path = b.build();
    return {path.elements().begin(), path.elements().end()};
}

std::vector<PathElementData> drawnMarks(const ShapeLayer& layer) {
    std::vector<PathElementData> out;
    for (const auto& sub : layer.sublayers()) {
        const auto& chunk = static_cast<const ShapeLayer&>(*sub);
        out.insert(out.end(), chunk.path().elements().begin(), chunk.path().elements().end());
    }
    return out;
}

TEST_F(CanvasTest, CrossingMarksFollowPlacementsRemovalsAndStyle) {
    canvas->setPatternMode(PatternMode::shapeAndPattern2);
    ASSERT_FALSE(canvas->layers().crossings()->hidden());
    // Enough tiles for more than one piece of the crossing layer.
    for (int i = 0; i < 300; ++i) {
        canvas->place(squareOn(i % 20, i / 20));
        if (i % 50 == 0 || i == 299) {
            canvas->commitAddedTiles();
            ASSERT_EQ(drawnMarks(*canvas->layers().crossings()), expectedMarks(*canvas)) << i;
        }
    }
    EXPECT_GT(canvas->layers().crossings()->sublayers().size(), 1u);
    EXPECT_FALSE(drawnMarks(*canvas->layers().crossings()).empty());
    // Taking tiles away changes the marks of their neighbours too.
    canvas->removeTiles({299, 150});
    EXPECT_EQ(drawnMarks(*canvas->layers().crossings()), expectedMarks(*canvas));
    // Wider lines give other marks.
    canvas->setLineWidth(4);
    EXPECT_EQ(drawnMarks(*canvas->layers().crossings()), expectedMarks(*canvas));
    // The pieces draw with the crossing layer's stroke.
    canvas->updateStrokeColor(Color{1, 0, 0, 1});
    for (const auto& sub : canvas->layers().crossings()->sublayers()) {
        const auto& chunk = static_cast<const ShapeLayer&>(*sub);
        EXPECT_EQ(chunk.strokeColor(), (Color{1, 0, 0, 1}));
        EXPECT_EQ(chunk.lineWidth(), canvas->layers().crossings()->lineWidth());
        EXPECT_FALSE(chunk.fillColor().has_value());
    }
    // A single line leaves the marks no width: none are kept, until a double line comes back.
    canvas->setPatternMode(PatternMode::shapeAndPattern);
    EXPECT_EQ(canvas->layers().crossings()->lineWidth(), 0);
    EXPECT_TRUE(drawnMarks(*canvas->layers().crossings()).empty());
    canvas->setPatternMode(PatternMode::shapeAndPattern2);
    EXPECT_EQ(drawnMarks(*canvas->layers().crossings()), expectedMarks(*canvas));
}

}  // namespace
}  // namespace tavrik::canvas_testing
