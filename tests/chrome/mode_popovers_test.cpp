// The pattern, lines and shape popovers: which buttons show and which are on
// for the document's modes, the previews they draw, and what a click does.

#include <QBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include "../support/document_fakes.h"
#include "chrome/drawn_icon.h"
#include "chrome/hover_button.h"
#include "chrome/mode_popovers.h"
#include "chrome/simple_popovers.h"
#include "window_fixture.h"

namespace tavrik {
namespace {

using chrome::Button;
using chrome::tagOf;

// Uses isHidden, which tells whether a widget itself was hidden, so the result does not depend on
// its parents being on screen. The set drops the order of the buttons.
std::set<int> visibleTags(QWidget* stack) {
    std::set<int> out;
    for (QWidget* w : chrome::arrangedSubviews(stack))
        if (!w->isHidden()) out.insert(tagOf(w));
    return out;
}

// Skips views that are not buttons but does count hidden buttons. A test that expects one tag
// therefore also requires the buttons out of sight to be off.
std::set<int> onTags(QWidget* stack) {
    std::set<int> out;
    for (QWidget* w : chrome::arrangedSubviews(stack))
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isChecked()) out.insert(tagOf(w));
    return out;
}

// Each test gets its own document and window, so modes and undo steps do not carry over.
class ModePopovers : public ::testing::Test {
protected:
    DocumentWindow w;
};

TEST_F(ModePopovers, PatternPopoverOffersTheFiveModesOfTheFamily) {
    w.open(WindowController::kPattern);
    QWidget* stack = w.window.patternViewController()->stackView;
    ASSERT_NE(stack, nullptr);
    // Neighbouring rows have different sets of visible buttons, so every step has to hide one
    // family and show another, including the return to families shown before.
    const struct {
        PatternMode mode;
        std::set<int> visible;
    } rows[] = {
        {PatternMode::shape, {1, 3, 5, 7, 9}},
        {PatternMode::angle2, {11, 12, 13, 14, 15}},
        {PatternMode::starPattern2, {2, 4, 6, 8, 10}},
        {PatternMode::shapeAndPattern, {1, 3, 5, 7, 9}},
        {PatternMode::shapeNoAngle, {11, 12, 13, 14, 15}},
    };
    for (const auto& row : rows) {
        // The document's setter pushes through the window controller.
        w.doc.setPatternMode(row.mode);
        EXPECT_EQ(visibleTags(stack), row.visible) << pattern_mode::rawValue(row.mode);
        // The tag of a pattern button equals the raw value of its mode, which is why the expected
        // tag can be computed here.
        EXPECT_EQ(onTags(stack), std::set<int>{pattern_mode::rawValue(row.mode)}) << pattern_mode::rawValue(row.mode);
    }
}

TEST_F(ModePopovers, ClickingAModeButtonIsTheDocumentsUndoableAction) {
    w.open(WindowController::kPattern);
    w.doc.setPatternMode(PatternMode::shape);
    // Closes the group that holds the set-up change, so that the undo below takes back the click
    // alone.
    w.doc.undoManager()->closeEventGroup();
    QAbstractButton* pattern2 = nullptr;
    // 9 is the tag, and so the raw value, of pattern2. The cast gives null if the view with that
    // tag is no button, which the ASSERT catches.
    for (QWidget* b : chrome::arrangedSubviews(w.window.patternViewController()->stackView))
        if (tagOf(b) == 9) pattern2 = qobject_cast<QAbstractButton*>(b);
    ASSERT_NE(pattern2, nullptr);
    pattern2->click();
    EXPECT_EQ(w.doc.patternMode(), PatternMode::pattern2);
    // The toolbar keeps its own copy of the mode, and the click has to reach it through the
    // document.
    EXPECT_EQ(w.window.toolbarDelegate()->patternMode, PatternMode::pattern2);
    w.doc.undoManager()->closeEventGroup();
    EXPECT_EQ(w.doc.undoManager()->undoActionName(), "Change Pattern");
    w.doc.undoManager()->undo();
    EXPECT_EQ(w.doc.patternMode(), PatternMode::shape);
    // After the undo the button of the shape mode, tag 5, must be on again: the popover follows
    // the document on undo as well as on a click.
    EXPECT_EQ(onTags(w.window.patternViewController()->stackView), std::set<int>{5});
}

// A click on a mode button sets the document's mode; a click on the one
// already on leaves it on, in each of the three popovers.
TEST_F(ModePopovers, AClickLeavesExactlyTheDocumentsModeOn) {
    using WC = WindowController;
    // Looks the stack up anew on each call. Any popover other than pattern and lines counts as the
    // shape one.
    const auto stackOf = [&](int popover) -> QWidget* {
        switch (popover) {
        case WC::kPattern: return w.window.patternViewController()->stackView;
        case WC::kLines: return w.window.linesViewController()->stackView;
        default: return w.window.shapeViewController()->stackView;
        }
    };
    // The rows for the current mode are the delicate ones: a checkable Qt button flips itself when
    // clicked, so a click on the one that is on would turn it off unless the popover set it again.
    // In the lines popover a tag names a family, so angle2 is on as 3.
    const struct {
        const char* name;
        int popover;
        PatternMode startMode;
        int clicked;
        int on;
        PatternMode mode;
    } rows[] = {
        {"pattern: another", WC::kPattern, PatternMode::shape, 9, 9, PatternMode::pattern2},
        {"pattern: the current one", WC::kPattern, PatternMode::pattern2, 9, 9, PatternMode::pattern2},
        {"lines: another family", WC::kLines, PatternMode::shape, 2, 2, PatternMode::shapeNoStarPattern},
        {"lines: the current family", WC::kLines, PatternMode::shapeNoStarPattern, 2, 2, PatternMode::shapeNoStarPattern},
        {"lines: the current angle family", WC::kLines, PatternMode::angle2, 3, 3, PatternMode::angle2},
        {"shape: the current one", WC::kShape, PatternMode::shape, 3, 3, PatternMode::shape},
    };
    // Tag 3 in the shape popover stands for this mode, so the last row clicks the button that is
    // already on.
    w.doc.setShapeMode(ShapeMode::ballsPolygon);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        w.open(row.popover);
        // Set after the popover opens, so the buttons have taken up the start mode by the time the
        // target is clicked.
        w.doc.setPatternMode(row.startMode);
        QAbstractButton* target = nullptr;
        for (QWidget* b : chrome::arrangedSubviews(stackOf(row.popover)))
            if (tagOf(b) == row.clicked) target = qobject_cast<QAbstractButton*>(b);
        ASSERT_NE(target, nullptr);
        // A mouse event rather than click(), so that press and release go through the button's own
        // handling.
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(w.doc.patternMode(), row.mode);
        EXPECT_EQ(onTags(stackOf(row.popover)), std::set<int>{row.on});
        // Closed before the next row, which opens a popover of its own.
        w.window.popover(row.popover)->performClose();
    }
    // The click on the current shape button left the shape mode as it was, and so did the clicks
    // on pattern modes.
    EXPECT_EQ(w.doc.shapeMode(), ShapeMode::ballsPolygon);
}

