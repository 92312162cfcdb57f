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

TEST(PopoverPlacement, BesideAnItem) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(200, 100);
    struct Row {
        const char* what;
        QRect anchor;
        E preferred;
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

class Recording : public ContentController {
public:
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    void viewWillAppear() override { log->push_back("willAppear"); }
    void viewDidAppear() override { log->push_back("didAppear"); }
    void viewWillDisappear() override { log->push_back("willDisappear"); }
    void viewDidDisappear() override { log->push_back("didDisappear"); }

protected:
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
        for (QPushButton** b : {&opener, &other}) {
            auto* holder = new QWidget;
            auto* hl = new QVBoxLayout(holder);
            *b = new QPushButton("button", holder);
            hl->addWidget(*b);
            layout->addWidget(holder);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        popover = new Popover(window.get());
        popover->setContentController(&content);
        popover->setBehavior(Popover::Behavior::transient);
    }
    void TearDown() override { Popover::setSharedColorPanel(nullptr); }

    void show() { popover->showRelativeTo(QRect(), opener->parentWidget(), RectEdge::maxY); }
    QWidget* inside() { return content.view()->findChild<QWidget*>("inside"); }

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
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseRelease(opener, Qt::LeftButton);
}

TEST_F(PopoverBehaviour, ColourPanelAndOwnMenusKeepItOpen) {
    QWidget panel;
    panel.setObjectName("colour panel");
    auto* swatch = new QPushButton("swatch", &panel);
    panel.show();
    Popover::setSharedColorPanel(&panel);
    show();
    QTest::mousePress(swatch, Qt::LeftButton);
    QTest::mouseRelease(swatch, Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());

    QMenu* menu = new QMenu(content.view());
    menu->addAction("Item");
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(popover->isShown());
    menu->hide();

    // Once the panel is gone, a press anywhere else still closes.
    Popover::setSharedColorPanel(nullptr);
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
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(popover->isShown(), behavior == Popover::Behavior::applicationDefined);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        popover->performClose();
    }
}

TEST_F(PopoverBehaviour, WindowAnchorGoesInside) {
    popover->showRelativeTo(QRect(), window.get(), RectEdge::maxX);
    const QRect frame(window->mapToGlobal(QPoint()), window->size());
    EXPECT_EQ(popover->geometry().right(), frame.right());
    EXPECT_TRUE(frame.contains(popover->geometry()));
    popover->performClose();
}

}  // namespace
}  // namespace tavrik::chrome
