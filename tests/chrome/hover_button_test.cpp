/*
 * Drives a hover button with synthetic enter and leave events and checks what it then shows. The
 * fixture installs a palette with a known highlight color, so the hover color can be compared
 * exactly, and waits until the button's window is active. Hovering works only once awakeFromNib
 * has run, and images stored in the button take effect at the next enter or leave.
 */
#include "chrome/hover_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "chrome/drawn_icon.h"

namespace tavrik::chrome {
namespace {

QIcon solid(QColor color) {
    return makeDrawnIcon({8, 8}, [color](DrawingContext& c, const Rect& r, const QPalette&) {
        PathBuilder b;
        b.moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()}).lineTo({r.minX(), r.maxY()});
        c.fillPath(b.close().build(), {float(color.redF()), float(color.greenF()), float(color.blueF()), 1});
    });
}

class HoverButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can fail, because TearDown runs even when the ASSERT below stops
        // SetUp.
        saved = QApplication::palette();
        QPalette p = saved;
        p.setColor(QPalette::Highlight, QColor(10, 90, 200));
        QApplication::setPalette(p);
        button.resize(60, 30);
        button.show();
        button.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&button));
    }
    void TearDown() override { QApplication::setPalette(saved); }

    void enter() {
        // sendEvent delivers the event before it returns, so a test can check the button right
        // after the call.
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&button, &e);
    }
    void leave() {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&button, &e);
    }

    QPalette saved;
    Button button;
    // Copies of a QIcon share its cacheKey, so comparing keys tells which of these two icons the
    // button holds.
    const QIcon normal = solid(Qt::red);
    const QIcon highlighted = solid(Qt::white);
};

TEST_F(HoverButtonTest, EnterAndLeaveSwapLookAndImage) {
    button.normalImage = normal;
    button.highlightImage = highlighted;
    button.setIcon(normal);
    button.awakeFromNib();
    enter();
    EXPECT_EQ(button.backgroundStyle(), Button::BackgroundStyle::emphasized);
    EXPECT_EQ(button.hoverColor(), QColor(10, 90, 200));
    EXPECT_EQ(button.icon().cacheKey(), highlighted.cacheKey());
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 15), QColor(10, 90, 200));  // the lit background
    leave();
    EXPECT_EQ(button.backgroundStyle(), Button::BackgroundStyle::normal);
    EXPECT_EQ(button.hoverColor().alpha(), 0);
    EXPECT_EQ(button.icon().cacheKey(), normal.cacheKey());
}

TEST_F(HoverButtonTest, MissingImageKeepsTheCurrentOne) {
    button.normalImage = normal;
    button.setIcon(normal);
    button.awakeFromNib();
    enter();
    EXPECT_EQ(button.hoverColor(), QColor(10, 90, 200));
    EXPECT_EQ(button.icon().cacheKey(), normal.cacheKey());
}

TEST_F(HoverButtonTest, StoredImagesShowOnlyAtTheNextHoverStep) {
    button.awakeFromNib();
    button.normalImage = normal;
    EXPECT_TRUE(button.icon().isNull());
    // A leave with no enter before it is enough to put the normal image in.
    leave();
    EXPECT_EQ(button.icon().cacheKey(), normal.cacheKey());
}

TEST_F(HoverButtonTest, NoHoverBeforeItWakesAndAfterAResizeStill) {
    button.highlightImage = highlighted;
    enter();
    EXPECT_EQ(button.backgroundStyle(), Button::BackgroundStyle::normal);
    EXPECT_TRUE(button.icon().isNull());
    // Woken, then made larger: the pointer over the new part still counts.
    button.awakeFromNib();
    button.resize(200, 60);
    // The button was 60 by 30, so (180, 50) lies outside its old bounds and inside the new 200 by
    // 60.
    QEnterEvent e(QPointF(180, 50), QPointF(180, 50), button.mapToGlobal(QPointF(180, 50)));
    QApplication::sendEvent(&button, &e);
    EXPECT_EQ(button.backgroundStyle(), Button::BackgroundStyle::emphasized);
}

}  // namespace
}  // namespace tavrik::chrome
