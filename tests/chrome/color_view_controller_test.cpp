// The colour popover: well and picker actions reach the document's setters,
// the two toggles, the tool strip's eight pickers, the shared panel with one
// active well, and one undo step per drag in the panel.

#include "chrome/color_view_controller.h"

#include <QColorDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QTest>

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chrome/color_panel.h"
#include "document/qt/user_prompts.h"
#include "document/document.h"
#include "document_window_fixture.h"

namespace tavrik::chrome {
namespace {

using testing_support::DocumentWindow;

// Compares channel by channel, bounds included, so a tolerance of 0 asks for equal floats and a
// NaN in a channel never matches. Colours read back from a QColor need some tolerance, because it
// stores its channels as integers.
bool sameColor(const Color& a, const Color& b, float tolerance = 1e-4f) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// Binds a popover controller to a real document window and walks it through the calls of being
// shown and closed. The tests call its actions directly and read the result from the document, the
// wells or the shared panel.
class ColorPopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document comes first: viewWillAppear fills the controls from it, and without one the
        // actions reach no document, as ActionsOnlySetTheWell shows.
        colors.setRepresentedObject(doc.represented);
        colors.view();
        colors.viewWillAppear();
    }
    void TearDown() override {
        // The colour panel is one object shared by all tests in the process. Letting go of the
        // wells and closing it here keeps an active well or an open edit from reaching the next
        // test.
        colors.viewDidDisappear();
        ColorPanel::shared().close();
    }
    // Declared before the controller, so it is destroyed after it: members go in reverse order,
    // and the controller must not outlive the document it represents.
    DocumentWindow doc;
    ColorViewController colors;
};

// Any width above zero goes to 0, and everything else, negative and NaN included, goes to 2. The
// earlier width is not remembered: 0.5 becomes 0, and a further toggle would give 2.
TEST_F(ColorPopoverTest, BorderWidthToggle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double before, after;
    } rows[] = {{2, 0}, {0, 2}, {0.5, 0}, {-1, 2}, {nan, 2}};
    for (const auto& row : rows) {
        doc.model().setBorderWidth(row.before);
        colors.toogleBorderWidth();
        EXPECT_EQ(doc.model().borderWidth(), row.after) << row.before;
    }
}

TEST_F(ColorPopoverTest, BackgroundAlphaToggleKeepsTheColourAndIsUndoable) {
    const struct {
        // Any visible alpha drops to 0 and only 0 rises to 1, so a second toggle cannot bring 0.3
        // back; undo has to.
        float alpha, after;
    } rows[] = {{0.3f, 0}, {0, 1}, {1, 0}};
    for (const auto& row : rows) {
        doc.model().setBackgroundColor({0.2f, 0.4f, 0.6f, row.alpha});
        // Ends the setter's undo group, so that the toggle is a step of its own and the undo below
        // takes back the toggle alone, not the row's starting colour with it.
        doc.undo().closeEventGroup();
        colors.toogleBackgroundAlpha();
        doc.undo().closeEventGroup();
        EXPECT_TRUE(sameColor(doc.model().backgroundColor(), {0.2f, 0.4f, 0.6f, row.after})) << row.alpha;
        doc.undo().undo();
        EXPECT_TRUE(sameColor(doc.model().backgroundColor(), {0.2f, 0.4f, 0.6f, row.alpha}));
    }
}

TEST_F(ColorPopoverTest, TheWellsShowTheDocumentsColoursWhenThePopoverAppears) {
    doc.model().setStrokeColor({1, 0, 0, 1});
    doc.model().setShadowColor2({0, 1, 0, 0.5f});
    colors.viewWillAppear();
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::stroke)->color()), {1, 0, 0, 1}));
    // The wider tolerance leaves room for a channel rounded to 8 bits, which is off by at most
    // half of 1/255, about 0.002.
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::shadow2)->color()), {0, 1, 0, 0.5f}, 1e-2f));
    for (int i = 0; i < kColorSlotCount; ++i)
        EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot(i))->color()), documentColor(doc.model(), ColorSlot(i)), 1e-2f)) << i;
}

