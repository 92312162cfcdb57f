/*
 * Drives the program's single help window and checks its text, the painting of its scroll bar and
 * the keys that close it. The window outlives each test, so state can carry over from one to the
 * next. Every test therefore calls showHelp() before checking anything and leaves the window
 * closed or hidden.
 */
#include "app/help_window.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(HelpWindow, OneReadOnlyWindowShowingTheHelpText) {
    qt::HelpWindow& first = qt::HelpWindow::shared();
    qt::HelpWindow::showHelp();
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(&qt::HelpWindow::shared(), &first) << "one window for the whole program";

    const QTextBrowser* browser = first.browser();
    EXPECT_TRUE(browser->isReadOnly());
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.contains("Laying tiles")) << "the help text was found in the resources";
    EXPECT_TRUE(text.contains("Export as SVG"));
    EXPECT_EQ(browser->documentTitle(), "Tavrik Help");

    // The reference is used again after close(), so closing may only hide the window; deleting it
    // on close would leave the reference dangling.
    first.close();
    qt::HelpWindow::showHelp();  // a closed window comes back, the same one
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(&qt::HelpWindow::shared(), &first);
    first.close();
}

TEST(HelpWindow, EveryShowingReadsTheHelpAgain) {
    qt::HelpWindow::showHelp();
    QTextBrowser* browser = qt::HelpWindow::shared().browser();
    EXPECT_TRUE(browser->isReadOnly());
    EXPECT_TRUE(browser->toPlainText().contains("Tavrik"));
    // Read-only stops the user's editing, not setPlainText(). The window is still open at the next
    // showHelp(), so the reload must not depend on its having been closed.
    browser->setPlainText("scribbled");
    qt::HelpWindow::showHelp();
    EXPECT_TRUE(browser->toPlainText().contains("Laying tiles"));
    qt::HelpWindow::shared().hide();
}

// The scroll bar's handle is the dark part, on a light trough, at the top
// while the text shows its top.
TEST(HelpWindow, TheScrollBarsHandleStandsOutWhereTheTextIs) {
    qt::HelpWindow::showHelp();
    QScrollBar* bar = qt::HelpWindow::shared().browser()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the help is longer than its window";
    EXPECT_EQ(bar->value(), 0);
    // QScrollBar's own initStyleOption() is protected, so the option is filled from public
    // getters. The style works out the handle's place from the range, page step and position.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QImage picture = bar->grab().toImage();
    ASSERT_FALSE(handle.isEmpty());
    const QPoint inHandle(bar->width() / 2, handle.center().y());
    // Halfway between the handle's end and the bar's end: with a handle bottom of 99 and a bar
    // height of 400, y is 249.
    const QPoint belowHandle(bar->width() / 2, (handle.bottom() + bar->height()) / 2);
    ASSERT_GT(belowHandle.y(), handle.bottom());
    // Grey runs from 0 to 255 and the trough must be lighter by more than 40: a handle of 100
    // needs a trough of at least 141.
    EXPECT_LT(qGray(picture.pixel(inHandle)) + 40, qGray(picture.pixel(belowHandle)))
        << "handle " << qGray(picture.pixel(inHandle)) << ", trough " << qGray(picture.pixel(belowHandle));
    qt::HelpWindow::shared().hide();
}

// Ctrl+W and Escape close the help window, as they close other windows.
TEST(HelpWindow, CtrlWAndEscapeCloseIt) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {{Qt::Key_W, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}};
    for (const auto& row : rows) {
        qt::HelpWindow::showHelp();
        ASSERT_TRUE(qt::HelpWindow::shared().isVisible());
        // The key goes to the text browser, not to the window around it, so closing must also work
        // when the child receives the key.
        QTest::keyClick(qt::HelpWindow::shared().browser(), row.key, row.modifiers);
        EXPECT_FALSE(qt::HelpWindow::shared().isVisible()) << row.key;
    }
}

}  // namespace
}  // namespace tavrik
