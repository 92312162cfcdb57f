// The document window's chrome: the toolbar above the canvas, the pushes of
// the tool state, the shared popover presenter and its openers, the rotate
// popover's range, the export and change-colours popovers with their close
// effects, the reset actions and closing a window with popovers open.

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QFocusEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <functional>
#include <numbers>

#include "canvas/qt/view.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/mode_popovers.h"
#include "chrome/press_and_hold.h"
#include "chrome/simple_popovers.h"
#include "chrome/drawn_icon.h"
#include "chrome/tool_images.h"
#include "document/document.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"
#include "window_fixture.h"

namespace tavrik {
namespace {

using chrome::Popover;
using chrome::RectEdge;
using WC = WindowController;

class WindowChrome : public ::testing::Test {
protected:
    void SetUp() override {
        w.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    }
    QWidget* button(const char* identifier) { return w.window.toolbarDelegate()->item(identifier)->view(); }
    // A tile on the canvas, turned by `degrees`, marked or not.
    void addTile(double degrees, bool marked) {
        auto tile = Shape::make(figures().pointer(Shapes::square));
        const double r = degrees * std::numbers::pi / 180;
        tile->transformation = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        tile->marked = marked;
        w.window.canvas()->tiles().push_back(tile);
    }

    DocumentWindow w;
};

TEST_F(WindowChrome, TheToolbarSitsAboveTheCanvas) {
    chrome::Toolbar* bar = w.window.toolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w.window.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_LT(bar->geometry().bottom(), w.window.view()->geometry().top() + 1);
    EXPECT_EQ(bar->shownIdentifiers(), toolbar::identifierLists().defaults);
    // The decagon is selected and the labels follow the document.
    EXPECT_EQ(bar->model()->selectedItemIdentifier(), "Decagon");
    EXPECT_TRUE(w.window.toolbarDelegate()->item("Decagon")->isSelected());
    EXPECT_EQ(w.window.toolbarDelegate()->scaleTool->label(), "Scale: 20");
    EXPECT_EQ(w.window.toolbarDelegate()->rotateTool->label(), QString::fromUtf8("Rotate: 0°"));
}

TEST_F(WindowChrome, SelectedToolsSelectAToolbarItemOnlyForOneKind) {
    const struct {
        std::vector<Shapes> tools;
        std::string selected;
    } rows[] = {
        {{Shapes::hexagon}, "Hexagon"},
        {{Shapes::multi}, ""},
        {{}, ""},
        {{Shapes::square, Shapes::hexagon}, ""},
        {{Shapes::decagon}, "Decagon"},
    };
    for (const auto& row : rows) {
        w.window.setSelectedTools(row.tools);
        EXPECT_EQ(w.window.toolbar()->model()->selectedItemIdentifier(), row.selected) << row.selected;
        EXPECT_EQ(qobject_cast<chrome::IconMenuViewController*>(w.window.iconMenuViewController())->tools, row.tools);
        if (!row.selected.empty()) {
            EXPECT_TRUE(w.window.toolbarDelegate()->item(row.selected)->isSelected());
        }
    }
    EXPECT_FALSE(w.window.toolbarDelegate()->item("Hexagon")->isSelected());
}

TEST_F(WindowChrome, EveryStoreOfTheModesReachesToolbarCanvasAndPopovers) {
    w.open(WC::kPattern);
    w.open(WC::kLines);
    chrome::ToolbarDelegate* tb = w.window.toolbarDelegate();
    QWidget* patternStack = w.window.patternViewController()->stackView;
    auto on = [](QWidget* stack) {
        std::vector<int> out;
        for (QWidget* b : chrome::arrangedSubviews(stack))
            if (qobject_cast<QAbstractButton*>(b)->isChecked()) out.push_back(chrome::tagOf(b));
        return out;
    };
    for (PatternMode mode : {PatternMode::angle2, PatternMode::starPattern, PatternMode::starPattern}) {
        w.doc.setPatternMode(mode);  // the document stores into the window, which pushes
        EXPECT_EQ(w.window.patternMode(), mode);
        EXPECT_EQ(tb->patternMode, mode);
        EXPECT_EQ(w.window.canvas()->style().patternMode, mode);
        EXPECT_EQ(on(patternStack), std::vector<int>{pattern_mode::rawValue(mode)});
        EXPECT_EQ(on(w.window.linesViewController()->stackView),
                  std::vector<int>{int(pattern_mode::lineFamily(mode)) + 1});
    }
    // An unchanged store pushes all the same: a scribbled button comes back.
    for (QWidget* b : chrome::arrangedSubviews(patternStack)) qobject_cast<QAbstractButton*>(b)->setChecked(false);
    w.window.setPatternMode(w.window.patternMode());
    EXPECT_EQ(on(patternStack), std::vector<int>{pattern_mode::rawValue(PatternMode::starPattern)});
    for (QWidget* b : chrome::arrangedSubviews(patternStack)) qobject_cast<QAbstractButton*>(b)->setChecked(false);
    w.window.setPatternAngle2(w.window.patternAngle2());
    EXPECT_EQ(on(patternStack), std::vector<int>{pattern_mode::rawValue(PatternMode::starPattern)});
    // The angle pattern is one object with the toolbar.
    w.window.anglePatternDidChange(std::make_shared<Pattern>(1.0, 0.5));
    EXPECT_EQ(tb->anglePattern, w.window.anglePattern());
    // The shape mode, from the document as its setter applies it.
    w.doc.setShapeMode(ShapeMode::ballsPolygon);
    EXPECT_EQ(w.window.shapeMode(), ShapeMode::ballsPolygon);
    EXPECT_EQ(tb->shapeMode, ShapeMode::ballsPolygon);
    EXPECT_EQ(tb->ballsTool->image().cacheKey(),
              chrome::namedImage(chrome::shapeModeImageName(ShapeMode::ballsPolygon)).cacheKey());
}

// One change of the document reaches the window (and through it the
// canvas and the popovers) once: each push redoes a pass over every tile.
TEST_F(WindowChrome, AModeOrAngleChangeIsPushedOnce) {
    QSignalSpy modes(&w.window, &WC::patternModeChanged);
    QSignalSpy angles(&w.window, &WC::patternAngleChanged);
    QSignalSpy angles2(&w.window, &WC::patternAngle2Changed);
    w.doc.setPatternMode(PatternMode::angle);
    w.doc.setPatternAngle(60);
    w.doc.setPatternAngle2(10);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(angles.count(), 1);
    EXPECT_EQ(angles2.count(), 1);
    EXPECT_EQ(w.window.canvas()->style().patternMode, PatternMode::angle);
}

// The toolbar draws the canvas's own angle pattern, which the canvas
// recomputes in place, so its pictures show every new angle.
TEST_F(WindowChrome, TheToolbarDrawsTheCanvassOwnAnglePattern) {
    chrome::ToolbarDelegate* tb = w.window.toolbarDelegate();
    tb->item("Pattern");
    tb->item("Lines");
    w.doc.setPatternMode(PatternMode::shapeAndAngle);
    const std::shared_ptr<Pattern>& own = w.window.canvas()->anglePatterns().at(size_t(shapes::index(Shapes::pentagon)));
    auto picture = [](const QIcon& icon) { return chrome::renderIcon(icon, QSize(32, 32), 2); };
    for (const auto& step : std::initializer_list<std::function<void()>>{
             [&] { w.doc.setPatternAngle(60); }, [&] { w.window.resetPatternAngle(); }, [&] { w.doc.setPatternAngle2(20); }}) {
        step();
        EXPECT_EQ(tb->anglePattern.get(), own.get());
        EXPECT_EQ(w.window.anglePattern().get(), own.get());
        EXPECT_TRUE(picture(tb->patternTool->image()) ==
                    picture(chrome::makeToolImage(own, PatternMode::shapeAndAngle, true, false, false)));
        EXPECT_TRUE(picture(tb->linesTool->image()) ==
                    picture(chrome::makeToolImage(own, PatternMode::shapeAndAngle, false, false, false)));
    }
    EXPECT_EQ(w.doc.patternAngle(), 90);
}

TEST_F(WindowChrome, ThePresenterShowsTheDocumentBesideTheAnchorsParent) {
    Popover* scale = w.window.popover(WC::kScale);
    w.window.showScaleMenu(button("Scale"));
    ASSERT_TRUE(scale->isShown());
    EXPECT_EQ(chrome::representedDocument(*scale->contentController()), &w.doc);
    EXPECT_TRUE(scale->hasMouseTracking());
    // Below the item's holder, which is the button's parent.
    const QWidget* holder = button("Scale")->parentWidget();
    EXPECT_EQ(scale->placement().edge, RectEdge::maxY);
    EXPECT_EQ(scale->placement().frame.top(), holder->mapToGlobal(QPoint(0, holder->height())).y());

    // Shown again from elsewhere: it stays where it is, with what it shows.
    const chrome::Placement placed = scale->placement();
    QObject* represented = scale->contentController()->representedObject();
    w.window.showScaleMenu(nullptr);
    EXPECT_EQ(scale->placement(), placed);
    EXPECT_EQ(scale->contentController()->representedObject(), represented);
    scale->performClose();
    EXPECT_EQ(scale->contentController()->representedObject(), nullptr);

    // No-ops: an anchor without a parent, a popover without content.
    QWidget orphan;
    w.window.showPopover(scale, &orphan, RectEdge::maxY);
    EXPECT_FALSE(scale->isShown());
    Popover empty(&w.window);
    w.window.showPopover(&empty, w.window.contentView(), RectEdge::maxY);
    EXPECT_FALSE(empty.isShown());
}

TEST_F(WindowChrome, OpenersFromMenusGoToTheContentView) {
    struct Row {
        const char* name;
        int popover;
        std::function<void()> open;
        bool shown;
    };
    const Row rows[] = {
        {"scale", WC::kScale, [&] { w.window.showScaleMenu(nullptr); }, true},
        {"rotate", WC::kRotate, [&] { w.window.showRotateMenu(nullptr); }, true},
        {"palette", WC::kIconMenu, [&] { w.window.showIconMenu(nullptr); }, true},
        {"colour", WC::kColor, [&] { w.window.showColorPopover(); }, true},
        {"colour palette", WC::kColorPalette, [&] { w.window.showColorPalette(nullptr); }, true},
        {"counts", WC::kCount, [&] { w.window.showCounts(nullptr); }, false},
    };
    const QRect content(w.window.contentView()->mapToGlobal(QPoint(0, 0)), w.window.contentView()->size());
    for (const Row& row : rows) {
        row.open();
        Popover* p = w.window.popover(row.popover);
        EXPECT_EQ(p->isShown(), row.shown) << row.name;
        if (row.shown) {
            EXPECT_TRUE(content.contains(p->placement().frame.topLeft())) << row.name;
            EXPECT_TRUE(QRect(p->placement().frame.topLeft(), QSize(1, 1)).intersects(p->geometry()) ||
                        p->geometry().topLeft() == p->placement().frame.topLeft())
                << row.name << ": the popover stays where it was placed";
        }
        p->performClose();
    }
    w.window.showCounts(button("Count"));
    EXPECT_TRUE(w.window.popover(WC::kCount)->isShown());
    // Inside the content: the colour popover at its right edge, the colour
    // palette at its left edge, the scale popover at its top edge. The
    // window fits on the screen, so that no popover needs moving onto it.
    for (int i = 0; i < WC::kPopoverCount; ++i) w.window.popover(i)->performClose();
    // Also with the canvas in a holder of its own (the tool strip's place).
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    w.window.view()->setParent(nullptr);
    column->addWidget(w.window.view());
    w.window.setCentralWidget(holder);
    const QRect placed = QRect(QPoint(0, 0), QSize(700, 500)).translated(w.window.screen()->availableGeometry().topLeft());
    w.window.setGeometry(placed);
    // The moved canvas is shown and laid out in its holder by posted events.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return w.window.geometry() == placed && w.window.view()->isVisible() &&
               w.window.view()->geometry() == column->contentsRect();
    }));
    const QRect inside(w.window.contentView()->mapToGlobal(QPoint(0, 0)), w.window.contentView()->size());
    w.window.showColorPopover();
    EXPECT_EQ(w.window.popover(WC::kColor)->placement().frame.right(), inside.right());
    w.window.showColorPalette(nullptr);
    EXPECT_EQ(w.window.popover(WC::kColorPalette)->placement().frame.left(), inside.left());
    w.window.showScaleMenu(nullptr);
    EXPECT_EQ(w.window.popover(WC::kScale)->placement().frame.top(), inside.top());
}

