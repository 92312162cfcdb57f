#include "chrome/segmented_control.h"

#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

struct Control {
    SegmentedControl control;
    QSignalSpy activated{&control, &SegmentedControl::activated};
    QSignalSpy changed{&control, &SegmentedControl::selectedSegmentChanged};
    Control() {
        control.setSegmentCount(3);
        for (int i = 0; i < 3; ++i) control.setLabel(i, QString("S%1").arg(i));
        control.show();
    }
    void click(int segment) { QTest::mouseClick(control.button(segment), Qt::LeftButton); }
};

TEST(SegmentedControl, SegmentsAreExclusiveAndOnlyClicksActivate) {
    Control c;
    EXPECT_EQ(c.control.selectedSegment(), -1);
    c.click(1);
    c.click(2);
    c.click(2);  // chosen again: activated, but no change
    EXPECT_EQ(c.control.selectedSegment(), 2);
    EXPECT_TRUE(c.control.button(2)->isChecked());
    EXPECT_FALSE(c.control.button(1)->isChecked());
    EXPECT_EQ(c.activated.count(), 3);
    EXPECT_EQ(c.changed.count(), 2);

    c.control.setSelectedSegment(0);
    c.control.setSelectedSegment(0);
    c.control.setSelectedSegment(7);  // out of range: none selected
    EXPECT_EQ(c.control.selectedSegment(), -1);
    EXPECT_FALSE(c.control.button(0)->isChecked());
    EXPECT_EQ(c.activated.count(), 3);
    EXPECT_EQ(c.changed.count(), 4);

    c.control.setSelectedSegment(2);
    c.control.setSegmentCount(2);  // the selected segment goes with its button
    EXPECT_EQ(c.control.selectedSegment(), -1);
    EXPECT_EQ(c.control.button(2), nullptr);
}

TEST(SegmentedControl, PressAndHoldOpensTheSegmentsMenuAClickDoesNot) {
    Control c;
    auto menu = std::make_unique<QMenu>();
    menu->addAction("Second section");
    QMenu* shown = menu.get();
    c.control.setMenu(1, std::move(menu));
    EXPECT_EQ(c.control.menu(1), shown);
    EXPECT_EQ(c.control.button(1)->popupMode(), QToolButton::DelayedPopup);

    c.click(1);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(c.control.selectedSegment(), 1);

    // Holding the button past the style's delay pops the menu up. The menu
    // runs its own event loop; a watch inside it sees the menu and closes it.
    bool sawMenu = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown->isVisible()) return;
        sawMenu = true;
        shown->hide();
    });
    watch.start(10);
    QTest::mousePress(c.control.button(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sawMenu; }, c.control.style()->styleHint(QStyle::SH_ToolButton_PopupDelay) + 5000));
    watch.stop();
    QTest::mouseRelease(c.control.button(1), Qt::LeftButton);

    c.control.setMenu(1, nullptr);  // replaced: the button no longer points at it
    EXPECT_EQ(c.control.button(1)->menu(), nullptr);
}

}  // namespace
}  // namespace tavrik