// The lines popover sets the first pattern angle with a slider, the degree
// text beside it; a drag of the slider is one undo step.
TEST_F(ModePopovers, LinesPopoverSetsThePatternAngle) {
    w.open(WindowController::kLines);
    chrome::LinesViewController* lines = w.window.linesViewController();
    EXPECT_TRUE(lines->angle2view->isHidden());
    chrome::DoubleSlider* slider = lines->angleSlider;
    ASSERT_TRUE(slider && lines->angleTextField);
    // The control belongs to the angle family.
    w.doc.setPatternMode(PatternMode::shapeAndPattern);
    // A mode without an angle pattern disables the slider; shapeAndAngle below enables it again.
    EXPECT_FALSE(slider->isEnabled());
    w.doc.setPatternMode(PatternMode::shapeAndAngle);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->doubleValue(), 90);
    // The text is not the slider's value but 180 minus twice that value: 90 gives 0°, and in the
    // rows below 72 gives 36°, 67.5 gives 45° and 30 gives 120°.
    EXPECT_EQ(lines->angleTextField->text(), QString::fromUtf8("0°"));

    const struct {
        double angle;
        const char* text;
    } rows[] = {{72, "36°"}, {67.5, "45°"}, {30, "120°"}};
    for (const auto& row : rows) {
        // Closing the group on both sides makes each value a step of its own, and the action name
        // read below is that of this change.
        w.doc.undoManager()->closeEventGroup();
        // The slider's integer value counts tenths of a degree, so 67.5 is set as 675.
        slider->setValue(int(row.angle * 10));
        w.doc.undoManager()->closeEventGroup();
        EXPECT_EQ(w.doc.patternAngle(), row.angle);
        EXPECT_EQ(w.window.patternAngle(), row.angle);
        EXPECT_EQ(lines->angleTextField->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(w.doc.undoManager()->undoActionName(), "Change Pattern Angle");
    }
    // The document's own changes show on the control.
    w.doc.setPatternAngle(60);
    EXPECT_EQ(slider->doubleValue(), 60);
    EXPECT_EQ(lines->angleTextField->text(), QString::fromUtf8("60°"));

    // A drag: many values, one step back to where it began.
    w.doc.undoManager()->closeEventGroup();
    // Marks the start of a drag. The single undo step depends on the slider being down while the
    // values change.
    slider->setSliderDown(true);
    for (double angle : {55.0, 50.0, 45.0}) {
        slider->setValue(int(angle * 10));
        // Closes the group after each value, as separate events would, so the single step has to
        // come from the handling of the drag and not from one open undo group.
        w.doc.undoManager()->closeEventGroup();
    }
    slider->setSliderDown(false);
    EXPECT_EQ(w.doc.patternAngle(), 45);
    // One undo goes back to 60, the value before the drag, and not to 50, the value before the
    // last move.
    w.doc.undoManager()->undo();
    EXPECT_EQ(w.doc.patternAngle(), 60);
    EXPECT_EQ(slider->doubleValue(), 60);
    // Redo restores the end of the drag without passing through 55 and 50.
    w.doc.undoManager()->redo();
    EXPECT_EQ(w.doc.patternAngle(), 45);
}

