/*
 * Checks the popover in two layers. The plain geometry runs without a window: placePopover turns
 * an anchor, a size, a preferred edge and a screen into a frame and the edge it ended on, and
 * arrowOf takes that result to find the arrow's side and tip. The live widget is then driven by
 * simulated mouse, key and application events through a fixture, whose content controller writes
 * its hooks to a shared log. Those tests rely on an exposed window, since anchors are compared in
 * global coordinates.
 */
#include "chrome/popover.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavrik::chrome {
namespace {

using E = RectEdge;

// Across the anchor the popover is centred, along the edge it touches it. For x 100, width 32 and
// a popover 200 wide, x is 100 + 16 - 100 = 16; the top is 40 + 48 = 88. A side without room gives
// way to the opposite one: above that item the top would be 40 - 100 = -60, so it lands at 88 and
// reports maxY.
TEST(PopoverPlacement, BesideAnItem) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(200, 100);
    struct Row {
        const char* what;
        QRect anchor;
        E preferred;
        // Holds the edge the popover ended on, which differs from the preferred one after a flip.
        Placement want;
    };
    const Row rows[] = {
        {"MaxY hangs below the item, centred", {100, 40, 32, 48}, E::maxY, {{16, 88, 200, 100}, E::maxY}},
        {"MinY above, flipped below for want of room", {100, 40, 32, 48}, E::minY, {{16, 88, 200, 100}, E::maxY}},
        {"MinY above where there is room", {100, 500, 32, 48}, E::minY, {{16, 400, 200, 100}, E::minY}},
        {"MaxY at the bottom flips above", {500, 950, 32, 32}, E::maxY, {{416, 850, 200, 100}, E::minY}},
        {"MaxX to the right", {700, 400, 32, 32}, E::maxX, {{732, 366, 200, 100}, E::maxX}},
        {"MaxX at the right edge flips left", {1550, 400, 32, 32}, E::maxX, {{1350, 366, 200, 100}, E::minX}},
        {"MinX to the left", {700, 400, 32, 32}, E::minX, {{500, 366, 200, 100}, E::minX}},
        {"MinX at the left edge flips right", {100, 400, 32, 32}, E::minX, {{132, 366, 200, 100}, E::maxX}},
        {"kept on the screen sideways", {0, 40, 32, 48}, E::maxY, {{0, 88, 200, 100}, E::maxY}},
        {"kept on the screen at the right", {1580, 40, 20, 48}, E::maxY, {{1400, 88, 200, 100}, E::maxY}},
    };
    for (const Row& r : rows) EXPECT_EQ(placePopover(r.anchor, AnchorKind::item, size, r.preferred, screen), r.want) << r.what;
}

// With neither side large enough, the rooms are compared. In the first case there are 60 above and
// 150 - 90 = 60 below, so maxY stays and the top moves from 90 to 150 - 100 = 50. In the second,
// 100 above beats 20 below, so it flips to 100 - 120 = -20 and is moved to 0.
TEST(PopoverPlacement, NoRoomOnEitherSide) {
    // Equal room: the preferred side stays, moved onto the screen.
    EXPECT_EQ(placePopover({100, 60, 32, 30}, AnchorKind::item, {200, 100}, E::maxY, {0, 0, 300, 150}),
              (Placement{{16, 50, 200, 100}, E::maxY}));
    // More room on the other side: flipped, then moved onto the screen.
    EXPECT_EQ(placePopover({100, 100, 32, 30}, AnchorKind::item, {200, 120}, E::maxY, {0, 0, 300, 150}),
              (Placement{{16, 0, 200, 120}, E::minY}));
    // A popover larger than the screen keeps its top left on it.
    EXPECT_EQ(placePopover({100, 60, 32, 30}, AnchorKind::item, {400, 300}, E::maxY, {0, 0, 300, 150}).frame.topLeft(),
              QPoint(0, 0));
}