// While shown, the wells and the tool strip's pickers follow the document,
// whatever changes its colours: the toggles, undo, another control.
TEST_F(ColorPopoverTest, WellsAndPickersFollowTheDocumentWhileShown) {
    auto bar = colors.touchBar();
    auto picker = std::dynamic_pointer_cast<touch::ColorPickerItem>(bar->itemForIdentifier("org.tavrik.Tavrik.strokeColor"));
    auto background = std::dynamic_pointer_cast<touch::ColorPickerItem>(bar->itemForIdentifier("org.tavrik.Tavrik.backgroundColor"));
    ASSERT_TRUE(picker && background);
    int redraws = 0;
    // The callback holds a reference to a local variable, and the bar can keep the picker alive
    // beyond this body, so it is cleared again at the end, before TearDown runs.
    picker->changed = [&] { ++redraws; };

    // Starts from alpha 0, so the toggle has to show alpha 1 in both the well and the picker, with
    // the other channels unchanged.
    doc.model().setBackgroundColor({0.2f, 0.4f, 0.6f, 0});
    colors.toogleBackgroundAlpha();
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::background)->color()), {0.2f, 0.4f, 0.6f, 1}, 1e-2f));
    EXPECT_TRUE(sameColor(background->color, {0.2f, 0.4f, 0.6f, 1}));

    doc.undo().closeEventGroup();
    doc.model().setStrokeColor({1, 0, 0, 1});
    // Puts the stroke change in a group of its own. Otherwise the undo below could also take back
    // the background toggle, and the comparison with the saved background would fail.
    doc.undo().closeEventGroup();
    EXPECT_TRUE(sameColor(picker->color, {1, 0, 0, 1}));
    const Color before = documentColor(doc.model(), ColorSlot::background);
    doc.undo().undo();  // the stroke colour back
    EXPECT_TRUE(sameColor(picker->color, doc.model().strokeColor()));
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::stroke)->color()), doc.model().strokeColor(), 1e-2f));
    // One redraw for the setter and one for the undo at the least; further ones are allowed.
    EXPECT_GE(redraws, 2);
    EXPECT_TRUE(sameColor(documentColor(doc.model(), ColorSlot::background), before));

    // Closed, the controls are left alone; shown again, they catch up.
    colors.viewDidDisappear();
    doc.model().setStrokeColor({0, 1, 0, 1});
    // The picker must still hold the old colour here, which shows that following the document
    // stopped with viewDidDisappear and was not just late.
    EXPECT_TRUE(sameColor(picker->color, doc.model().strokeColor()) == false);
    colors.viewWillAppear();
    EXPECT_TRUE(sameColor(picker->color, {0, 1, 0, 1}));
    picker->changed = nullptr;
}

// The line width, the outer line width of the double lines and the border
// width are fields of the popover: each applies what is typed once, as one
// undo step under the setter's name, and shows what the document holds.
TEST_F(ColorPopoverTest, WidthFieldsSetTheDocumentsWidthsWithUndo) {
    // The getter and setter are member pointers, so one loop can put all three fields through the
    // same steps.
    const struct {
        const char* name;
        QDoubleSpinBox* field;
        double (Document::*get)() const;
        void (Document::*set)(double);
        const char* typed;
        double value;
        const char* undoName;
    } rows[] = {
        {"line", colors.lineWidthField, &Document::lineWidth, &Document::setLineWidth, "3.5", 3.5, "Change Line Width"},
        {"outer line", colors.lineWidth2Field, &Document::lineWidth2, &Document::setLineWidth2, "1.25", 1.25,
         "Change Outer Line Width"},
        {"border", colors.borderWidthField, &Document::borderWidth, &Document::setBorderWidth, "0", 0,
         "Change Border Width"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.field);
        const double before = (doc.model().*row.get)();
        EXPECT_EQ(row.field->value(), before);
        // Closes whatever group is open, so that the count taken next stands at a step boundary
        // and the edit adds exactly one.
        doc.undo().closeEventGroup();
        const size_t steps = doc.undo().undoCount();
        // With the old text selected, the first key replaces it; otherwise the typed digits would
        // be added to the number already shown.
        row.field->selectAll();
        QTest::keyClicks(row.field, row.typed);
        EXPECT_EQ((doc.model().*row.get)(), before) << "nothing before editing ends";
        QTest::keyClick(row.field, Qt::Key_Return);
        doc.undo().closeEventGroup();
        EXPECT_EQ((doc.model().*row.get)(), row.value);
        // One step for the whole entry, not one per key: "3.5" takes three key presses and then
        // Return.
        EXPECT_EQ(doc.undo().undoCount(), steps + 1);
        EXPECT_EQ(doc.undo().undoActionName(), row.undoName);
        doc.undo().undo();
        EXPECT_EQ((doc.model().*row.get)(), before);
        EXPECT_EQ(row.field->value(), before);
        (doc.model().*row.set)(4);
        EXPECT_EQ(row.field->value(), 4);
    }
    // The border toggle shows in its field too.
    colors.toogleBorderWidth();
    // The loop left the border width at 4 through its last setter call, so the toggle takes it to
    // 0.
    EXPECT_EQ(colors.borderWidthField->value(), 0);
}

