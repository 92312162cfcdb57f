/*
 * Drives the toolbar, the delegate that makes its items and the model that lists the shown
 * identifiers through real widgets and synthetic mouse events. The fixture fills the delegate's
 * actions with lambdas that append to a recorder, and the tests compare its log exactly, so an
 * extra call fails as surely as a lost one. Items are made on first request and then kept by the
 * delegate, which makes order matter: members such as patternTool and countButton stay null until
 * item() or a Toolbar has asked for them. Pictures are compared by cache key to see whether an
 * icon was replaced, and by rendered pixels where two icons are drawn separately. The last tests
 * put in-memory settings behind the model and the bar in a main window.
 */
#include "chrome/toolbar.h"

#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "chrome/drawn_icon.h"
#include "chrome/tool_images.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {
namespace {

namespace tb = toolbar;

// Records what the buttons and gestures ask for, in order.
struct Recorder {
    std::vector<std::string> log;
    // Filled by the actions made with named() alone. selectTool has no sender to record, so this
    // list can be empty while the log is not.
    std::vector<QWidget*> senders;
    // One state per gesture callback, copied when the callback runs, because the same gesture
    // object goes on to other states afterwards.
    std::vector<PressAndHold::State> gestureStates;

    // The lambdas keep a pointer to this recorder, so it must stay at the same address for as long
    // as the actions can be called.
    void fill(ToolbarActions& a) {
        a.selectTool = [this](int tag, Qt::KeyboardModifiers m) {
            // The entry carries the tag, then " shift" if that modifier was held: tag 1 pressed
            // with Shift gives "selectTool 1 shift". Other modifiers leave no trace in the log.
            log.push_back("selectTool " + std::to_string(tag) + (m & Qt::ShiftModifier ? " shift" : ""));
        };
        auto named = [this](std::string name) {
            // The name is captured by value, since the outer lambda's parameter is gone by the
            // time a button is pressed.
            return [this, name](QWidget* sender) {
                log.push_back(name);
                senders.push_back(sender);
            };
        };
        auto gesture = [this](std::string name) {
            return [this, name](PressAndHold* g) {
                log.push_back(name);
                gestureStates.push_back(g->state());
            };
        };
        a.share = named("share");
        a.showIconMenu = named("showIconMenu");
        a.showCounts = named("showCounts");
        a.showScaleMenu = named("showScaleMenu");
        a.showRotateMenu = named("showRotateMenu");
        a.selectPattern = named("selectPattern");
        a.selectLines = named("selectLines");
        a.selectCircles = named("selectCircles");
        a.showPatternMenu = gesture("showPatternMenu");
        a.showLinesMenu = gesture("showLinesMenu");
        a.showShapeMenu = gesture("showShapeMenu");
        // Logged under a shorter name than the action's own, and through gesture(), so a hold on
        // the colour well records states and no sender.
        a.selectColorWithGestureRecognizer = gesture("selectColor");
    }
};

// GoogleTest builds a new fixture for every test, so each starts with no items made and an empty
// log.
class ToolbarTest : public testing::Test {
protected:
    void SetUp() override { recorder.fill(delegate.actions); }
    ToolbarDelegate delegate;
    Recorder recorder;
};

TEST_F(ToolbarTest, ItemsAreMadeOnceWithTheirViewInside) {
    ToolbarItem* count = delegate.item("Count");
    ASSERT_TRUE(delegate.countButton);
    // The text marks this very button: had the second lookup rebuilt the view, "17" would be lost.
    delegate.countButton->setText("17");
    EXPECT_EQ(delegate.item("Count"), count);
    EXPECT_EQ(delegate.countButton->text(), "17");
    EXPECT_EQ(count->view(), delegate.countButton.data());
    EXPECT_EQ(count->view()->parentWidget(), count);
    EXPECT_EQ(count->view()->size(), QSize(84, 32));

    // Anything unknown is a label-only item, remembered like the others.
    ToolbarItem* unknown = delegate.item("Gone Kind");
    EXPECT_EQ(unknown->view(), nullptr);
    EXPECT_EQ(unknown->label(), "Gone Kind");
    EXPECT_EQ(delegate.item("Gone Kind"), unknown);
}

TEST_F(ToolbarTest, ToolItemSettings) {
    struct Row {
        std::string id;
        int priority;
        // A default QSize is -1 by -1 and counts as empty, so rows with {} skip the minimum size
        // check below.
        QSize minimum;
        const char* image;  // a named picture, or none
    };
    const Row rows[] = {
        {"Shapes", 2, {}, "Tools"},   {"Share", 1, {}, "Share"},          {"Shape", 0, {}, "NoPattern"},
        {"Scale", 0, {50, 32}, "Scale"}, {"Rotate", 0, {75, 32}, "Rotate"}, {"Pattern", 0, {}, nullptr},
    };
    for (const Row& r : rows) {
        ToolbarItem* item = delegate.item(r.id);
        EXPECT_EQ(item->visibilityPriority(), r.priority) << r.id;
        EXPECT_EQ(item->label().toStdString(), r.id);
        EXPECT_EQ(item->paletteLabel().toStdString(), r.id);
        if (!r.minimum.isEmpty()) {
            EXPECT_EQ(item->minimumSize(), r.minimum) << r.id;
        }
        if (r.image) {
            // Copies of a QIcon share their cache key while separately built icons do not, so this
            // holds only if the item uses the same icon that namedImage() hands out, not a
            // lookalike.
            EXPECT_EQ(item->image().cacheKey(), namedImage(r.image).cacheKey()) << r.id;
        }
        EXPECT_FALSE(item->image().isNull()) << r.id;
    }
    // These members are filled in when their items are made, so they are compared after the loop
    // has asked for every row.
    EXPECT_EQ(delegate.patternTool, delegate.item("Pattern"));
    EXPECT_EQ(delegate.scaleTool, delegate.item("Scale"));
    EXPECT_EQ(delegate.rotateTool, delegate.item("Rotate"));
    EXPECT_EQ(delegate.ballsTool, delegate.item("Shape"));
    EXPECT_EQ(delegate.item("Color")->view(), delegate.colorWell.data());
}

TEST_F(ToolbarTest, AKindsItemMadeBeforeTheToolbarIsTheOneItShows) {
    ToolbarItem* decagon = delegate.toolbarItem(Shapes::decagon);
    ASSERT_TRUE(decagon);
    EXPECT_EQ(decagon->identifier(), "Decagon");
    EXPECT_EQ(decagon->tag(), 1);
    // A kind without an item gives null, and asking must not create one as a side effect.
    // existingItem() checks that, because unlike item() it looks without making.
    EXPECT_EQ(delegate.toolbarItem(Shapes::multi), nullptr);
    EXPECT_EQ(delegate.existingItem("Multi"), nullptr);
    EXPECT_FALSE(decagon->image().isNull());
    decagon->setLabel("3");  // the canvas's count
    // The second escape is a no-break space. An identifier typed with a plain space is a different
    // string and would get the label-only item for unknown names instead.
    EXPECT_EQ(delegate.item("\u0042ow\u00A0Tie")->tag(), 4);

    tb::Model model;
    model.setCurrent({"Shapes", "Decagon", "FlexibleSpace", "Count"});
    Toolbar bar(&delegate, &model);
    EXPECT_EQ(bar.shownIdentifiers(), model.current());
    EXPECT_TRUE(bar.isAncestorOf(decagon));
    // The label was set before the bar existed, so this shows that building a toolbar adopts the
    // item as it is and does not reset its label.
    EXPECT_EQ(decagon->label(), "3");
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Taken off the toolbar, the item lives on with the delegate.
    model.setCurrent({"Shapes"});
    // The bar lets go of the decagon here. The pointer must remain valid, since the next lines
    // read the label through it.
    bar.reload();
    EXPECT_EQ(delegate.existingItem("Decagon"), decagon);
    EXPECT_EQ(decagon->label(), "3");
}

// A Qt parent deletes its children, so the bar has to give the items back before it is destroyed.
// Otherwise the delegate would be left without them.
TEST_F(ToolbarTest, ItemsOutliveTheirToolbar) {
    tb::Model model;
    {
        Toolbar bar(&delegate, &model);
        // Nothing here asks for the Count item: the bar makes it while being built, because the
        // model's starting list contains it.
        delegate.countButton->setText("5");
    }
    ASSERT_TRUE(delegate.existingItem("Count"));
    EXPECT_EQ(delegate.item("Count")->view(), delegate.countButton.data());
    EXPECT_EQ(delegate.countButton->text(), "5");
    // And a toolbar outlives a delegate that goes first.
    auto early = std::make_unique<ToolbarDelegate>();
    Toolbar bar(early.get(), &model);
    // From here the bar has neither a delegate nor the items that delegate held, yet it must still
    // answer with its identifiers.
    early.reset();
    EXPECT_EQ(bar.shownIdentifiers(), model.current());
}

TEST_F(ToolbarTest, ButtonsActWhenPressed) {
    struct Row {
        std::string id;
        std::string action;
    };
    const Row rows[] = {{"Shapes", "showIconMenu"}, {"Count", "showCounts"},       {"Share", "share"},
                        {"Scale", "showScaleMenu"}, {"Rotate", "showRotateMenu"}, {"Pentagon", "selectTool 2"}};
    for (const Row& r : rows) {
        recorder.log.clear();
        recorder.senders.clear();
        QWidget* button = delegate.item(r.id)->view();
        QTest::mousePress(button, Qt::LeftButton);
        // The whole log is compared before the release, so the action must have run on the press,
        // and once.
        EXPECT_EQ(recorder.log, std::vector<std::string>{r.action}) << r.id;
        // The Pentagon row logs "selectTool 2" and no sender, so it skips this check.
        if (!recorder.senders.empty()) {
            EXPECT_EQ(recorder.senders[0], button);
        }
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(recorder.log.size(), 1u) << r.id;  // nothing more on release
    }
    recorder.log.clear();
    QTest::mousePress(delegate.item("Decagon")->view(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"selectTool 1 shift"});
}

// Each button has to tell three endings of a press apart: released early over the button, held
// past 200 ms, and released elsewhere. Each pass of the loop plays all three in that order.
TEST_F(ToolbarTest, ModeButtonsCycleOnAShortClickAndOpenOnAHold) {
    const std::pair<std::string, std::string> rows[] = {
        {"Pattern", "Pattern"}, {"Lines", "Lines"}, {"Shape", "Shape"}};
    for (const auto& [id, name] : rows) {
        SCOPED_TRACE(id);
        auto* button = qobject_cast<ToolButton*>(delegate.item(id)->view());
        ASSERT_TRUE(button && button->holdGesture());
        EXPECT_EQ(button->holdGesture()->minimumPressDuration(), 200);
        // The action of a short click does not always follow the identifier: Shape runs
        // selectCircles, although its menu action is showShapeMenu.
        const std::string select = id == "Pattern" ? "selectPattern" : id == "Lines" ? "selectLines" : "selectCircles";
        const std::string open = "show" + name + "Menu";

        recorder.log.clear();
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(recorder.log.empty());  // not on the press
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(recorder.log, std::vector<std::string>{select});

        recorder.log.clear();
        recorder.gestureStates.clear();
        QTest::mousePress(button, Qt::LeftButton);
        // This wait runs the event loop, which the hold's timer needs in order to fire. It ends at
        // the first log entry, so the button is still down when the gesture begins and the release
        // below adds the second entry.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), size_t(1), 5000);
        QTest::mouseRelease(button, Qt::LeftButton);
        // The hold opened the popover; its release does not also cycle the mode.
        EXPECT_EQ(recorder.log, (std::vector<std::string>{open, open}));
        EXPECT_EQ(recorder.gestureStates, (std::vector<PressAndHold::State>{PressAndHold::State::began,
                                                                            PressAndHold::State::ended}));

        // A click that ends off the button does nothing.
        recorder.log.clear();
        QTest::mousePress(button, Qt::LeftButton);
        // The point (100, 100) lies in the button's own coordinates, beyond its edge. The press is
        // also too short to count as a hold, so neither action may run.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_TRUE(recorder.log.empty());
    }
}

TEST_F(ToolbarTest, TheColourWellOpensOnALongerHold) {
    // Called for its effect: it makes the item and with it the colour well used below.
    delegate.item("Color");
    auto* gesture = delegate.colorWell->findChild<PressAndHold*>();
    ASSERT_TRUE(gesture);
    EXPECT_EQ(gesture->minimumPressDuration(), 400);
    QTest::mousePress(delegate.colorWell, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), size_t(1), 5000);
    QTest::mouseRelease(delegate.colorWell, Qt::LeftButton);
    // Only the first state is checked, as the release may add further ones.
    EXPECT_EQ(recorder.gestureStates.front(), PressAndHold::State::began);
    // The hold opened the colour popover; it did not also activate the well.
    EXPECT_FALSE(delegate.colorWell->isActive());
    // A plain click activates it, and another lets it go.
    QTest::mouseClick(delegate.colorWell, Qt::LeftButton);
    EXPECT_TRUE(delegate.colorWell->isActive());
    QTest::mouseClick(delegate.colorWell, Qt::LeftButton);
    EXPECT_FALSE(delegate.colorWell->isActive());
}