// For a content view the edge names the inner side the popover lies against, so there is no flip
// here. With maxX, x is 200 + 800 - 200 = 800 and y is 100 + 300 - 50 = 350. The edge must come
// back unchanged, as the arrow's side is derived from it.
TEST(PopoverPlacement, InsideTheWindowContent) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect window(200, 100, 800, 600);
    const QSize size(200, 100);
    const std::pair<E, QRect> rows[] = {
        {E::maxY, {500, 100, 200, 100}},  // at the top edge, inside
        {E::maxX, {800, 350, 200, 100}},  // at the right edge, inside
        {E::minX, {200, 350, 200, 100}},
        {E::minY, {500, 600, 200, 100}},
    };
    for (const auto& [edge, frame] : rows) {
        const Placement p = placePopover(window, AnchorKind::contentView, size, edge, screen);
        EXPECT_EQ(p.frame, frame) << int(edge);
        EXPECT_EQ(p.edge, edge);
    }
    // A window partly off the screen still shows the popover whole.
    EXPECT_EQ(placePopover({-150, 100, 400, 300}, AnchorKind::contentView, size, E::minX, screen).frame,
              QRect(0, 200, 200, 100));
}

// Above and below, both anchor kinds put the arrow on the same side for the same edge; left and
// right are mirrored. An item with maxX has the popover to its right and the arrow on the left,
// while a content view with maxX has the arrow on the right, against the window's edge.
TEST(PopoverArrow, PointsAtTheAnchorFromTheEdgeItEndedOn) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(200, 100);
    using S = Arrow::Side;
    struct Row {
        const char* what;
        QRect anchor;
        AnchorKind kind;
        E preferred;
        // The tip is in screen coordinates and lies on the frame's edge. Its position along that
        // edge is the anchor's start plus half its size, 100 + 16 = 116, where QRect::center()
        // would give 115. It is held within the frame: for the item at 1580 the middle is 1590,
        // but the frame ends at 1600, so the tip stops at 1600 - 6 - 9 = 1585.
        Arrow want;
    };
    const QRect window(200, 100, 800, 600);
    const Row rows[] = {
        {"hanging below an item: on top, at its middle", {100, 40, 32, 48}, AnchorKind::item, E::maxY, {S::top, {116, 88}}},
        {"flipped below for want of room above", {100, 40, 32, 48}, AnchorKind::item, E::minY, {S::top, {116, 88}}},
        {"above an item: at the bottom", {100, 500, 32, 48}, AnchorKind::item, E::minY, {S::bottom, {116, 500}}},
        {"flipped above at the screen's foot", {500, 950, 32, 32}, AnchorKind::item, E::maxY, {S::bottom, {516, 950}}},
        {"right of an item: on the left", {700, 400, 32, 32}, AnchorKind::item, E::maxX, {S::left, {732, 416}}},
        {"flipped left at the screen's edge", {1550, 400, 32, 32}, AnchorKind::item, E::maxX, {S::right, {1550, 416}}},
        {"left of an item: on the right", {700, 400, 32, 32}, AnchorKind::item, E::minX, {S::right, {700, 416}}},
        {"pushed on the screen, still at the item", {0, 40, 32, 48}, AnchorKind::item, E::maxY, {S::top, {16, 88}}},
        // The corner keeps the arrow in: 6 of radius and 9 of half base from the end.
        {"item beyond the frame's end", {1580, 40, 20, 48}, AnchorKind::item, E::maxY, {S::top, {1585, 88}}},
        {"inside the window, at the top", window, AnchorKind::contentView, E::maxY, {S::top, {600, 100}}},
        {"inside the window, at the right", window, AnchorKind::contentView, E::maxX, {S::right, {1000, 400}}},
        {"inside the window, at the left", window, AnchorKind::contentView, E::minX, {S::left, {200, 400}}},
        {"inside the window, at the foot", window, AnchorKind::contentView, E::minY, {S::bottom, {600, 700}}},
    };
    for (const Row& r : rows) {
        // The arrow is worked out from the finished placement, so a flip or a push onto the screen
        // is already in it. Passing the preferred edge instead would break the flipped rows.
        const Placement p = placePopover(r.anchor, r.kind, size, r.preferred, screen);
        EXPECT_EQ(arrowOf(p, r.anchor, r.kind), r.want) << r.what;
    }
}