TEST_F(WindowChrome, APressAndHoldOpensItsPopoverOnceWhenItBegins) {
    const struct {
        const char* item;
        int popover;
        int holdMs;
    } rows[] = {{"Pattern", WC::kPattern, chrome::ToolbarDelegate::kHoldMs},
                {"Lines", WC::kLines, chrome::ToolbarDelegate::kHoldMs},
                {"Shape", WC::kShape, chrome::ToolbarDelegate::kHoldMs},
                {"Color", WC::kColor, chrome::ToolbarDelegate::kColorHoldMs}};
    for (const auto& row : rows) {
        const PatternMode mode = w.doc.patternMode();
        const ShapeMode shapeMode = w.doc.shapeMode();
        Popover* p = w.window.popover(row.popover);
        QTest::mousePress(button(row.item), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(p->isShown()) << row.item;
        // Open and active: its activation has arrived, so that it cannot come during the next row's
        // hold as a deactivation of the window, which cancels a hold.
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->isShown() && p->isActiveWindow(); }, row.holdMs + 5000)) << row.item;
        // Closed while held, the end of the same press does not reopen it,
        // and the button's own action does not run.
        p->performClose();
        QTest::mouseRelease(button(row.item), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(p->isShown()) << row.item;
        EXPECT_EQ(w.doc.patternMode(), mode) << row.item;
        EXPECT_EQ(w.doc.shapeMode(), shapeMode) << row.item;
    }
    EXPECT_FALSE(w.window.isColorWellActive()) << "a held colour well opens its popover only";
    // A short click runs the button's action and opens nothing.
    QTest::mouseClick(button("Pattern"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.doc.patternMode(), pattern_mode::nextPattern(PatternMode::shape));
    EXPECT_FALSE(w.window.popover(WC::kPattern)->isShown());
}

