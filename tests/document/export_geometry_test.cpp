/*
 * Checks the functions that name an exported file, choose its format and fit a page into a bitmap.
 * The tests call free functions with plain values and share no state, so their order does not
 * matter. Most run through a table of rows and stream the row's input into the failure message,
 * since the line number alone would not tell which row failed. Functions that can refuse give a
 * result that tests false, and it is asserted before it is read.
 */
#include "document/export_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// NaN compares false with every number, so a check like "width <= 0" lets it through. That is why
// the tables below list it apart from zero and the negative values.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(SiblingPath, ReplacesOnlyTheLastExtensionInTheSameFolder) {
    struct Row {
        const char* document;
        const char* extension;
        const char* sibling;
    };
    const Row rows[] = {
        {"/home/u/Star.tavrik", "svg", "/home/u/Star.svg"},
        {"/home/u/Star.tavrik", "png", "/home/u/Star.png"},
        {"/home/u/Star.tavrik", "jpg", "/home/u/Star.jpg"},
        {"/home/u/a.b.tavrik", "png", "/home/u/a.b.png"},
        {"/home/u/Star", "svg", "/home/u/Star.svg"},
        {"/home/u.v/Star.tavrik", "png", "/home/u.v/Star.png"},
        {"/home/u/.tavrik", "svg", "/home/u/.tavrik.svg"},  // a hidden file's name is no extension
        {"Star.tavrik", "svg", "Star.svg"},
    };
    for (const Row& r : rows) {
        const auto got = siblingPath(r.document, r.extension);
        // An assertion, because the next line dereferences the result and an empty one has nothing
        // to read.
        ASSERT_TRUE(got) << r.document;
        EXPECT_EQ(*got, r.sibling) << r.document;
    }
}

TEST(SiblingPath, NoneForAnUntitledDocumentOrOneThatWouldBeOverwritten) {
    EXPECT_FALSE(siblingPath("", "svg"));
    EXPECT_FALSE(siblingPath("/home/u/x.svg", "svg")) << "a document named x.svg exported as SVG";
    EXPECT_FALSE(siblingPath("/home/u/x.png", "png"));
    EXPECT_FALSE(siblingPath("/home/u/", "svg")) << "a folder";
    // The same document as in the second check above. The refusal comes from the result being the
    // document's own path, so another extension still gives a name.
    EXPECT_EQ(siblingPath("/home/u/x.svg", "png"), "/home/u/x.png");
}

TEST(ExportFormat, UserDefaultChoosesExtensionAndEncoding) {
    struct Row {
        int64_t userDefault;
        bool alpha;
        const char* extension;
        BitmapType type;
    };
    // Only 1 selects the JPEG family; 2 and -1 fall back to PNG like 0. Plain JPEG stores no alpha
    // channel, so with alpha the type becomes JPEG 2000 while the extension stays jpg.
    const Row rows[] = {
        {0, true, "png", BitmapType::png},      {0, false, "png", BitmapType::png},
        {2, true, "png", BitmapType::png},      {-1, false, "png", BitmapType::png},
        {1, true, "jpg", BitmapType::jpeg2000}, {1, false, "jpg", BitmapType::jpeg},
    };
    for (const Row& r : rows) {
        const ExportFileFormat f = exportFileFormat(r.userDefault);
        EXPECT_EQ(exportExtension(f), r.extension) << r.userDefault;
        EXPECT_EQ(bitmapType(f, r.alpha), r.type) << r.userDefault << " alpha " << r.alpha;
    }
}

TEST(ExportFrame, CentresTheWindowOnTheScaledPage) {
    const Rect page{{10, 20}, {200, 100}};
    const auto exact = exportFrame(page, 4, 800, 400);
    ASSERT_TRUE(exact);
    // The page's origin is scaled with its size: 10 * 4 = 40, 20 * 4 = 80 and 200 * 4 = 800.
    EXPECT_EQ(exact->frame, (Rect{{40, 80}, {800, 400}}));
    EXPECT_EQ(exact->scale, 4);
    EXPECT_EQ(exact->pixelWidth, 800);
    EXPECT_EQ(exact->pixelHeight, 400);

    // A wider export widens the window by the same amount on both sides.
    const auto wide = exportFrame(page, 4, 1000, 400);
    ASSERT_TRUE(wide);
    // The page's middle lies at (10 + 100) * 4 = 440, and half of 1000 to its left gives -60.
    EXPECT_EQ(wide->frame, (Rect{{-60, 80}, {1000, 400}}));
}

TEST(ExportFrame, NoBitmapForEmptyOrNonFiniteInput) {
    const Rect page{{0, 0}, {200, 100}};
    struct Row {
        Rect page;
        double scale, width, height;
    };
    // Each row but the last spoils one number and keeps the rest valid, so no other check can
    // cause the refusal in its place.
    const Row rows[] = {
        {{{0, 0}, {0, 100}}, 4, 800, 400},   {{{0, 0}, {200, 0}}, 4, 800, 400},   {{{0, 0}, {-200, 100}}, 4, 800, 400},
        {{{0, 0}, {nan, 100}}, 4, 800, 400}, {{{0, 0}, {200, inf}}, 4, 800, 400}, {{{nan, 0}, {200, 100}}, 4, 800, 400},
        {page, 0, 800, 400},                 {page, -1, 800, 400},                {page, nan, 800, 400},
        {page, inf, 800, 400},               {page, 4, 0, 400},                   {page, 4, 800, -3},
        {page, 4, inf, 400},                 {page, 4, 800, nan},                 {Rect::null(), 4, 800, 400},
    };
    for (const Row& r : rows)
        EXPECT_FALSE(exportFrame(r.page, r.scale, r.width, r.height))
            << r.page.size.width << "x" << r.page.size.height << " s " << r.scale << " " << r.width << "x" << r.height;
}