// Content that notes each appearance hook in order, so that a test can compare the whole sequence
// and catch a hook that is missing, doubled or out of place.
class Recording : public ContentController {
public:
    // Not owned; the log must outlive the controller.
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    void viewWillAppear() override { log->push_back("willAppear"); }
    void viewDidAppear() override { log->push_back("didAppear"); }
    void viewWillDisappear() override { log->push_back("willDisappear"); }
    void viewDidDisappear() override { log->push_back("didDisappear"); }

protected:
    // Builds a view with a minimum size and one named button. The names let a test find the button
    // again and tell a press on a control from one on the bubble's background.
    QWidget* loadView() override {
        auto* v = new QWidget;
        v->setObjectName("content");
        v->setMinimumSize(120, 60);
        auto* layout = new QVBoxLayout(v);
        auto* inner = new QPushButton("inside");
        inner->setObjectName("inside");
        layout->addWidget(inner);
        return v;
    }
};

// A window with two toolbar-like holders, each with a button.
class PopoverBehaviour : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        auto* layout = new QVBoxLayout(window.get());
        // Each button gets a holder of its own, because the popover is anchored to the opener's
        // holder. A press on the opener therefore falls within the anchor, and a press on the
        // other button falls outside it.
        for (QPushButton** b : {&opener, &other}) {
            auto* holder = new QWidget;
            auto* hl = new QVBoxLayout(holder);
            *b = new QPushButton("button", holder);
            hl->addWidget(*b);
            layout->addWidget(holder);
        }
        window->show();
        // The tests compare global positions, so the window has to be on the screen first. A
        // failure here ends SetUp, and the test body, which would use a null popover, is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        popover = new Popover(window.get());
        popover->setContentController(&content);
        popover->setBehavior(Popover::Behavior::transient);
    }
    // The colour panel is set through a static function and would carry over to the next test,
    // also when a test returns early from a failed ASSERT.
    void TearDown() override { Popover::setSharedColorPanel(nullptr); }

    // The null rectangle makes the whole holder the anchor, and maxY asks for the place below it.
    void show() { popover->showRelativeTo(QRect(), opener->parentWidget(), RectEdge::maxY); }
    QWidget* inside() { return content.view()->findChild<QWidget*>("inside"); }

    // Order matters: content is given the log's address, and the popover is given the content's.
    // Members are destroyed in reverse, so the window goes with its children while content and log
    // still exist.
    std::vector<std::string> log;
    Recording content{&log};
    std::unique_ptr<QWidget> window;
    QPushButton* opener = nullptr;
    QPushButton* other = nullptr;
    Popover* popover = nullptr;
};

