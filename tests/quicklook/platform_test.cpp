/*
 * Exercises the Quick Look platform layer: UUIDs from text and bytes, instance counts per factory,
 * the run loop, and drawing through a context. The totals of live UUIDs and instances outlast a
 * single test, so they are compared with a value read beforehand. The drawing tests paint inside
 * an inner block, let the GraphicsContext go, and only then take the result from the Context and
 * look at single pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "quicklook/platform/ql_platform.h"

namespace tavrik::ql {
namespace {

TEST(QuickLookUUID, TextRoundTripsAndBadTextGivesNull) {
    struct Case {
        const char* text;
        const char* expected;  // null: no UUID
    };
    const Case cases[] = {
        {"5E2D9680-5022-40FA-B806-43349622E5B9", "5E2D9680-5022-40FA-B806-43349622E5B9"},
        {"865af5e0-6d30-4345-951b-d37105754f2d", "865AF5E0-6D30-4345-951B-D37105754F2D"},
        {"", nullptr},
        {"5E2D9680-5022-40FA-B806-43349622E5B", nullptr},     // one digit short
        {"5E2D9680-5022-40FA-B806-43349622E5B9A", nullptr},   // one too many
        {"5E2D9680x5022-40FA-B806-43349622E5B9", nullptr},    // dash misplaced
        {"5E2D9680-5022-40FA-B806-43349622E5BG", nullptr},    // not hexadecimal
        {"-5E2D968-5022-40FA-B806-43349622E5B9", nullptr},
    };
    const long before = liveUUIDCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UUIDRef uuid = uuidCreateFromString(c.text);
        // A refused text gives nothing to release; the count after the loop would show a UUID left
        // behind by a failed parse.
        if (!c.expected) {
            EXPECT_EQ(uuid, nullptr);
            continue;
        }
        ASSERT_NE(uuid, nullptr);
        // The text comes back in capitals whatever the input used: 865af5e0 returns as 865AF5E0.
        EXPECT_EQ(uuidString(uuid), c.expected);
        release(uuid);
    }
    EXPECT_EQ(liveUUIDCount(), before);
}

TEST(QuickLookUUID, EqualityIsByBytesAndConstantsAreUniqued) {
    const UUIDBytes bytes{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    UUIDRef a = uuidCreateFromBytes(bytes);
    // The text spells the bytes in order, two hexadecimal digits each, so byte 10 reads 0A and the
    // last, 16, reads 10.
    UUIDRef b = uuidCreateFromString("01020304-0506-0708-090A-0B0C0D0E0F10");
    UUIDRef other = uuidCreateFromString("01020304-0506-0708-090A-0B0C0D0E0F11");
    EXPECT_TRUE(uuidEqual(a, b));
    EXPECT_FALSE(uuidEqual(a, other));
    EXPECT_FALSE(uuidEqual(a, nullptr));
    EXPECT_EQ(uuidGetConstantUUIDWithBytes(bytes), uuidGetConstantUUIDWithBytes(bytes));
    EXPECT_TRUE(uuidEqual(uuidGetConstantUUIDWithBytes(bytes), a));

    // A retained UUID outlives one release.
    const long live = liveUUIDCount();
    // live was read after the constants were made, so from here only a, b and other can move the
    // count; freeing all three gives live - 3.
    retain(a);
    release(a);
    EXPECT_EQ(liveUUIDCount(), live);
    EXPECT_EQ(uuidString(a), "01020304-0506-0708-090A-0B0C0D0E0F10");
    release(a);
    release(b);
    release(other);
    EXPECT_EQ(liveUUIDCount(), live - 3);
}

TEST(QuickLookRegistry, CountsInstancesPerFactory) {
    UUIDRef f1 = uuidCreateFromString("11111111-2222-3333-4444-555555555555");
    UUIDRef f1again = uuidCreateFromString("11111111-2222-3333-4444-555555555555");
    UUIDRef f2 = uuidCreateFromString("66666666-2222-3333-4444-555555555555");
    const long total = plugInInstanceCount();
    plugInAddInstanceForFactory(f1);
    plugInAddInstanceForFactory(f1again);  // the same factory, made apart
    plugInAddInstanceForFactory(f2);
    // Registrations through two separate references add up to 2, so the count goes by the UUID's
    // value and not by its pointer.
    EXPECT_EQ(plugInInstanceCount(f1), 2);
    EXPECT_EQ(plugInInstanceCount(f2), 1);
    EXPECT_EQ(plugInInstanceCount(), total + 3);
    plugInRemoveInstanceForFactory(f1);
    plugInRemoveInstanceForFactory(f1);
    plugInRemoveInstanceForFactory(f2);
    EXPECT_EQ(plugInInstanceCount(f1), 0);
    EXPECT_EQ(plugInInstanceCount(), total);
    for (UUIDRef u : {f1, f1again, f2}) release(u);
}

TEST(QuickLookRunLoop, RunsOneSourcePerTurnInOrder) {
    RunLoop& loop = RunLoop::current();
    std::vector<int> ran;
    // A loop without sources reports finished, which also shows that no earlier test left one
    // waiting.
    EXPECT_EQ(loop.runInMode(0, true), RunLoopResult::finished);
    loop.addSource([&] { ran.push_back(1); });
    loop.addSource([&] {
        ran.push_back(2);
        loop.addSource([&] { ran.push_back(3); });  // added while running
    });
    // Passing true returns after one handled source, so the second is still waiting here.
    EXPECT_EQ(loop.runInMode(0, true), RunLoopResult::handledSource);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    // Passing false goes on until no source is left: 2 runs and adds 3, then 3 runs within the
    // same call.
    EXPECT_EQ(loop.runInMode(10, false), RunLoopResult::finished);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// What a context drew, in pixels of its size rounded up, on transparency.
QImage drawnIn(Context& context) {
    if (context.isBitmap()) return context.finishBitmap();
    QImage image(int(std::ceil(context.size().width)), int(std::ceil(context.size().height)), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the tests expect alpha 0 where nothing was drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPicture(0, 0, context.finish());
    // The painter has to let go of the image before the image is handed to the caller.
    painter.end();
    return image;
}

TEST(QuickLookContext, GraphicsContextFlipsOnlyWhenAsked) {
    // The context is y up; a flipped graphics context draws y down, as Qt does.
    // A bitmap context holds the same pixels as a vector context replayed.
    for (bool bitmap : {false, true})
        for (bool flipped : {false, true}) {
            Context context({10, 20}, bitmap);
            {
                GraphicsContext graphics(context, flipped);
                graphics.painter().fillRect(QRectF(0, 0, 10, 5), Qt::red);  // the first 5 units of y
            }
            const QImage image = drawnIn(context);
            SCOPED_TRACE(testing::Message() << (bitmap ? "bitmap" : "vector") << (flipped ? ", flipped" : ""));
            ASSERT_EQ(image.size(), QSize(10, 20));
            // The fill spans y 0 to 5 of 20. Flipped, that is rows 0 to 4, so row 2 is red;
            // unflipped, it is rows 15 to 19, so row 17 is red.
            EXPECT_EQ(image.pixelColor(5, flipped ? 2 : 17), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(5, flipped ? 17 : 2).alpha(), 0);
        }
}

TEST(QuickLookContext, BitmapCoversItsWholePixels) {
    struct Case {
        Size size;
        QSize pixels;
    };
    // Part of a pixel rounds up, and the points stretch over the whole pixels;
    // a size of no pixels gets no image and draws nothing, without failing.
    for (const Case& c : {Case{{10, 20}, {10, 20}}, Case{{9.5, 4.2}, {10, 5}}, Case{{0, 8}, {0, 0}},
                          Case{{std::nan(""), 8}, {0, 0}}, Case{{-3, 8}, {0, 0}},
                          Case{{1e12, 8}, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.size.width << " by " << c.size.height);
        Context context(c.size, true);
        {
            GraphicsContext graphics(context, true);
            // The fill is given in points, such as 9.5 by 4.2 on a 10 by 5 image, so the last
            // pixel, 9,4, is fully blue only if drawing is stretched to the whole pixels.
            graphics.painter().fillRect(QRectF(0, 0, c.size.width, c.size.height), Qt::blue);
        }
        const QImage image = context.finishBitmap();
        ASSERT_EQ(image.size(), c.pixels);
        // A null QImage reports size 0 by 0, as the empty cases expect, and has no format or
        // pixels to check.
        if (image.isNull()) continue;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        for (const QPoint p : {QPoint(0, 0), QPoint(c.pixels.width() - 1, c.pixels.height() - 1)})
            EXPECT_EQ(image.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();
    }
}

}  // namespace
}  // namespace tavrik::ql