TEST_F(WindowChrome, RotateSliderSpansTheMarkedTilesTurnWithoutMovingTheRotation) {
    // Before its first showing the popover has not made its slider yet.
    EXPECT_EQ(w.window.rotateViewController()->slider, nullptr);
    const struct {
        const char* name;
        std::function<void()> setUp;
        double rotation, min, max;
    } rows[] = {
        // First, so that the first showing already has the tile's span.
        {"first marked tile at 30 degrees", [&] { addTile(45, false), addTile(30, true), addTile(-60, true); }, 170,
         -210, 150},
        {"no marked tile", [&] { addTile(45, false); }, 0, -180, 180},
        {"rotation outside the span", [&] { addTile(30, true); }, -300, -210, 150},
    };
    for (const auto& row : rows) {
        w.window.canvas()->tiles().clear();
        row.setUp();
        w.doc.setRotation(row.rotation);
        w.window.showRotateMenu(button("Rotate"));
        ASSERT_TRUE(w.window.popover(WC::kRotate)->isShown()) << row.name;
        chrome::DoubleSlider* slider = w.window.rotateViewController()->slider;
        ASSERT_NE(slider, nullptr);
        EXPECT_NEAR(slider->minValue(), row.min, 1e-9) << row.name;
        EXPECT_NEAR(slider->maxValue(), row.max, 1e-9) << row.name;
        EXPECT_EQ(w.doc.rotation(), row.rotation) << row.name << ": opening changed the rotation";
        w.window.popover(WC::kRotate)->performClose();
    }
    // Moving the slider does rotate.
    w.window.showRotateMenu(button("Rotate"));
    chrome::DoubleSlider* slider = w.window.rotateViewController()->slider;
    slider->setValue(slider->minimum() + 100);
    EXPECT_NEAR(w.doc.rotation(), -200, 1e-9);
}

