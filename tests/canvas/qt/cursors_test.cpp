// The canvas's drawn cursors and the cursor the view shows per drag action.

#include <QImage>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

#include "canvas/held_scheduler.h"
#include "canvas/qt/cursors.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"

namespace tavrik::qt {
namespace {

// Checks cursors by what they draw as well as by their shape. The first test samples single pixels
// of the double arrows, with dark() deciding whether a point lands on the arrow's ink. The second
// uses those arrows as references for the cursors that drag actions map to, and the last sets
// actions on a live view's controller and reads back the view's cursor.
bool dark(const QImage& image, double x, double y) {
    const QColor c = image.pixelColor(int(std::floor(x)), int(std::floor(y)));
    // A pixel counts when it is more than half opaque and dark on the 0 to 255 lightness scale.
    // Pure red has lightness 127, so a strong colour does not pass for ink.
    return c.alpha() > 128 && c.lightness() < 100;
}

TEST(Cursors, DoubleArrowsAreDrawnWithTheirTipsWhereTheyBelong) {
    // Each tip lies 7.5 pixels from the centre (12, 12). On a diagonal that is 7.5 * 0.707 = 5.3
    // along both axes, so the rising arrow's tips fall in pixels (6, 17) and (17, 6).
    const double c = std::sqrt(0.5);
    const struct {
        const char* name;
        const QCursor& cursor;
        QPointF tip1, tip2;  // screen pixels, y down
    } rows[] = {
        {"horizontal", Cursor::horizontal(), {4.5, 12}, {19.5, 12}},
        {"vertical", Cursor::vertical(), {12, 4.5}, {12, 19.5}},
        // Rising: bottom left to top right on screen.
        {"rising", Cursor::risingDiagonal(), {12 - 7.5 * c, 12 + 7.5 * c}, {12 + 7.5 * c, 12 - 7.5 * c}},
        {"falling", Cursor::fallingDiagonal(), {12 - 7.5 * c, 12 - 7.5 * c}, {12 + 7.5 * c, 12 + 7.5 * c}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = row.cursor.pixmap().toImage();
        // The sampled coordinates hold only for this size, so a mismatch ends the test before any
        // pixel is read.
        ASSERT_EQ(image.size(), QSize(24, 24));
        EXPECT_EQ(row.cursor.hotSpot(), QPoint(12, 12));
        EXPECT_TRUE(dark(image, row.tip1.x(), row.tip1.y()));
        EXPECT_TRUE(dark(image, row.tip2.x(), row.tip2.y()));
        EXPECT_TRUE(dark(image, 12, 12)) << "the shaft crosses the centre";
        // Beyond the tips the square's corners stay clear.
        for (QPoint corner : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 23), QPoint(23, 23)})
            EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
    // The rising arrow does not reach the other diagonal's corners.
    const QImage rising = Cursor::risingDiagonal().pixmap().toImage();
    // This point is the falling arrow's upper left tip, pixel (6, 6), so the two diagonals cannot
    // be swapped unnoticed.
    EXPECT_FALSE(dark(rising, 12 - 7.5 * c, 12 - 7.5 * c));
}

TEST(Cursors, EachDragActionHasItsCursor) {
    const QColor red(255, 0, 0);
    const struct {
        DragAction action;
        Qt::CursorShape shape;
    } rows[] = {
        {DragAction::ignore, Qt::ArrowCursor},           {DragAction::copy, Qt::DragCopyCursor},
        {DragAction::remove, Qt::ForbiddenCursor},       {DragAction::cutAndPaste, Qt::ClosedHandCursor},
        {DragAction::rubberband, Qt::CrossCursor},       {DragAction::rightBounds, Qt::BitmapCursor},
        {DragAction::topRightBounds, Qt::BitmapCursor},  {DragAction::topBounds, Qt::BitmapCursor},
        {DragAction::topLeftBounds, Qt::BitmapCursor},   {DragAction::leftBounds, Qt::BitmapCursor},
        {DragAction::bottomLeftBounds, Qt::BitmapCursor}, {DragAction::bottomBounds, Qt::BitmapCursor},
        {DragAction::bottomRightBounds, Qt::BitmapCursor}, {DragAction::move, Qt::OpenHandCursor},
        {DragAction::color, Qt::BitmapCursor},
    };
    // BitmapCursor says only that the cursor is a drawn one; the image comparisons below tell
    // which drawing it is.
    for (const auto& row : rows) EXPECT_EQ(Cursor::forAction(row.action, red).shape(), row.shape) << int(row.action);
    const auto same = [](const QCursor& a, const QCursor& b) { return a.pixmap().toImage() == b.pixmap().toImage(); };
    EXPECT_TRUE(same(Cursor::forAction(DragAction::leftBounds, red), Cursor::horizontal()));
    EXPECT_TRUE(same(Cursor::forAction(DragAction::bottomBounds, red), Cursor::vertical()));
    // The bottom left and top right corners share the rising diagonal, as y grows downwards on
    // screen.
    EXPECT_TRUE(same(Cursor::forAction(DragAction::bottomLeftBounds, red), Cursor::risingDiagonal()));
    EXPECT_TRUE(same(Cursor::forAction(DragAction::bottomRightBounds, red), Cursor::fallingDiagonal()));
    // The painting cursor is filled with the colour it is given.
    const QImage paint = Cursor::forAction(DragAction::color, red).pixmap().toImage();
    EXPECT_EQ(paint.pixelColor(12, 12), red);
    // A second colour shows that the fill follows the argument.
    EXPECT_EQ(Cursor::forAction(DragAction::color, Qt::blue).pixmap().toImage().pixelColor(12, 12), QColor(Qt::blue));
}

TEST(Cursors, TheViewFollowsTheDragAction) {
    View view;
    view.resize(400, 300);
    view.makeController(std::make_unique<HeldScheduler>());
    auto& c = *view.controller();
    // No event loop runs between setting an action and checking it, so the view must have its new
    // cursor when the call returns.
    c.setDragAction(DragAction::copy);
    EXPECT_EQ(view.cursor().shape(), Qt::DragCopyCursor);
    c.setDragAction(DragAction::rubberband);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    c.setDragAction(DragAction::topBounds);
    // The shape would be BitmapCursor for any edge or corner, hence the comparison of images.
    EXPECT_EQ(view.cursor().pixmap().toImage(), Cursor::vertical().pixmap().toImage());
}

}  // namespace
}  // namespace tavrik::qt