TEST_F(ToolbarTest, PatternForToolFollowsTheMode) {
    // The pentagon shows the lines of the modes that draw the catalogue's
    // patterns; the angle modes show the shared angle pattern.
    const Pattern* strapwork = figures()[Shapes::pentagon].pattern.get();
    // Raw pointers are enough, because the test asks for the identical object and not for equal
    // lines. The catalogue and the delegate keep the patterns alive.
    const Pattern* star = figures()[Shapes::pentagon].starPattern.get();
    const Pattern* angle = delegate.anglePattern.get();
    const struct {
        PatternMode mode;
        const Pattern* shown;
    } rows[] = {
        {PatternMode::shapeAndPattern, strapwork},  {PatternMode::shapeAndStarPattern, star},
        {PatternMode::pattern, strapwork},          {PatternMode::starPattern, star},
        {PatternMode::shape, strapwork},            {PatternMode::shapeNoStarPattern, star},
        {PatternMode::shapeAndPattern2, strapwork}, {PatternMode::shapeAndStarPattern2, star},
        {PatternMode::pattern2, strapwork},         {PatternMode::starPattern2, star},
        {PatternMode::shapeNoAngle, angle},         {PatternMode::shapeAndAngle, angle},
        {PatternMode::angle, angle},                {PatternMode::angle2, angle},
        {PatternMode::shapeAndAngle2, angle},
    };
    // Adding a mode without a row here stops the build. The count cannot notice a mode listed
    // twice in place of another.
    static_assert(std::size(rows) == kPatternModeCount);
    for (const auto& row : rows) {
        delegate.patternMode = row.mode;
        EXPECT_EQ(delegate.patternForTool().get(), row.shown) << int(row.mode);
    }
}