// Closing the colour panel lets go of the well it edited, so the toolbar's
// well leaves colour painting on the canvas; a strip picker's edit ends too.
TEST_F(ColorPopoverTest, ClosingThePanelLetsGoOfItsWell) {
    // This well belongs to the window's toolbar and not to the popover, so closing the popover
    // would not release it; closing the panel must.
    ColorWell* toolbarWell = doc.window->toolbarDelegate()->colorWell;
    ColorPanel::shared().attach(toolbarWell);  // as the window's chrome attaches it
    for (ColorWell* well : {toolbarWell, colors.well(ColorSlot::fill)}) {
        well->setActive(true);
        ASSERT_TRUE(ColorPanel::shared().isShown());
        ColorPanel::shared().dialog()->close();  // as the window's close button does
        EXPECT_FALSE(well->isActive());
        EXPECT_EQ(ColorPanel::shared().activeWell(), nullptr);
    }
    EXPECT_FALSE(doc.window->isColorWellActive());
    int picks = 0;
    // Here the panel edits for a callback instead of a well. Closing must drop the callback too,
    // so the later blue reaches nobody and the count stays 0.
    ColorPanel::shared().edit(Qt::red, [&](const QColor&) { ++picks; });
    ColorPanel::shared().dialog()->close();
    ColorPanel::shared().setCurrentColor(Qt::blue);
    EXPECT_EQ(picks, 0);
}

TEST(ColorPopoverIdentifiers, TheBarHasEightPickersWithTheirIdentifiers) {
    EXPECT_EQ(ColorViewController::colorsIdentifier(), "org.tavrik.Tavrik.Colors");
    // ElementsAre checks the order as well as the names. The second shadow colour has a slot and a
    // well but no picker in the bar.
    EXPECT_THAT(ColorViewController::itemIdentifiers(),
                ::testing::ElementsAre("org.tavrik.Tavrik.shapeColor", "org.tavrik.Tavrik.fillColor",
                                       "org.tavrik.Tavrik.fillColor2", "org.tavrik.Tavrik.strokeColor",
                                       "org.tavrik.Tavrik.strokeColor2", "org.tavrik.Tavrik.shadowColor",
                                       "org.tavrik.Tavrik.borderColor", "org.tavrik.Tavrik.backgroundColor"));
}

TEST_F(ColorPopoverTest, PickersCarryLabelKindAndTheDocumentsColour) {
    using Kind = touch::ColorPickerItem::Kind;
    // The rows stand in the order of the bar's items, because the loop below pairs them by index.
    const struct {
        const char* suffix;
        const char* label;
        Kind kind;
        ColorSlot slot;
    } rows[] = {
        {".shapeColor", "Shape Color", Kind::color, ColorSlot::shape},
        {".fillColor", "Fill Color", Kind::color, ColorSlot::fill},
        {".fillColor2", "Inner Fill Color", Kind::color, ColorSlot::fill2},
        {".strokeColor", "Line Color", Kind::strokeColor, ColorSlot::stroke},
        {".strokeColor2", "Inner Line Color", Kind::strokeColor, ColorSlot::stroke2},
        {".shadowColor", "Shadow Color", Kind::strokeColor, ColorSlot::shadow},
        {".borderColor", "Border Color", Kind::strokeColor, ColorSlot::border},
        {".backgroundColor", "Background Color", Kind::color, ColorSlot::background},
    };
    std::shared_ptr<touch::TouchBar> bar = colors.touchBar();
    ASSERT_EQ(bar->customizationIdentifier, "org.tavrik.Tavrik.Colors");
    EXPECT_EQ(bar->defaultItemIdentifiers, bar->customizationAllowedItemIdentifiers);
    const auto items = bar->items();
    // An assertion, not an expectation: the loop indexes eight items and must not run on a shorter
    // list.
    ASSERT_EQ(items.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        auto picker = std::dynamic_pointer_cast<touch::ColorPickerItem>(items[i]);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->identifier(), touch::bundleIdentifier(rows[i].suffix));
        EXPECT_EQ(picker->customizationLabel, rows[i].label);
        EXPECT_EQ(picker->kind(), rows[i].kind) << rows[i].label;
        EXPECT_TRUE(sameColor(picker->color, documentColor(doc.model(), rows[i].slot)));
    }
    // Nothing for the second shadow, nor for a stranger.
    EXPECT_EQ(colors.makeItem(*bar, "org.tavrik.Tavrik.shadowColor2"), nullptr);
    EXPECT_EQ(colors.makeItem(*bar, "shapeColor"), nullptr);
}