TEST_F(WindowChrome, BoundControlsShowTheDocumentAndNeverEchoIt) {
    w.window.showScaleMenu(button("Scale"));
    chrome::ScaleViewController* scale = w.window.scaleViewController();
    EXPECT_EQ(scale->field->value(), 20);
    w.doc.setScale(37.5);
    EXPECT_EQ(scale->field->value(), 37.5);
    EXPECT_EQ(scale->slider->doubleValue(), 37.5);
    // Beyond the slider's end the slider sits at its end; the document keeps its value.
    w.doc.setScale(500);
    EXPECT_EQ(scale->slider->doubleValue(), 200);
    EXPECT_EQ(w.doc.scale(), 500);
    EXPECT_EQ(scale->field->value(), 500);
    scale->field->setValue(50);
    EXPECT_EQ(w.doc.scale(), 50);
    EXPECT_EQ(w.window.toolbarDelegate()->scaleTool->label(), "Scale: 50");
    // Closed, the controls no longer follow nor drive the document.
    w.window.popover(WC::kScale)->performClose();
    scale->field->setValue(70);
    EXPECT_EQ(w.doc.scale(), 50);
}

// The slider and the field of the scale and rotate popovers both show the
// document's value after every change, whichever of them made it.
TEST_F(WindowChrome, SliderAndFieldFollowEachOtherThroughTheDocument) {
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<chrome::SliderKeyViewController*()> controller;
        double (Document::*get)() const;
        double fromSlider, typed;
    } rows[] = {
        {"scale", [&] { w.window.showScaleMenu(button("Scale")); }, [&] { return w.window.scaleViewController(); },
         &Document::scale, 42.5, 63},
        {"rotate", [&] { w.window.showRotateMenu(button("Rotate")); }, [&] { return w.window.rotateViewController(); },
         &Document::rotation, -30.5, 75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        chrome::SliderKeyViewController* c = row.controller();
        c->slider->setValue(int(row.fromSlider * 10));
        EXPECT_EQ((w.doc.*row.get)(), row.fromSlider);
        EXPECT_EQ(c->field->value(), row.fromSlider);
        c->field->selectAll();
        QTest::keyClicks(c->field, QString::number(row.typed));
        QTest::keyClick(c->field, Qt::Key_Return);
        EXPECT_EQ((w.doc.*row.get)(), row.typed);
        EXPECT_EQ(c->slider->doubleValue(), row.typed);
        c->field->stepUp();  // the arrows step at once
        EXPECT_EQ((w.doc.*row.get)(), row.typed + 1);
        EXPECT_EQ(c->slider->doubleValue(), row.typed + 1);
        w.window.popover(WC::kScale)->performClose();
        w.window.popover(WC::kRotate)->performClose();
    }
}