TEST_F(ModePopovers, LinesPopoverIsOnByPositionNotByTag) {
    w.open(WindowController::kLines);
    chrome::LinesViewController* lines = w.window.linesViewController();
    EXPECT_TRUE(lines->angle2view->isHidden());
    // A stack ordered by tags 2, 1, 3, with a plain view that must not count.
    auto* stack = new QWidget(lines->view());
    // The stack and its items belong to the lines view through their Qt parents, so nothing here
    // is deleted by hand.
    auto* layout = new QHBoxLayout(stack);
    for (int tag : {2, 0, 1, 3}) {
        // Tag 0 makes a plain widget between the first and the second button. If it took up a
        // position, starPattern would fall on it and no button would be on.
        QWidget* item = tag == 0 ? new QWidget : new Button;
        chrome::setTag(item, tag);
        layout->addWidget(item);
    }
    // From here on the controller updates this stack, so the modes below are set only after the
    // swap.
    lines->stackView = stack;
    const struct {
        PatternMode mode;
        int on;
    } rows[] = {
        {PatternMode::starPattern, 1},  // second button
        {PatternMode::shape, 2},         // first button
        {PatternMode::angle, 3},         // third button
    };
    for (const auto& row : rows) {
        w.doc.setPatternMode(row.mode);
        EXPECT_EQ(onTags(stack), std::set<int>{row.on}) << pattern_mode::rawValue(row.mode);
    }
}

TEST_F(ModePopovers, ShapePopoverTurnsOnTheTagOfTheShapeMode) {
    w.open(WindowController::kShape);
    QWidget* stack = w.window.shapeViewController()->stackView;
    // Counted before the extra buttons are added: one button for each shape mode.
    EXPECT_EQ(chrome::arrangedSubviews(stack).size(), 5u);
    // Tags outside 1 to 5 are always off.
    for (int tag : {0, 6}) {
        auto* extra = new QPushButton(stack);
        extra->setCheckable(true);
        // The extra buttons start checked, so they end up off only if the popover turns them off
        // itself.
        extra->setChecked(true);
        chrome::setTag(extra, tag);
        stack->layout()->addWidget(extra);
    }
    // Tags count from 1 and the modes from 0, so raw 3 goes with ShapeMode(2).
    for (int raw = 1; raw <= kShapeModeCount; ++raw) {
        w.doc.setShapeMode(ShapeMode(raw - 1));
        EXPECT_EQ(onTags(stack), std::set<int>{raw}) << raw;
        EXPECT_EQ(w.window.toolbarDelegate()->shapeMode, ShapeMode(raw - 1));
    }
}