TEST_F(ColorPopoverTest, APickSetsTheWellThenTheDocument) {
    auto bar = colors.touchBar();
    auto line = std::dynamic_pointer_cast<touch::ColorPickerItem>(bar->itemForIdentifier("org.tavrik.Tavrik.strokeColor"));
    ASSERT_TRUE(line);
    const Color picked{0.25f, 0.5f, 0.75f, 1};
    line->pick(picked);
    doc.undo().closeEventGroup();
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::stroke)->color()), picked, 1e-3f));
    // Tolerance 0 shows that the document receives the picked colour directly. Read back from the
    // well it could differ slightly, which is why the well's own check allows 1e-3.
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), picked, 0));  // the picker's colour itself
    EXPECT_EQ(doc.undo().undoCount(), 1u);
    // The other wells keep theirs.
    EXPECT_FALSE(sameColor(fromQColor(colors.well(ColorSlot::stroke2)->color()), picked, 1e-3f));
}

// The controller gets no represented object. The window's document is there only to show that it
// stays untouched, compared with a freshly made Document.
TEST(ColorPopoverWithoutDocument, ActionsOnlySetTheWell) {
    DocumentWindow doc;
    ColorViewController colors;
    colors.view();
    const Document before = Document();
    colors.colorAction(ColorSlot::border, {1, 0, 1, 1});
    EXPECT_TRUE(sameColor(fromQColor(colors.well(ColorSlot::border)->color()), {1, 0, 1, 1}));
    EXPECT_TRUE(sameColor(doc.model().borderColor(), before.borderColor()));
    const double width = doc.model().borderWidth();
    colors.toogleBorderWidth();
    colors.toogleBackgroundAlpha();
    EXPECT_EQ(doc.model().borderWidth(), width);
    EXPECT_TRUE(sameColor(doc.model().backgroundColor(), before.backgroundColor()));
    EXPECT_TRUE(colors.touchBar()->items().empty());
}

TEST_F(ColorPopoverTest, OneWellIsActiveAtATimeAndReceivesThePanelsColour) {
    ColorPanel& panel = ColorPanel::shared();
    ColorWell* fill = colors.well(ColorSlot::fill);
    ColorWell* border = colors.well(ColorSlot::border);
    fill->setActive(true);
    EXPECT_EQ(panel.activeWell(), fill);
    EXPECT_TRUE(panel.isShown());
    border->setActive(true);
    // Activating a second well releases the first, so the colour set next goes to the border alone
    // and makes a single undo step.
    EXPECT_FALSE(fill->isActive());
    EXPECT_EQ(panel.activeWell(), border);
    panel.setCurrentColor(QColor(255, 0, 0));
    doc.undo().closeEventGroup();
    EXPECT_TRUE(sameColor(doc.model().borderColor(), {1, 0, 0, 1}));
    EXPECT_EQ(border->color(), QColor(255, 0, 0));
    EXPECT_EQ(doc.undo().undoCount(), 1u);
    // Let go: the panel edits no well any more.
    border->setActive(false);
    EXPECT_EQ(panel.activeWell(), nullptr);
    // With no active well the panel's colour has nowhere to go, so the border stays red.
    panel.setCurrentColor(QColor(0, 255, 0));
    EXPECT_TRUE(sameColor(doc.model().borderColor(), {1, 0, 0, 1}));
}

