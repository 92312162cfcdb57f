/*
 * Checks the toolbar pictures from the flags a pattern mode yields, through the pixels of the
 * finished icon, to the shared pictures found by name. The pixel tests paint the icon into a 32 ×
 * 32 image and probe single pixels or count the inked ones in a row. Their coordinates rest on the
 * geometry of stroke(), and their selection colour on the palette that the fixture installs.
 */
#include "chrome/tool_images.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "chrome/drawn_icon.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {
namespace {

TEST(ToolImageFlags, TableOfModes) {
    struct Row {
        PatternMode mode;
        int lines;  // 0 none, 1 single, 2 double
        bool outlineWithShape;
        bool outlineWithoutShape;
    };
    using M = PatternMode;
    // A mode with both lines and shape loses its outline when withShape is false: shapeAndPattern
    // then gives single lines alone. The modes without lines keep the outline either way, as they
    // would otherwise draw nothing.
    const Row rows[] = {
        {M::shapeAndPattern, 1, true, false},      {M::shapeAndStarPattern, 1, true, false},
        {M::pattern, 1, false, false},             {M::starPattern, 1, false, false},
        {M::shape, 0, true, true},                 {M::shapeNoStarPattern, 0, true, true},
        {M::shapeAndPattern2, 2, true, false},     {M::shapeAndStarPattern2, 2, true, false},
        {M::pattern2, 2, false, false},            {M::starPattern2, 2, false, false},
        {M::shapeNoAngle, 0, true, true},          {M::shapeAndAngle, 1, true, false},
        {M::angle, 1, false, false},               {M::angle2, 2, false, false},
        {M::shapeAndAngle2, 2, true, false},
    };
    // A mode added to the enumeration and its count needs a row here. Just the number is compared,
    // so a mode listed twice could hide a missing one.
    ASSERT_EQ(std::size(rows), size_t(kPatternModeCount));
    for (const Row& r : rows) {
        for (bool withShape : {true, false}) {
            const ToolImageFlags f = toolImageFlags(r.mode, withShape);
            SCOPED_TRACE(testing::Message() << "mode " << int(r.mode) << " withShape " << withShape);
            EXPECT_EQ(f.singleLines, r.lines == 1);
            EXPECT_EQ(f.doubleLines, r.lines == 2);
            EXPECT_EQ(f.outline, withShape ? r.outlineWithShape : r.outlineWithoutShape);
        }
    }
}

// The fixture: the application's selection colour set to something no
// other colour of the pictures is.
class ToolImagePixels : public testing::Test {
protected:
    void SetUp() override {
        // The palette belongs to the whole application, so it is kept here and put back in
        // TearDown; otherwise later tests would paint with the changed highlight.
        saved_ = QApplication::palette();
        QPalette p = saved_;
        p.setColor(QPalette::Highlight, QColor(200, 30, 40));
        QApplication::setPalette(p);
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    static QImage render(std::shared_ptr<const Pattern> pattern, PatternMode mode, bool withShape, bool selected = false,
                         bool highlighted = false) {
        return renderIcon(makeToolImage(std::move(pattern), mode, withShape, selected, highlighted), QSize(32, 32));
    }
    // Counts the pixels that are more than half opaque, which leaves out the faint fringe of
    // antialiased edges.
    static int inkInRow(const QImage& image, int y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
        return n;
    }
    static bool inked(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 128; }

    // A vertical open stroke through the pentagon's middle, from y = 0.4 to
    // 1.1 in figure units: the double-lines picture puts it at x = 16 and
    // image rows 10.75 to 21.86, 4.8 pixels wide.
    static std::shared_ptr<Pattern> stroke(double x = 0.5) {
        auto p = std::make_shared<Pattern>();
        p->pathElements = {PathElement::move(x, 0.4), PathElement::line(x, 1.1)};
        return p;
    }

    QPalette saved_;
};

TEST_F(ToolImagePixels, PentagonStandsUpright) {
    const QImage image = render(std::make_shared<Pattern>(), PatternMode::shape, true);
    // Its base edge runs along the bottom, its apex is at the top.
    EXPECT_GE(inkInRow(image, 29), 14);
    // The narrow apex leaves few pixels in this row; if the figure stood on its apex, the long
    // base edge would lie near the top instead.
    EXPECT_LE(inkInRow(image, 3), 4);
    EXPECT_TRUE(inked(image, 16, 3));
    EXPECT_FALSE(inked(image, 16, 16));  // outline only: the middle is empty
    EXPECT_FALSE(inked(image, 16, 30));
}

TEST_F(ToolImagePixels, LinesHaveFlatCaps) {
    const QImage image = render(stroke(), PatternMode::pattern2, true);
    EXPECT_TRUE(inked(image, 14, 12));
    EXPECT_TRUE(inked(image, 14, 20));
    // A square or round cap would reach 2.4 pixels past the ends.
    EXPECT_FALSE(inked(image, 14, 9));
    // The stroke ends at row 21.86. A cap 2.4 pixels long would carry it to about 24.3 and ink
    // rows 22 and 23; at the upper end it would reach about 8.4 and ink row 9.
    EXPECT_FALSE(inked(image, 14, 22));
    EXPECT_FALSE(inked(image, 14, 23));
}

TEST_F(ToolImagePixels, ColoursByState) {
    // line is the colour of the wide outer stroke, inner that of the narrower one painted along
    // its middle.
    struct Row {
        bool selected, highlighted;
        QRgb line;
        QRgb inner;
    };
    const Row rows[] = {
        {false, false, qRgb(68, 68, 68), qRgb(255, 255, 255)},
        {true, false, qRgb(200, 30, 40), qRgb(255, 255, 255)},
        {false, true, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {true, true, qRgb(255, 255, 255), qRgb(0, 0, 0)},  // highlighted beats selected
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "selected " << r.selected << " highlighted " << r.highlighted);
        const QImage image = render(stroke(), PatternMode::pattern2, true, r.selected, r.highlighted);
        // Column 14 lies wholly in the outer stroke, 15 mostly in the inner.
        EXPECT_EQ(image.pixel(14, 16), r.line | 0xFF000000u);
        const QColor inner = image.pixelColor(15, 16);
        const QColor want = QColor::fromRgb(r.inner), other = QColor::fromRgb(r.line);
        // Column 15 may blend both colours, so each channel needs to be no further from the inner
        // colour than from the outer one; the added 1 lets a tie pass. With white inside grey 68,
        // a red of 200 is 55 from white and 132 from the grey, and passes.
        EXPECT_LT(std::abs(inner.red() - want.red()), std::abs(inner.red() - other.red()) + 1);
        EXPECT_LT(std::abs(inner.green() - want.green()), std::abs(inner.green() - other.green()) + 1);
    }
}

TEST_F(ToolImagePixels, WhatEachModeDraws) {
    const std::shared_ptr<const Pattern> lines = stroke();
    // Outline alone for the shape modes, for both tools.
    for (PatternMode m : {PatternMode::shape, PatternMode::shapeNoStarPattern, PatternMode::shapeNoAngle})
        for (bool withShape : {true, false}) {
            const QImage image = render(lines, m, withShape);
            EXPECT_GE(inkInRow(image, 29), 14);
            // The stroke runs through this very pixel, so an empty middle shows that the pattern
            // was left out.
            EXPECT_FALSE(inked(image, 16, 16));
        }
    // Double lines without the outline; with it the lines sit inside.
    const QImage pattern2 = render(lines, PatternMode::pattern2, true);
    // The stroke stops at row 21.86, so ink in row 29 could come from the pentagon's base edge
    // alone.
    EXPECT_EQ(inkInRow(pattern2, 29), 0);
    EXPECT_TRUE(inked(pattern2, 16, 16));
    const QImage both = render(lines, PatternMode::shapeAndPattern2, true);
    EXPECT_GE(inkInRow(both, 29), 14);
    EXPECT_TRUE(inked(both, 14, 16));
    // Single lines are thin: 1.6 pixels around x = 16.
    const QImage single = render(lines, PatternMode::pattern, false);
    // 1.6 pixels around 16 reach from 15.2 to 16.8: column 16 is covered by about 0.8, above the
    // half that counts as ink, and column 14 is not touched.
    EXPECT_TRUE(inked(single, 16, 16));
    EXPECT_FALSE(inked(single, 14, 16));
    // An empty line list draws nothing but the outline where it is asked for.
    const auto empty = std::make_shared<Pattern>();
    // This mode asks for single lines and no outline, so with no path elements the picture stays
    // empty.
    const QImage nothing = render(empty, PatternMode::angle, true);
    int ink = 0;
    for (int y = 0; y < 32; ++y) ink += inkInRow(nothing, y);
    EXPECT_EQ(ink, 0);
    EXPECT_GE(inkInRow(render(empty, PatternMode::shapeAndAngle, true), 29), 14);
}

TEST_F(ToolImagePixels, DrawsThePatternAsItIsWhenShown) {
    auto lines = stroke(0.5);
    const QIcon icon = makeToolImage(lines, PatternMode::pattern2, true, false, false);
    EXPECT_TRUE(inked(renderIcon(icon, QSize(32, 32)), 16, 16));
    // The picture keeps the pattern itself: a pattern recomputed after the
    // icon was made shows at the next paint.
    lines->pathElements = {PathElement::move(0.1, 0.4), PathElement::line(0.1, 1.1)};
    // Same icon and same size as before: a picture cached at the first paint would still show the
    // old stroke.
    const QImage moved = renderIcon(icon, QSize(32, 32));
    EXPECT_FALSE(inked(moved, 16, 16));
    // 0.7 figure units span about 11.1 rows, or some 15.9 pixels a unit. Moving the stroke from
    // 0.5 to 0.1 shifts it by about 6.3 pixels to 9.7, where its 4.8 pixels cover roughly 7.3 to
    // 12.1.
    EXPECT_TRUE(inked(moved, 10, 16));
}

TEST_F(ToolImagePixels, TheSamplePatternsDrawInsideTheImage) {
    for (const auto& pattern : {figures().pattern(Shapes::pentagon, false), figures().pattern(Shapes::pentagon, true)}) {
        ASSERT_FALSE(pattern->pathElements.empty());
        const QImage image = render(pattern, PatternMode::shapeAndPattern2, true);
        // Corner pixels are counted twice, which does no harm because the sum has to be zero.
        int edge = 0;
        for (int i = 0; i < 32; ++i)
            edge += inked(image, i, 0) + inked(image, i, 31) + inked(image, 0, i) + inked(image, 31, i);
        EXPECT_EQ(edge, 0);
        EXPECT_GT(inkInRow(image, 16), 4);
    }
}

TEST(NamedImages, EveryAssetIsDrawnAndShared) {
    for (std::string_view name :
         {"Tools", "Scale", "Rotate", "NoPattern", "Balls", "BallsPolygon", "BallsPolygon2", "BallsPolygon4", "Share"}) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(hasNamedImage(name));
        // Equal cache keys mean that both calls hand out the same icon data rather than drawing
        // the picture anew.
        EXPECT_EQ(namedImage(name).cacheKey(), namedImage(name).cacheKey());
        const QImage image = renderIcon(namedImage(name), QSize(32, 32));
        int ink = 0;
        // Here even the faintest pixel counts, unlike in the tests above; more than 40 of the 1024
        // must carry some ink.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ink += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(ink, 40);
    }
    // Asking about an unknown name just answers false, whereas namedImage ends the process on one,
    // so a caller unsure of a name has to ask here first.
    EXPECT_FALSE(hasNamedImage("NSShareTemplate"));
}

TEST(NamedImages, ShapeModePictures) {
    const std::pair<ShapeMode, std::string_view> rows[] = {
        {ShapeMode::polygon, "NoPattern"},
        {ShapeMode::balls, "Balls"},
        {ShapeMode::ballsPolygon, "BallsPolygon"},
        {ShapeMode::ballsLinePolygon, "BallsPolygon2"},
        {ShapeMode::smallerBallsLinePolygon, "BallsPolygon4"},
    };
    for (const auto& [mode, name] : rows) EXPECT_EQ(shapeModeImageName(mode), name);
}

TEST(NamedImagesDeathTest, UnknownNameStops) {
    EXPECT_DEATH(namedImage("NoSuchPicture"), "no picture of this name");
}

}  // namespace
}  // namespace tavrik::chrome