TEST(ExportFrame, ShrinksTooLargeBitmapsWithTheirScale) {
    const Rect page{{0, 0}, {200, 100}};
    // The smallest scale already asks for 200,000 by 100,000 pixels. At 1e150 the pixel count,
    // 2e304, still fits a double.
    for (const double s : {1e3, 1e6, 1e150}) {
        const auto f = exportFrame(page, s, 200 * s, 100 * s);
        ASSERT_TRUE(f) << s;
        // The conversion comes before the product, which would otherwise be computed in the
        // integer type.
        EXPECT_LE(double(f->pixelWidth) * f->pixelHeight, kMaxBitmapPixels) << s;
        // The lower bound catches a bitmap shrunk further than the limit requires.
        EXPECT_GT(double(f->pixelWidth) * f->pixelHeight, kMaxBitmapPixels * 0.99) << s;
        // Still the whole page, at a lower resolution.
        EXPECT_NEAR(f->frame.size.width / f->scale, 200, 1e-6) << s;
        EXPECT_NEAR(f->frame.size.height / f->scale, 100, 1e-6) << s;
        EXPECT_NEAR(f->frame.origin.x, 0, 1e-6) << s;
        EXPECT_NEAR(f->frame.origin.y, 0, 1e-6) << s;
    }
}

TEST(ExportSize, FollowsTheScaleRoundedUpAndClamped) {
    EXPECT_EQ(exportSizeForScale({200, 100}, 4), (PixelSize{800, 400}));
    // A partly covered pixel column counts as a whole one: 200.1 becomes 201.
    EXPECT_EQ(exportSizeForScale({200.1, 100}, 1), (PixelSize{201, 100}));
    // Both sides are far below one pixel here, and rounding up keeps them from reaching zero.
    EXPECT_EQ(exportSizeForScale({200, 100}, 1e-9), (PixelSize{1, 1}));
    // At 1e200 the sides are finite but their product overflows, and at 1e308 the width of 200 *
    // 1e308 is infinite itself. The clamp has to work without either number.
    for (const double s : {1e5, 1e200, 1e308}) {
        const auto big = exportSizeForScale({200, 100}, s);
        ASSERT_TRUE(big) << s;
        EXPECT_LE(double(big->width) * double(big->height), kMaxBitmapPixels) << s;
        EXPECT_GT(double(big->width) * double(big->height), kMaxBitmapPixels * 0.99) << s;
        EXPECT_NEAR(double(big->width) / double(big->height), 2, 1e-3) << s;
    }
    EXPECT_FALSE(exportSizeForScale({0, 100}, 4));
    EXPECT_FALSE(exportSizeForScale({200, -1}, 4));
    EXPECT_FALSE(exportSizeForScale({nan, 100}, 4));
    EXPECT_FALSE(exportSizeForScale({200, 100}, inf));
    EXPECT_FALSE(exportSizeForScale({200, 100}, 0));

    EXPECT_EQ(exportScaleFor(400, 200), 2);
    EXPECT_FALSE(exportScaleFor(400, 0)) << "no division by an empty page";
    EXPECT_FALSE(exportScaleFor(400, -5));
    EXPECT_FALSE(exportScaleFor(nan, 200));
    EXPECT_FALSE(exportScaleFor(400, inf));
    // Both arguments are finite and positive, so only a check of the quotient itself can refuse
    // this.
    EXPECT_FALSE(exportScaleFor(1e308, 1e-308)) << "a quotient too large for a double";
}

TEST(ShareFrame, SquareAroundTheTilingAndItsMargin) {
    const ShareFrame empty = shareFrame({{0, 0}, {0, 0}});
    // With no extent only the margins are left: 1024 / (0 + 40) = 25.6. The frame then reaches 512
    // to each side of the origin.
    EXPECT_DOUBLE_EQ(empty.scale, 25.6);
    EXPECT_EQ(empty.frame, (Rect{{-512, -512}, {1024, 1024}}));

    struct Row {
        Rect extent;
        bool fillsWidth;
    };
    const Row rows[] = {
        {{{10, 20}, {400, 100}}, true},   // four times as wide as high
        {{{-30, 5}, {100, 400}}, false},  // four times as high as wide
    };
    for (const Row& r : rows) {
        const ShareFrame f = shareFrame(r.extent);
        const double along = r.fillsWidth ? r.extent.size.width : r.extent.size.height;
        // The longer side gets 20 units of margin at both ends, so both rows give 1024 / 440,
        // about 2.33.
        EXPECT_DOUBLE_EQ(f.scale, 1024 / (along + 40));
        EXPECT_EQ(f.frame.size, (Size{1024, 1024}));
        // Centred on the scaled tiling both ways.
        EXPECT_NEAR(f.frame.midX(), f.scale * r.extent.midX(), 1e-9);
        EXPECT_NEAR(f.frame.midY(), f.scale * r.extent.midY(), 1e-9);
        // The long side with its margins spans the picture.
        if (r.fillsWidth) EXPECT_NEAR(f.scale * (r.extent.minX() - 20), f.frame.minX(), 1e-9);
        else EXPECT_NEAR(f.scale * (r.extent.minY() - 20), f.frame.minY(), 1e-9);
    }
}

}  // namespace
}  // namespace tavrik