TEST_F(ToolbarTest, ImageUpdatesReachOnlyMadeItems) {
    // Before the items exist the updaters do nothing.
    delegate.shapeMode = ShapeMode::balls;
    delegate.updatePatternToolImages();
    delegate.updateAngleToolImages();
    delegate.updateBallsToolImage();
    EXPECT_FALSE(delegate.patternTool);
    EXPECT_FALSE(delegate.ballsTool);

    // A Shape item shows "NoPattern" whatever the mode, until updated.
    EXPECT_EQ(delegate.item("Shape")->image().cacheKey(), namedImage("NoPattern").cacheKey());
    delegate.updateBallsToolImage();
    EXPECT_EQ(delegate.ballsTool->image().cacheKey(), namedImage("Balls").cacheKey());
    // The item and its button each hold an icon, so an update has to reach both.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(delegate.ballsTool->view())->icon().cacheKey(),
              namedImage("Balls").cacheKey());

    // No angle redraw for shapeNoAngle; shapeAndAngle redraws both.
    delegate.item("Pattern");
    delegate.item("Lines");
    delegate.patternMode = PatternMode::shapeNoAngle;
    delegate.updatePatternToolImages();
    const qint64 pattern = delegate.patternTool->image().cacheKey();
    const qint64 lines = delegate.linesTool->image().cacheKey();
    // A new pattern object gives the updater something to redraw. If it ignored the mode, both
    // keys would change in the shapeNoAngle check that follows.
    delegate.anglePattern = std::make_shared<Pattern>();
    delegate.updateAngleToolImages();
    EXPECT_EQ(delegate.patternTool->image().cacheKey(), pattern);
    EXPECT_EQ(delegate.linesTool->image().cacheKey(), lines);
    delegate.patternMode = PatternMode::shapeAndAngle;
    delegate.updateAngleToolImages();
    // A redraw builds a new icon with a new key, so this detects the redraw itself, whether or not
    // the picture looks different.
    EXPECT_NE(delegate.patternTool->image().cacheKey(), pattern);
    EXPECT_NE(delegate.linesTool->image().cacheKey(), lines);
}