TEST_F(ModePopovers, ClosedPopoversLeaveTheirButtonsAlone) {
    chrome::Popover* p = w.open(WindowController::kPattern);
    w.doc.setPatternMode(PatternMode::shape);
    p->performClose();
    // Closing the popover clears the represented object, which cuts it off from later changes of
    // the document.
    EXPECT_EQ(w.window.patternViewController()->representedObject(), nullptr);
    w.doc.setPatternMode(PatternMode::angle);
    // The document is now in the angle mode, but tag 5, the shape mode, is still on from before
    // the close.
    EXPECT_EQ(onTags(w.window.patternViewController()->stackView), std::set<int>{5});
}

TEST_F(ModePopovers, AnglePreviewsRedrawForANewAngle) {
    w.open(WindowController::kPattern);
    // Set first because the button with tag 13 is among those shown for the angle family.
    w.doc.setPatternMode(PatternMode::shapeAndAngle);
    QAbstractButton* angle = nullptr;
    for (QWidget* b : chrome::arrangedSubviews(w.window.patternViewController()->stackView))
        if (tagOf(b) == 13) angle = qobject_cast<QAbstractButton*>(b);
    ASSERT_NE(angle, nullptr);
    const QImage before = chrome::renderIcon(angle->icon(), QSize(32, 32), 2);
    // A copy of the icon taken before the change. QIcon copies share their engine, so drawing the
    // copy later shows whether the picture is made when it is painted.
    const QIcon shown = angle->icon();
    w.doc.setPatternAngle(60);
    // The icon made before the change draws the recomputed pattern too.
    EXPECT_NE(chrome::renderIcon(shown, QSize(32, 32), 2), before);
    w.doc.setPatternAngle(90);
    // Going back to 90, the angle at the start, gives the very same picture, so the drawing
    // depends on the angle and not on the changes in between.
    EXPECT_EQ(chrome::renderIcon(angle->icon(), QSize(32, 32), 2), before);
}

// Pointer moves over a popover reach the document, except over the counts.
TEST(PopoverMouseMoves, ReachTheDocumentExceptFromTheCounts) {
    Document doc;
    // Stands in for the canvas and writes down the calls that reach it; the log is what the test
    // reads.
    testing_support::RecordingCanvas canvas(&doc);
    doc.setViewController(&canvas);
    // Takes one function that finds the document and one that turns a global screen point into a
    // document point. This one flips y, so (10, 10) becomes (10, -10).
    chrome::RepresentedDocument represented([&] { return &doc; }, [](QPoint g) -> std::optional<Point> {
        return Point{double(g.x()), double(-g.y())};
    });
    chrome::PatternViewController pattern;
    chrome::CountViewController counts;
    // Both controllers get the same set-up and the same event, so only the kind of controller can
    // make the difference.
    for (chrome::ContentController* c : std::initializer_list<chrome::ContentController*>{&pattern, &counts}) {
        c->setRepresentedObject(&represented);
        c->view()->resize(100, 50);
        c->view()->show();
        c->viewDidAppear();
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), c->view()->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take the event over, so a local event
        // is fine and the log is complete straight after.
        QCoreApplication::sendEvent(c->view(), &move);
    }
    // Two events were sent and one arrived.
    ASSERT_EQ(canvas.log.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(canvas.log.front().rfind("mouseMoved ", 0), 0u);
    // No represented document: nothing.
    pattern.setRepresentedObject(nullptr);
    pattern.mouseMoved(QPoint(1, 1));
    EXPECT_EQ(canvas.log.size(), 1u);
    // The canvas is destroyed before the document, being declared after it. Detaching it keeps the
    // document from holding a pointer to a dead object.
    doc.setViewController(nullptr);
}

}  // namespace
}  // namespace tavrik