TEST_F(PopoverBehaviour, HooksAroundShowingAndClosing) {
    QSignalSpy shown(popover, &Popover::didShow);
    QSignalSpy closed(popover, &Popover::didClose);
    show();
    EXPECT_TRUE(popover->isShown());
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(content.view()->parentWidget(), popover);
    // Below the holder of the button, the holder being the anchor.
    const QRect holder(opener->parentWidget()->mapToGlobal(QPoint()), opener->parentWidget()->size());
    EXPECT_EQ(popover->placement().edge, RectEdge::maxY);
    // QRect::bottom() is the last row inside, y + height - 1, so the row below it is the first
    // free one. A holder at 40 with height 48 has bottom 87 and the popover starts at 88.
    EXPECT_EQ(popover->geometry().top(), holder.bottom() + 1);
    show();  // shown again: moved at most, no hooks
    popover->performClose();
    popover->performClose();  // closed already: nothing
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(PopoverBehaviour, TransientClosesOnAPressOutside) {
    // Counts the pressed signal, which comes with the mouse press, so the count can be checked
    // before the release.
    QSignalSpy clicked(other, &QPushButton::pressed);
    show();
    QTest::mouseClick(inside(), Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());
    QTest::mousePress(other, Qt::LeftButton);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(clicked.count(), 1);  // the press still reaches what was pressed
    QTest::mouseRelease(other, Qt::LeftButton);
}

TEST_F(PopoverBehaviour, PressOnTheOpenerClosesWithoutReopening) {
    QSignalSpy pressed(opener, &QPushButton::pressed);
    show();
    QTest::mousePress(opener, Qt::LeftButton);
    EXPECT_FALSE(popover->isShown());
    // The press that closes the popover is swallowed. If it reached the opener, a button that
    // shows the popover when pressed would open it again at once.
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseRelease(opener, Qt::LeftButton);
}

TEST_F(PopoverBehaviour, ColourPanelAndOwnMenusKeepItOpen) {
    QWidget panel;
    panel.setObjectName("colour panel");
    // The panel is a top-level window of its own, so a press on its swatch lies outside the
    // popover. Registering the panel is what exempts it.
    auto* swatch = new QPushButton("swatch", &panel);
    panel.show();
    Popover::setSharedColorPanel(&panel);
    show();
    QTest::mousePress(swatch, Qt::LeftButton);
    QTest::mouseRelease(swatch, Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());

    // The menu is a separate window too, but its parent is the content view, and that ties it to
    // the popover.
    QMenu* menu = new QMenu(content.view());
    menu->addAction("Item");
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(popover->isShown());
    menu->hide();

    // Once the panel is gone, a press anywhere else still closes.
    Popover::setSharedColorPanel(nullptr);
    // The same swatch as before now closes the popover, which shows that the exemption hangs on
    // the registered panel and not on the widget pressed.
    QTest::mousePress(swatch, Qt::LeftButton);
    EXPECT_FALSE(popover->isShown());
    QTest::mouseRelease(swatch, Qt::LeftButton);
}

TEST_F(PopoverBehaviour, ApplicationDefinedStaysAndEscapeCloses) {
    popover->setBehavior(Popover::Behavior::applicationDefined);
    show();
    QTest::mousePress(other, Qt::LeftButton);
    QTest::mouseRelease(other, Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());
    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_FALSE(popover->isShown());
}

// Switching to another program closes a transient popover, as a press
// outside it would; one the program closes itself stays.
TEST_F(PopoverBehaviour, TransientClosesWhenTheProgramIsLeft) {
    for (const auto behavior : {Popover::Behavior::transient, Popover::Behavior::applicationDefined}) {
        popover->setBehavior(behavior);
        show();
        ASSERT_TRUE(popover->isShown());
        // The signal is emitted by hand to stand for leaving the program; the application's real
        // state does not change. The active signal afterwards completes the pair before the next
        // round.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(popover->isShown(), behavior == Popover::Behavior::applicationDefined);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // Needed for the application-defined round, which is still open here; for the transient
        // one it does nothing. Each round must start closed so that show() really shows.
        popover->performClose();
    }
    // Torn off, a transient popover is a window of its own and stays.
    popover->setBehavior(Popover::Behavior::transient);
    popover->setDetachable(true);
    show();
    popover->detach();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(popover->isShown());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    popover->performClose();
}

TEST_F(PopoverBehaviour, TheShownBubbleHasItsArrowAtTheAnchor) {
    show();
    const QRect holder(opener->parentWidget()->mapToGlobal(QPoint()), opener->parentWidget()->size());
    const Arrow& arrow = popover->arrow();
    EXPECT_EQ(arrow.side, Arrow::Side::top);
    EXPECT_EQ(arrow.tip, QPoint(holder.x() + holder.width() / 2, holder.bottom() + 1));
    // The arrow's room is the frame's, above the content.
    EXPECT_GE(content.view()->geometry().top(), kArrowLength);
    // The window is the bubble: the arrow's tip is in it, the corners beside it are not.
    const QPoint tip = arrow.tip - popover->geometry().topLeft();
    // The mask is in the popover's own coordinates, hence the tip is translated first. The probe
    // sits two rows below the tip, inside the arrow; the point (0, 0) lies in the arrow's strip,
    // beside the arrow and above the body.
    EXPECT_TRUE(popover->mask().contains(tip + QPoint(0, 2)));
    EXPECT_FALSE(popover->mask().contains(QPoint(0, 0)));
    popover->performClose();
}

TEST_F(PopoverBehaviour, DraggedByItsBackgroundItBecomesAWindowThatStaysOpen) {
    popover->setDetachable(true);
    popover->setWindowTitle("Pattern");
    QSignalSpy detached(popover, &Popover::didDetach);
    QSignalSpy closed(popover, &Popover::didClose);
    show();
    const QRect before = popover->geometry();
    // A press on the bubble's background, a drag past the threshold, a release.
    const QPoint grip(popover->width() / 2, kArrowLength + 3);
    QTest::mousePress(popover, Qt::LeftButton, {}, grip);
    QTest::mouseMove(popover, grip + QPoint(60, 40));
    EXPECT_FALSE(popover->isDetached()) << "only once let go";
    EXPECT_EQ(popover->geometry().topLeft(), before.topLeft() + QPoint(60, 40)) << "it follows the pointer";
    // The popover has moved by (60, 40) with the pointer, so the pointer is at the grip again in
    // local coordinates. Releasing at the moved point would mean a further drag.
    QTest::mouseRelease(popover, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(popover->isDetached());
    EXPECT_EQ(detached.count(), 1);
    EXPECT_TRUE(popover->isShown());
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(popover->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(popover->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(popover->mask().isEmpty()) << "a plain window, no arrow";
    // The arrow's strip is dropped from the window, so the top moves down by its length on top of
    // the 40 dragged, and the content does not jump.
    EXPECT_EQ(popover->geometry().top(), before.top() + 40 + kArrowLength) << "where the body was";
    EXPECT_EQ(content.view()->parentWidget(), popover);

    // Presses elsewhere and a new show leave it open where it is.
    const QPoint at = popover->pos();
    QTest::mousePress(other, Qt::LeftButton);
    QTest::mouseRelease(other, Qt::LeftButton);
    show();
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->pos(), at);
    EXPECT_EQ(closed.count(), 0);

    // Closed by its window's close button, it is a popover again at its next showing.
    popover->close();
    // Closing through the window system has to end in the same state as performClose: hidden,
    // hooks run and didClose sent once.
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(log.back(), "didDisappear");
    show();
    EXPECT_FALSE(popover->isDetached());
    EXPECT_TRUE(popover->windowFlags() & Qt::FramelessWindowHint);
    // The place is worked out from the anchor anew; where the torn-off window was left is not
    // remembered.
    EXPECT_EQ(popover->geometry(), before);
    popover->performClose();
}

TEST_F(PopoverBehaviour, ANotDetachablePopoverOrAClickStaysPut) {
    QSignalSpy detached(popover, &Popover::didDetach);
    show();
    const QPoint grip(popover->width() / 2, kArrowLength + 3);
    // Not detachable: a drag does nothing.
    QTest::mousePress(popover, Qt::LeftButton, {}, grip);
    QTest::mouseMove(popover, grip + QPoint(60, 40));
    // The popover has not followed the pointer, so the release keeps the offset of the drag.
    QTest::mouseRelease(popover, Qt::LeftButton, {}, grip + QPoint(60, 40));
    EXPECT_FALSE(popover->isDetached());
    // Detachable, a press and release without a drag is no tear-off.
    popover->setDetachable(true);
    QTest::mouseClick(popover, Qt::LeftButton, {}, grip);
    EXPECT_FALSE(popover->isDetached());
    // A drag that starts on a control is the control's.
    QTest::mousePress(inside(), Qt::LeftButton);
    QTest::mouseMove(inside(), QPoint(50, 50));
    QTest::mouseRelease(inside(), Qt::LeftButton);
    EXPECT_FALSE(popover->isDetached());
    EXPECT_EQ(detached.count(), 0);
    popover->performClose();
}

TEST_F(PopoverBehaviour, WindowAnchorGoesInside) {
    // Anchored to the window itself, not to a widget in it, the popover is treated as lying in the
    // content view: maxX puts it against the inner right edge instead of beyond it.
    popover->showRelativeTo(QRect(), window.get(), RectEdge::maxX);
    const QRect frame(window->mapToGlobal(QPoint()), window->size());
    EXPECT_EQ(popover->geometry().right(), frame.right());
    EXPECT_TRUE(frame.contains(popover->geometry()));
    popover->performClose();
}

}  // namespace
}  // namespace tavrik::chrome