TEST_F(ToolbarTest, StarOutlineModeDrawsTheOutlineOnly) {
    // Set before the item is made, because its first picture is drawn from the mode at that
    // moment.
    delegate.patternMode = PatternMode::shapeNoStarPattern;
    ToolbarItem* pattern = delegate.item("Pattern");
    EXPECT_EQ(delegate.patternForTool(), figures().pattern(Shapes::pentagon, true));
    const QImage drawn = renderIcon(pattern->image(), QSize(32, 32));
    // The reference is drawn from an empty pattern, so equal pixels mean that no star lines were
    // painted, although patternForTool() does return the star pattern. Cache keys would differ
    // here even for identical pictures.
    const QImage outline = renderIcon(makeToolImage(std::make_shared<Pattern>(), PatternMode::shape, true, false, false),
                                      QSize(32, 32));
    EXPECT_EQ(drawn, outline);
}

TEST_F(ToolbarTest, SelectedItemLightsUpWhenShown) {
    tb::Model model;
    model.setCurrent({"Shapes", "Count"});
    Toolbar bar(&delegate, &model);
    // Pentagon is not in the shown list yet. The model remembers the selection, and the item
    // lights up once a reload brings it onto the bar.
    bar.setSelectedItemIdentifier("Pentagon");
    EXPECT_EQ(model.selectedItemIdentifier(), "Pentagon");
    model.setCurrent({"Pentagon", "Decagon"});
    bar.reload();
    EXPECT_TRUE(delegate.item("Pentagon")->isSelected());
    bar.setSelectedItemIdentifier("Decagon");
    EXPECT_FALSE(delegate.item("Pentagon")->isSelected());
    EXPECT_TRUE(delegate.item("Decagon")->isSelected());
}

