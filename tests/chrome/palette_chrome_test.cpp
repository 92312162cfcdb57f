// The palette's place in a document window: the tool strip under the canvas,
// off until the View menu turns it on, offering the shown colour popover's
// pickers before the canvas's scrubber; the palette and the scrubber
// following the window's selected kinds.

#include "chrome/palette_chrome.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "chrome/color_panel.h"
#include "chrome/color_view_controller.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/palette_categories.h"
#include "chrome/palette_scenes.h"
#include "chrome/popover.h"
#include "chrome/scenes.h"
#include "document/document.h"
#include "platform/qt/qt_drawing.h"
#include "document_window_fixture.h"

namespace tavrik::chrome {
namespace {

class PaletteChromeTest : public ::testing::Test {
protected:
    void SetUp() override {
        extras = PaletteChrome::install(*doc->window, &viewMenu);
        doc->window->resize(900, 600);
        doc->window->show();
    }
    std::unique_ptr<testing_support::DocumentWindow> doc{[] {
        registerPaletteScenes();
        return new testing_support::DocumentWindow;
    }()};
    QMenu viewMenu;
    PaletteChrome* extras = nullptr;
};

TEST_F(PaletteChromeTest, TheWindowHostsThePalettesScenes) {
    EXPECT_TRUE(qobject_cast<IconMenuViewController*>(doc->window->iconMenuViewController()));
    EXPECT_TRUE(qobject_cast<ColorViewController*>(doc->window->colorViewController()));
    EXPECT_TRUE(doc->window->colorPaletteViewController()->inherits("tavrik::chrome::ColorPaletteViewController"));
    // The canvas is still the window's content view.
    EXPECT_EQ(doc->window->contentView(), reinterpret_cast<QWidget*>(doc->window->view()));
}

TEST_F(PaletteChromeTest, TheStripIsOffUntilTheViewMenuTurnsItOn) {
    TouchBarStrip* strip = extras->strip();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isVisible());
    QAction* toggle = extras->showTouchBarAction();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(viewMenu.actions().contains(toggle));
    EXPECT_EQ(toggle->text(), "Show Touch Bar");
    toggle->trigger();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->height(), TouchBarStrip::kItemHeight + 6);
    ASSERT_TRUE(strip->touchBar());
    EXPECT_EQ(strip->touchBar()->customizationIdentifier, "org.tavrik.Tavrik.ScrubberItemView");
    toggle->trigger();
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(PaletteChromeTest, AShownColourPopoverComesBeforeTheCanvas) {
    extras->showTouchBarAction()->trigger();
    TouchBarStrip* strip = extras->strip();
    doc->window->showColorPopover();
    ASSERT_TRUE(doc->window->colorPopOver()->isShown());
    EXPECT_EQ(strip->touchBar()->customizationIdentifier, "org.tavrik.Tavrik.Colors");
    EXPECT_TRUE(strip->itemWidget("org.tavrik.Tavrik.borderColor"));
    EXPECT_FALSE(strip->itemWidget(TouchBarItem::identifier()));
    doc->window->colorPopOver()->performClose();
    EXPECT_EQ(strip->touchBar()->customizationIdentifier, "org.tavrik.Tavrik.ScrubberItemView");
    EXPECT_TRUE(strip->itemWidget(TouchBarItem::identifier()));
}

TEST_F(PaletteChromeTest, AClickOnTheScrubberSelectsTheKindAndThePaletteFollows) {
    extras->showTouchBarAction()->trigger();
    auto* scrubber = qobject_cast<ScrubberWidget*>(extras->strip()->itemWidget(TouchBarItem::identifier()));
    ASSERT_TRUE(scrubber);
    auto* palette = qobject_cast<IconMenuViewController*>(doc->window->iconMenuViewController());
    const QRect third = scrubber->cellRect(2);
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, third.center());
    EXPECT_EQ(doc->canvas().selectedTools(), std::set<Shapes>{Shapes(2)});
    EXPECT_EQ(doc->window->selectedTools(), std::vector<Shapes>{Shapes(2)});
    EXPECT_EQ(palette->tools, std::vector<Shapes>{Shapes(2)});
    // A selection from elsewhere reloads the scrubber and brings the kind into view.
    const int reloads = scrubber->scrubber().reloadCount();
    doc->canvas().selectTools({Shapes(300)});
    EXPECT_GT(scrubber->scrubber().reloadCount(), reloads);
    EXPECT_EQ(scrubber->scrubber().lastScrollRequest()->index, 300);
    const QRect shown = scrubber->cellRect(300);
    EXPECT_TRUE(scrubber->rect().intersects(shown));
}