TEST_F(ColorPopoverTest, ADragInThePanelIsOneUndoStep) {
    ColorPanel& panel = ColorPanel::shared();
    const Color original = doc.model().strokeColor();
    colors.well(ColorSlot::stroke)->setActive(true);
    for (int drag = 0; drag < 2; ++drag) {
        panel.beginDrag();
        for (int step = 1; step <= 5; ++step) {
            // The last step of each drag is what counts: 5 * 40 = 200, so the first drag ends at
            // (200, 0, 0) and the second at (200, 100, 0).
            panel.setCurrentColor(QColor(step * 40, drag * 100, 0));
            doc.undo().closeEventGroup();  // every step of a drag is its own event
        }
        panel.endDrag();
    }
    EXPECT_EQ(doc.undo().undoCount(), 2u);
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), fromQColor(QColor(200, 100, 0))));
    doc.undo().undo();
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), fromQColor(QColor(200, 0, 0))));
    doc.undo().undo();
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), original));
    doc.undo().redo();
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), fromQColor(QColor(200, 0, 0))));
    // Outside a drag every pick is a step.
    panel.setCurrentColor(QColor(1, 2, 3));
    doc.undo().closeEventGroup();
    panel.setCurrentColor(QColor(4, 5, 6));
    doc.undo().closeEventGroup();
    // Both drags were undone and one redone, which leaves one step; the two separate picks make it
    // three.
    EXPECT_EQ(doc.undo().undoCount(), 3u);
}

// Answers every prompt at once, since a real dialog would block the run, and keeps the error texts
// so that a test can check that saving reported none.
struct NoDialogs : UserPrompts {
    QStringList errors;
    void showError(QWidget*, const QString& text, const QString& reason) override { errors << text + " " + reason; }
    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::cancel; }
    QString askSavePath(QWidget*, const QString&) override { return {}; }
    QStringList askOpenPaths(QWidget*, const QString&) override { return {}; }
};

// Waits as the application's loop does, so that each user event's undo group closes.
void runLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A file that cannot be opened reads as empty, so a search in it simply fails and the polling loop
// tries again.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ColorPopoverTest, ADragLongerThanTheAutosaveDelaySavesItsLastColour) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("drag.tavrik"));
    auto prompts = std::make_shared<NoDialogs>();
    doc.document.setPrompts(prompts);
    // Saving first gives the document a file to autosave to, with the original stroke colour in it
    // as the baseline for the checks during the drag.
    ASSERT_TRUE(doc.document.saveToPath(file));
    doc.document.setAutosaveDelay(20);
    ColorPanel& panel = ColorPanel::shared();
    colors.well(ColorSlot::stroke)->setActive(true);

    panel.beginDrag();
    for (int step = 1; step <= 4; ++step) {
        panel.setCurrentColor(QColor(step * 50, 0, 0));
        // 80 ms against a delay of 20 ms: an autosave not held back by the drag would have time to
        // write the file between two picks.
        runLoop(80);  // each pick outlasts the autosave delay
        EXPECT_TRUE(doc.document.isEdited()) << "a pick of the drag was not counted, step " << step;
        EXPECT_TRUE(contents(file).contains("strokeColor: 3802DAFF\n")) << "the drag is one gesture: saved during it, step " << step;
    }
    panel.endDrag();
    // Polls for up to about three seconds and stops as soon as the last pick is on disk: 4 * 50 =
    // 200, which is C8 in hexadecimal.
    for (int waited = 0; waited < 3000 && !contents(file).contains("strokeColor: C80000FF\n"); waited += 20) runLoop(20);
    EXPECT_TRUE(contents(file).contains("strokeColor: C80000FF\n")) << contents(file).toStdString();
    EXPECT_FALSE(doc.document.isEdited());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    // Still one undo step, back to where the drag began.
    doc.undo().undo();
    // The same colour as 3802DAFF in the file: 38, 02 and DA are 56, 2 and 218.
    EXPECT_TRUE(sameColor(doc.model().strokeColor(), {56.f / 255, 2.f / 255, 218.f / 255, 1}));
}

TEST_F(ColorPopoverTest, ClosingThePopoverLetsGoOfItsWell) {
    colors.well(ColorSlot::shape)->setActive(true);
    // TearDown calls this again, so closing must also work when no well is active any more.
    colors.viewDidDisappear();
    EXPECT_FALSE(colors.well(ColorSlot::shape)->isActive());
    EXPECT_EQ(ColorPanel::shared().activeWell(), nullptr);
}

}  // namespace
}  // namespace tavrik::chrome
