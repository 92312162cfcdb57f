// The colour palette: the document's list first, then the registry's lists;
// a change of any list reloads it while shown; a list removed while shown
// leaves nothing dangling; choosing a swatch sets the document's shape colour.

#include "chrome/color_palette_view_controller.h"

#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chrome/icon_item.h"
#include "document/text_values.h"
#include "chrome/palette_scenes.h"
#include "chrome/window_controller.h"
#include "document_window_fixture.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {
namespace {

using ::testing::ElementsAre;
using testing_support::DocumentWindow;

std::shared_ptr<ColorList> list(std::string name, std::vector<std::pair<std::string, Color>> colors) {
    auto made = std::make_shared<ColorList>(std::move(name));
    for (auto& [key, color] : colors) made->setColor(key, color);
    return made;
}

std::vector<std::string> popUpTitles(const QComboBox& box) {
    std::vector<std::string> titles;
    for (int i = 0; i < box.count(); ++i) titles.push_back(box.itemText(i).toStdString());
    return titles;
}

class ColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.addList(warm);
        registry.addList(cold);
        registry.addList(grey);
        palette.setRegistry(&registry);
        palette.setRepresentedObject(doc.represented);
        QWidget* view = palette.view();
        view->resize(300, 200);
        view->show();
        palette.viewWillAppear();
    }
    CollectionView& grid() { return *palette.collectionView(); }
    std::string headerTitle(int section) {
        auto* header = dynamic_cast<IconSectionHeader*>(palette.sectionHeader(grid(), section));
        return header ? header->label->text().toStdString() : "?";
    }

    std::shared_ptr<ColorList> warm = list("Warm", {{"Red", {1, 0, 0, 1}}, {"Orange", {1, 0.5f, 0, 1}}});
    std::shared_ptr<ColorList> cold = list("Cold", {{"Blue", {0, 0, 1, 1}}});
    std::shared_ptr<ColorList> grey = list("", {{"Grey", {0.5f, 0.5f, 0.5f, 1}}, {"Black", {0, 0, 0, 1}}, {"White", {1, 1, 1, 1}}});
    ColorListRegistry registry{false};
    DocumentWindow doc;
    ColorPaletteViewController palette;
};

TEST_F(ColorPaletteTest, SectionsAreTheListsPlusTheDocumentsOwn) {
    EXPECT_EQ(grid().numberOfSections(), 4);
    EXPECT_THAT(popUpTitles(*palette.popUpButton()), ElementsAre("Mosaic", "Warm", "Cold", ""));
    EXPECT_EQ(headerTitle(0), "Mosaic");  // the canvas's list, named after the document, empty canvas
    EXPECT_EQ(grid().numberOfItems(0), 0);
    EXPECT_EQ(headerTitle(1), "Warm");
    EXPECT_EQ(grid().numberOfItems(1), 2);
    auto* header = dynamic_cast<IconSectionHeader*>(palette.sectionHeader(grid(), 3));
    EXPECT_EQ(header->label->text(), "");
    EXPECT_EQ(header->label3->text(), "3");
}

TEST_F(ColorPaletteTest, AChangeOfAnyListReloadsWhileShownOnly) {
    cold->setColor("Teal", {0, 0.5f, 0.5f, 1});
    EXPECT_EQ(grid().numberOfItems(2), 2);
    registry.addList(list("New", {{"White", Color::white()}}));
    EXPECT_EQ(grid().numberOfSections(), 5);
    EXPECT_EQ(palette.popUpButton()->count(), 5);
    palette.viewWillDisappear();
    registry.addList(list("Later", {}));
    EXPECT_EQ(grid().numberOfSections(), 5);
    palette.viewWillAppear();
    EXPECT_EQ(grid().numberOfSections(), 6);
}

TEST_F(ColorPaletteTest, AListRemovedWhileShownLeavesNoEntry) {
    std::weak_ptr<ColorList> watched = cold;
    // Nothing here holds the list but the registry and the palette.
    cold.reset();
    registry.removeList(*watched.lock());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(grid().numberOfSections(), 3);
    EXPECT_THAT(popUpTitles(*palette.popUpButton()), ElementsAre("Mosaic", "Warm", ""));
    EXPECT_EQ(headerTitle(2), "");
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < grid().numberOfItems(s); ++i) palette.item(grid(), {s, i});
}

TEST_F(ColorPaletteTest, AListRemovedWhileHiddenStaysValidUntilShownAgain) {
    palette.viewWillDisappear();
    registry.removeList(*cold);
    cold.reset();
    // The grid still shows the old sections, and may still ask for them.
    EXPECT_EQ(grid().numberOfSections(), 4);
    EXPECT_EQ(headerTitle(2), "Cold");
    CollectionViewItem* cell = palette.item(grid(), {2, 0});
    EXPECT_EQ(cell->toolTip(), "Blue");
    palette.viewWillAppear();
    EXPECT_EQ(grid().numberOfSections(), 3);
}