// Ignores the key, so it holds a single list: storing under a second key would overwrite the
// first. Until something is stored it returns no value, which leaves the model on its defaults.
class MemorySettings : public tb::Settings {
public:
    std::optional<std::vector<std::string>> stringList(std::string_view) const override { return stored; }
    void setStringList(std::string_view, const std::vector<std::string>& v) override { stored = v; }
    std::optional<std::vector<std::string>> stored;
};

// A main window with the toolbar of the delegate's items, its list of items
// remembered in memory.
struct ToolbarWindow {
    explicit ToolbarWindow(ToolbarDelegate& delegate) : bar(new Toolbar(&delegate, &model, &window)) {
        window.addToolBar(bar);
    }
    // The order of these members matters. They are initialised from the top down, so the settings
    // exist before the model and the window before the bar. They are destroyed in reverse, so the
    // window deletes the bar, its child, while the model is still there.
    MemorySettings settings;
    tb::Model model{&settings};
    QMainWindow window;
    Toolbar* bar;
};

TEST_F(ToolbarTest, CustomisationDialogEditsAndRemembersTheList) {
    ToolbarWindow w(delegate);
    std::unique_ptr<QDialog> dialog(w.bar->makeCustomizationDialog());
    auto* available = dialog->findChild<QListWidget*>("available");
    auto* shown = dialog->findChild<QListWidget*>("shown");
    ASSERT_TRUE(available && shown);
    // The length of the default list, since nothing has been stored yet. A change to the defaults
    // has to change this number too.
    EXPECT_EQ(shown->count(), 26);
    // Rows come from the item models: palette labels and pictures.
    const auto squares = available->findItems("Square", Qt::MatchExactly);
    ASSERT_EQ(squares.size(), 1);
    EXPECT_FALSE(squares[0]->icon().isNull());
    EXPECT_TRUE(available->findItems("Decagon", Qt::MatchExactly).isEmpty());  // already shown
    EXPECT_EQ(available->findItems("Flexible Space", Qt::MatchExactly).size(), 1);

    // Clearing first leaves row 0 as the sole selection, so the button removes that row and no
    // other.
    shown->clearSelection();
    shown->item(0)->setSelected(true);  // "Shapes"
    QTest::mouseClick(dialog->findChild<QPushButton*>("remove"), Qt::LeftButton);
    available->clearSelection();
    available->findItems("Square", Qt::MatchExactly)[0]->setSelected(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>("add"), Qt::LeftButton);
    EXPECT_FALSE(available->findItems("Shapes", Qt::MatchExactly).isEmpty());
    dialog->accept();

    // The defaults lose their first entry and gain "Square" at the end, so the expected list again
    // has 26 entries.
    std::vector<std::string> want = w.model.defaults();
    want.erase(want.begin());
    want.push_back("Square");
    EXPECT_EQ(w.model.current(), want);
    EXPECT_EQ(w.settings.stored, want);
    EXPECT_EQ(w.bar->shownIdentifiers(), want);
    // The next window's toolbar starts from what was remembered.
    EXPECT_EQ(tb::Model(&w.settings).current(), want);
}

// A count replacing a kind's name keeps the item as wide as it was, so the
// items after it stay where they are.
TEST_F(ToolbarTest, AnItemKeepsItsWidthWhenACountReplacesItsLabel) {
    ToolbarWindow w(delegate);
    QMainWindow& window = w.window;
    // QToolBar moves items that do not fit behind an extension button, so a wide window matters to
    // the positions measured below.
    window.resize(1600, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ToolbarItem* decagon = delegate.item("Decagon");
    ToolbarItem* pentagon = delegate.item("Pentagon");
    // Measured after the window is exposed, when the first layout has been done. Earlier values
    // could change without any label changing.
    const int width = decagon->width();
    const int next = pentagon->mapTo(&window, QPoint()).x();
    // Two texts shorter than the name, then the name itself, so the width must hold both when the
    // label shrinks and when it returns.
    for (const char* label : {"3", "12", "Decagon"}) {
        decagon->setLabel(QString::fromUtf8(label));
        QTest::qWait(50);  // the toolbar lays itself out again in turns of the event loop
        EXPECT_EQ(decagon->width(), width) << label;
        EXPECT_EQ(pentagon->mapTo(&window, QPoint()).x(), next) << label;
    }
}

}  // namespace
}  // namespace tavrik::chrome