// The sequence that once stopped the program: the strip on, the colour
// popover opened by holding the toolbar's well, a click on a picker of the
// strip. The picker lives through its own click, the popover stays (its
// pickers act on the document it shows) and the pick reaches the document.
TEST_F(PaletteChromeTest, AClickOnAStripPickerWhileThePopoverIsShownPicksForTheDocument) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(doc->window));
    extras->showTouchBarAction()->trigger();
    ColorWell* well = doc->window->toolbarDelegate()->colorWell;
    ASSERT_TRUE(well && well->isVisible());
    QTest::mousePress(well, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(doc->window->colorPopOver()->isShown(), 5000);
    QTest::mouseRelease(well, Qt::LeftButton);

    QPointer<QWidget> picker = extras->strip()->itemWidget("org.tavrik.Tavrik.strokeColor");
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker);
    EXPECT_TRUE(doc->window->colorPopOver()->isShown());
    EXPECT_EQ(extras->strip()->itemWidget("org.tavrik.Tavrik.strokeColor"), picker.data());
    ASSERT_TRUE(ColorPanel::shared().isShown());
    const QColor red(255, 0, 0);
    ColorPanel::shared().setCurrentColor(red);
    EXPECT_EQ(qt::toQColor(doc->model().strokeColor()), red);
    // Closing the popover puts the scrubber back; the pickers go only once
    // the event loop is back, never under an event they may be handling.
    doc->window->colorPopOver()->performClose();
    EXPECT_FALSE(ColorPanel::shared().isShown());
    EXPECT_TRUE(extras->strip()->itemWidget(TouchBarItem::identifier()));
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picker);
}

// A section chosen from a segment's menu scrolls the palette to it; the
// palette stays on the screen.
TEST_F(PaletteChromeTest, ChoosingASectionFromASegmentsMenuKeepsThePalette) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(doc->window));
    doc->window->showIconMenu(nullptr);
    Popover* popover = doc->window->popover(WindowController::kIconMenu);
    ASSERT_TRUE(popover->isShown());
    auto* palette = qobject_cast<IconMenuViewController*>(doc->window->iconMenuViewController());
    QMenu* menu = palette->segmentedControl()->menu(int(Category::edge));
    ASSERT_TRUE(menu && !menu->actions().isEmpty());
    QAction* last = menu->actions().back();
    const int section = last->property("tag").toInt();
    menu->popup(popover->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(last).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(palette->category(), int(Category::edge));
    const auto header = palette->collectionView()->headerRect(section);
    ASSERT_TRUE(header);
    const QRect shown(QPoint(0, palette->collectionView()->verticalScrollBar()->value()),
                      palette->collectionView()->viewport()->size());
    EXPECT_TRUE(shown.intersects(*header));
    popover->performClose();
}

TEST_F(PaletteChromeTest, TheToolbarWellAndThePopoverWellsShareOnePanel) {
    ColorWell* toolbarWell = doc->window->toolbarDelegate()->colorWell;
    ASSERT_TRUE(toolbarWell);
    doc->window->showColorPopover();
    auto* colors = qobject_cast<ColorViewController*>(doc->window->colorViewController());
    toolbarWell->setActive(true);
    EXPECT_TRUE(doc->window->isColorWellActive());
    colors->well(ColorSlot::fill)->setActive(true);
    // The canvas reads the toolbar's well: colour painting ends.
    EXPECT_FALSE(doc->window->isColorWellActive());
    EXPECT_EQ(ColorPanel::shared().activeWell(), colors->well(ColorSlot::fill));
    toolbarWell->setActive(true);
    EXPECT_FALSE(colors->well(ColorSlot::fill)->isActive());
    toolbarWell->setActive(false);
    doc->window->colorPopOver()->performClose();
    ColorPanel::shared().close();
}

}  // namespace
}  // namespace tavrik::chrome