TEST_F(ColorPaletteTest, ChoosingASwatchSetsTheShapeColourOnce) {
    CollectionViewItem* red = grid().itemAt({1, 0});
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->toolTip(), "Red");
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    doc.undo().closeEventGroup();
    EXPECT_EQ(colorText(doc.model().shapeColor()), colorText({1, 0, 0, 1}));
    EXPECT_TRUE(dynamic_cast<ColorPaletteItem*>(red)->colorSwatch->isSelected());
    // Reloading selects the swatch again but does not set the colour again.
    doc.model().setShapeColor({0, 0, 1, 1});
    doc.undo().closeEventGroup();
    grid().reloadData();
    EXPECT_EQ(colorText(doc.model().shapeColor()), colorText({0, 0, 1, 1}));
}

TEST_F(ColorPaletteTest, ThePopUpFollowsTheScrollingAndScrollsToItsSection) {
    registry.addList(makeWebSafeColorList());  // room to scroll below the short lists
    ASSERT_EQ(grid().numberOfSections(), 5);
    palette.popUpButton()->setCurrentIndex(2);
    palette.selectItem();
    std::vector<IndexPath> visible = grid().indexPathsForVisibleItems();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), (IndexPath{2, 0}));
    EXPECT_EQ(palette.popUpButton()->currentIndex(), 2);
    // A scroll by the person: the wheel over the grid, back to the top.
    QWheelEvent wheel(QPointF(20, 20), grid().viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 1200),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid().viewport(), &wheel);
    visible = grid().indexPathsForVisibleItems();
    EXPECT_EQ(visible.front(), (IndexPath{1, 0}));  // the empty canvas's list shows no swatch
    EXPECT_EQ(palette.popUpButton()->currentIndex(), 1);
    // A scroll the program makes leaves the pop-up alone.
    grid().scrollToTop({3, 0});
    EXPECT_EQ(grid().indexPathsForVisibleItems().front().section, 3);
    EXPECT_EQ(palette.popUpButton()->currentIndex(), 1);
}

// The section 0 is the canvas's own list of its tiles' colours.
TEST_F(ColorPaletteTest, TheFirstSectionIsTheCanvassOwnList) {
    EXPECT_EQ(palette.colorList(0), doc.canvas().colorList());
}

// The palette at its own size, with the program's lists: choosing any list
// in the pop-up scrolls to it and the pop-up keeps naming it, also for the
// short lists at the end, which cannot reach the top of the grid.
TEST(ColorPaletteInItsPopover, ThePopUpKeepsTheChosenList) {
    registerPaletteScenes();
    DocumentWindow doc;
    doc.window->show();
    doc.window->showColorPalette(nullptr);
    auto* palette = qobject_cast<ColorPaletteViewController*>(doc.window->colorPaletteViewController());
    ASSERT_TRUE(palette && doc.window->popover(WindowController::kColorPalette)->isShown());
    QComboBox* popUp = palette->popUpButton();
    ASSERT_GE(popUp->count(), 4);
    for (const char* title : {"Web Safe Colors", "Gray Ramp", "Named Colors"}) {
        const int index = popUp->findText(QString::fromUtf8(title));
        ASSERT_GE(index, 1) << title;
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
        QCoreApplication::processEvents();
        EXPECT_EQ(popUp->currentIndex(), index) << title;
        EXPECT_EQ(popUp->currentText().toStdString(), title);
        const auto visible = palette->collectionView()->indexPathsForVisibleItems();
        ASSERT_FALSE(visible.empty());
        EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), [&](const IndexPath& p) { return p.section == index; }))
            << title << " is in view";
    }
    doc.window->popover(WindowController::kColorPalette)->performClose();
}

TEST(ColorSwatchTest, ChangesAskForDisplayOnlyWhenTheyChangeSomething) {
    ColorSwatch swatch;
    EXPECT_EQ(swatch.color(), Color::black());
    EXPECT_EQ(swatch.cornerRadius, 3);
    swatch.setColor(Color::black());
    EXPECT_FALSE(swatch.needsDisplay());
    swatch.setColor({1, 0, 0, 1});
    EXPECT_TRUE(swatch.needsDisplay());
    const QColor unselected = swatch.outlineColor();
    swatch.setSelected(true);
    EXPECT_TRUE(swatch.needsDisplay());
    EXPECT_EQ(swatch.outlineColor(), QColor(Qt::darkGray));
    EXPECT_NE(unselected, swatch.outlineColor());
    swatch.setSelected(true);
    EXPECT_FALSE(swatch.needsDisplay());
}

}  // namespace
}  // namespace tavrik::chrome