// A number typed into the export popover is applied once, when editing
// ends (Return or leaving the field), never digit by digit.
TEST_F(WindowChrome, ExportFieldsApplyTheTypedNumberWhenEditingEnds) {
    // A page of 200 by 100 points, exported at 4 pixels a point.
    w.doc.setPageBounds({{0, 0}, {200, 100}});
    w.window.canvas()->setSnappedPageBounds({{0, 0}, {200, 100}});
    w.doc.setExportScale(2);
    w.doc.setExportScale(4);
    ASSERT_EQ(w.doc.exportWidth(), 800);
    ASSERT_EQ(w.doc.exportHeight(), 400);
    w.window.showExportPopover();
    chrome::ExportViewController* e = w.window.exportViewController();
    struct Size {
        int64_t width, height;
        double scale;
        bool operator==(const Size&) const = default;
    };
    auto now = [&] { return Size{w.doc.exportWidth(), w.doc.exportHeight(), w.doc.exportScale()}; };
    const auto leave = [](QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    };
    const auto press = [](Qt::Key key) { return [key](QWidget* field) { QTest::keyClick(field, key); }; };
    const struct {
        QSpinBox* field;
        const char* keys;
        std::function<void(QWidget*)> end;
        Size after;
    } rows[] = {
        // Wider than the scaled page: the scale stays, the picture gains margins.
        {e->widthField, "2000", press(Qt::Key_Return), {2000, 400, 4}},
        // Lower than the page at this scale: the scale follows, and the width with it.
        {e->heightField, "100", press(Qt::Key_Enter), {200, 100, 1}},
        {e->widthField, "1000", leave, {1000, 100, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        const Size before = now();
        row.field->selectAll();
        for (const char* key = row.keys; *key; ++key) {
            QTest::keyClick(row.field, *key);
            EXPECT_TRUE(now() == before) << "after " << *key;
        }
        row.end(row.field);
        EXPECT_TRUE(now() == row.after);
        EXPECT_EQ(e->widthField->value(), row.after.width);
        EXPECT_EQ(e->heightField->value(), row.after.height);
    }
    w.window.closeExport();
}

// The counts popover and the toolbar's colour well follow the marks, however
// they change: Select All, the Select menu, undo.
TEST_F(WindowChrome, TheCountsAndTheColourWellFollowTheMarks) {
    ViewController* canvas = w.window.canvas();
    addTile(0, false);
    addTile(30, false);
    for (size_t i = 0; i < canvas->tiles().size(); ++i) canvas->tiles()[i]->index = int64_t(i);
    canvas->tiles()[0]->setShapeColor({1, 0, 0, 1});
    canvas->tiles()[1]->setShapeColor({0, 1, 0, 1});
    w.window.showCounts(button("Count"));
    chrome::CountViewController* counts = w.window.countViewController();
    chrome::ColorWell* well = w.window.toolbarDelegate()->colorWell;
    const QColor canvasColor = qt::toQColor(canvas->style().shapeColor);
    ASSERT_TRUE(counts->selectedShapeCountLabel->isHidden());

    const struct {
        const char* name;
        std::function<void()> step;
        const char* selected;  // empty: the row is hidden
        QColor well;
    } rows[] = {
        {"Select All", [&] { canvas->selectAll(0); }, "2", QColor(255, 0, 0)},
        {"Deselect All", [&] { canvas->selectAll(modifier::option); }, "", canvasColor},
        {"Select menu", [&] { canvas->selectTiles(Shapes::square, canvas->tiles()[1]->variant()), canvas->updateMarkLayer(); },
         "1", QColor(0, 255, 0)},
        {"a tile colour", [&] { w.doc.setShapeColor({0, 0, 1, 1}); }, "1", QColor(0, 0, 255)},
        {"undo", [&] { w.doc.undoManager()->undo(); }, "1", QColor(0, 255, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.step();
        w.doc.undoManager()->closeEventGroup();
        EXPECT_EQ(counts->selectedShapeCountLabel->isHidden(), *row.selected == 0);
        if (*row.selected) {
            EXPECT_EQ(counts->selectedShapeCountLabel->text(), row.selected);
        }
        EXPECT_EQ(well->color(), row.well);
    }
}

// The toolbar's configuration is one for every window that shows it:
// customising it in one window changes the others' too.
TEST_F(WindowChrome, CustomisingTheToolbarChangesEveryWindowsToolbar) {
    DocumentWindow other;
    chrome::Toolbar* here = w.window.toolbar();
    std::unique_ptr<QDialog> dialog(here->makeCustomizationDialog());
    auto* shown = dialog->findChild<QListWidget*>("shown");
    ASSERT_TRUE(shown);
    shown->clearSelection();
    shown->item(0)->setSelected(true);  // "Shapes"
    QTest::mouseClick(dialog->findChild<QPushButton*>("remove"), Qt::LeftButton);
    dialog->accept();
    const std::vector<std::string> customised = here->shownIdentifiers();
    ASSERT_NE(customised, here->model()->defaults());
    EXPECT_EQ(other.window.toolbar()->shownIdentifiers(), customised);
    EXPECT_EQ(other.window.toolbar()->model()->current(), customised);
    // A window made afterwards starts from it too; the defaults come back for all.
    DocumentWindow later;
    EXPECT_EQ(later.window.toolbar()->shownIdentifiers(), customised);
    later.window.toolbar()->model()->setCurrent(here->model()->defaults());
    EXPECT_EQ(here->shownIdentifiers(), here->model()->defaults());
    EXPECT_EQ(other.window.toolbar()->shownIdentifiers(), here->model()->defaults());
}

TEST_F(WindowChrome, ResetActionsSetTheirValuesEvenWhenCurrent) {
    ActionRouter& actions = w.window.actions();
    ViewController* canvas = w.window.canvas();
    auto resetAll = [&] {
        for (const char* action : {"resetScale:", "resetRotation:", "resetPatternAngle:", "resetPatternAngle2:"})
            EXPECT_TRUE(actions.perform(QString::fromUtf8(action), nullptr)) << action;
    };
    auto expectDefaultsShown = [&] {
        EXPECT_EQ(w.doc.scale(), 20);
        EXPECT_EQ(w.doc.rotation(), 0);
        EXPECT_EQ(w.doc.patternAngle(), 90);
        EXPECT_EQ(w.doc.patternAngle2(), 0);
        EXPECT_EQ(canvas->scaleValue(), 20);
        EXPECT_EQ(canvas->rotationValue(), 0);
        EXPECT_EQ(w.window.toolbarDelegate()->scaleTool->label(), "Scale: 20");
        EXPECT_EQ(w.window.toolbarDelegate()->rotateTool->label(), QString::fromUtf8("Rotate: 0°"));
        EXPECT_EQ(w.window.patternAngle(), 90);
    };
    w.doc.setScale(33), w.doc.setRotation(12), w.doc.setPatternAngle(70), w.doc.setPatternAngle2(15);
    resetAll();
    expectDefaultsShown();

    // The document holds the defaults already, but the canvas and the
    // toolbar show other values: a reset still stores its value, so it is
    // pushed on and whoever observes the document hears of it.
    canvas->setScale(33);
    canvas->setRotation(12);
    w.window.setScaleToolLabel("Scale: 33");
    w.window.setRotateToolLabel("Rotate: 12°");
    std::map<DocumentKey, int> stores;
    std::vector<Observation> observations;
    for (DocumentKey key :
         {DocumentKey::scale, DocumentKey::rotation, DocumentKey::patternAngle, DocumentKey::patternAngle2})
        observations.push_back(w.doc.observe(key, [&stores, key] { ++stores[key]; }));
    resetAll();
    EXPECT_EQ(stores, (std::map<DocumentKey, int>{{DocumentKey::patternAngle, 1}, {DocumentKey::patternAngle2, 1},
                                                  {DocumentKey::rotation, 1}, {DocumentKey::scale, 1}}));
    expectDefaultsShown();
}

TEST_F(WindowChrome, ExportPopoverShowsThePageAndClosesOnlyOnRequest) {
    ViewController* canvas = w.window.canvas();
    Popover* p = w.window.exportPopOver();
    EXPECT_EQ(p->behavior(), Popover::Behavior::applicationDefined);
    w.window.showExportPopover();
    ASSERT_TRUE(p->isShown());
    EXPECT_FALSE(canvas->layers().page()->hidden());
    QTest::mouseClick(w.window.view(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_TRUE(p->isShown()) << "a press outside leaves it open";

    // Exporting closes the popover before the bitmap is drawn.
    bool shownWhileExporting = true;
    int exports = 0;
    w.window.actions().add("exportPNG:", Responder::document, [&](QAction*) {
        ++exports;
        shownWhileExporting = p->isShown() || !canvas->layers().page()->hidden();
    });
    emit w.window.exportViewController()->exportRequested();
    EXPECT_EQ(exports, 1);
    EXPECT_FALSE(shownWhileExporting);

    w.window.showExportPopover();
    EXPECT_TRUE(w.window.actions().perform("closeExport:", nullptr));
    EXPECT_FALSE(p->isShown());
    EXPECT_TRUE(canvas->layers().page()->hidden());
}

TEST_F(WindowChrome, ChangeColorsOutlinesTheBackgroundImageWhileShown) {
    ViewController* canvas = w.window.canvas();
    w.window.showChangeColorsPopover();
    EXPECT_FALSE(w.window.changeColorsPopOver()->isShown()) << "nothing to colour from";
    canvas->setImageLayer(ShapeLayer::make(), nullptr);
    canvas->layers().image()->setBounds({{0, 0}, {40, 30}});
    w.window.showChangeColorsPopover();
    ASSERT_TRUE(w.window.changeColorsPopOver()->isShown());
    EXPECT_EQ(canvas->layers().image()->path().boundingBox(), (Rect{{0, 0}, {40, 30}}));
    w.window.closeChangeColors();
    EXPECT_TRUE(canvas->layers().image()->path().isEmpty());
}

TEST_F(WindowChrome, ClosingTheWindowClosesEveryShownPopoverWithItsEffects) {
    ViewController* canvas = w.window.canvas();
    canvas->setImageLayer(ShapeLayer::make(), nullptr);
    canvas->layers().image()->setBounds({{0, 0}, {40, 30}});
    QWidget panel;
    Popover::setSharedColorPanel(&panel);
    panel.show();
    w.window.showExportPopover();
    w.window.showChangeColorsPopover();
    w.window.showColorPopover();
    w.window.showCounts(button("Count"));
    w.window.showScaleMenu(button("Scale"));
    int shown = 0;
    for (int i = 0; i < WC::kPopoverCount; ++i) shown += w.window.popover(i)->isShown();
    // Transient popovers do not close one another when opened in code.
    ASSERT_EQ(shown, 5);

    w.window.windowWillClose();
    for (int i = 0; i < WC::kPopoverCount; ++i) {
        EXPECT_FALSE(w.window.popover(i)->isShown()) << i;
        EXPECT_EQ(w.window.contentController(i)->representedObject(), nullptr) << i;
    }
    EXPECT_TRUE(canvas->layers().page()->hidden());
    EXPECT_TRUE(canvas->layers().image()->path().isEmpty());
    EXPECT_FALSE(panel.isVisible());

    // The popovers no longer report to the closed window.
    canvas->layers().page()->setHidden(false);
    Popover* p = w.window.exportPopOver();
    p->showRelativeTo(QRect(), &w.window, RectEdge::maxY);
    p->performClose();
    EXPECT_FALSE(canvas->layers().page()->hidden());
    Popover::setSharedColorPanel(nullptr);
}

TEST_F(WindowChrome, ATornOffPopoverKeepsWorkingOnItsDocumentAndClosesWithTheWindow) {
    w.window.showScaleMenu(button("Scale"));
    Popover* p = w.window.popover(WC::kScale);
    ASSERT_TRUE(p->isShown());
    EXPECT_TRUE(p->isDetachable());
    const QPoint grip(p->width() / 2, chrome::kArrowLength + 3);
    QTest::mousePress(p, Qt::LeftButton, {}, grip);
    QTest::mouseMove(p, grip + QPoint(300, 200));
    QTest::mouseRelease(p, Qt::LeftButton, {}, grip + QPoint(300, 200));
    ASSERT_TRUE(p->isDetached());
    EXPECT_EQ(p->windowTitle(), "Scale");
    const QPoint at = p->pos();
    // The window moves and is clicked: the torn-off popover stays where it is, open.
    w.window.move(w.window.pos() + QPoint(120, 80));
    QTest::mouseClick(w.window.contentView(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(p->isShown());
    EXPECT_EQ(p->pos(), at);
    // Its controls still show and set the document's scale.
    chrome::ScaleViewController* scale = w.window.scaleViewController();
    scale->field->setValue(55);
    EXPECT_EQ(w.doc.scale(), 55);
    w.doc.setScale(30);
    EXPECT_EQ(scale->field->value(), 30);
    // The window closes: so does the popover, with the document let go.
    w.window.windowWillClose();
    EXPECT_FALSE(p->isShown());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w.window.contentController(WC::kScale)->representedObject(), nullptr);
}

TEST_F(WindowChrome, CanvasCountsLabelTheToolbar) {
    w.window.setToolbarItemLabel(Shapes::hexagon, "4");
    w.window.setCountTitle("12");
    EXPECT_EQ(w.window.toolbarItem(Shapes::hexagon)->label(), "4");
    EXPECT_EQ(w.window.toolbarDelegate()->countButton->text(), "12");
    // An item not yet on the toolbar is made and labelled all the same.
    w.window.setToolbarItemLabel(Shapes::pentagon, "2");
    EXPECT_EQ(w.window.toolbarDelegate()->existingItem(figures()[Shapes::pentagon].name)->label(), "2");
}

}  // namespace
}  // namespace tavrik
