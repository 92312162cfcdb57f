// The canvas's items in the window's menus: validated before they show,
// the Select menu filled from the canvas each time it opens.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "app/canvas_actions.h"
#include "app/menus.h"
#include "platform/bitmap.h"
#include "tiling/shape.h"

namespace tavrik {
namespace {

// Each test gets a fresh window controller and a menu bar built from its router, so checks run
// against the real wiring with no window on screen. Tests find an item, fire the menu's opening
// signal and then read the item's state.
class CanvasMenus : public ::testing::Test {
protected:
    CanvasMenus() : window(std::make_unique<HeldScheduler>()) {
        registerCanvasActions(window.actions(), window);
        parts = buildMenuBar(&bar, window.actions());
        canvas = window.canvas();
    }
    // Searches depth first and matches both name and tag: the Tools items share "selectTool:" and
    // differ only in the tag. It gives nullptr when nothing matches, so callers assert before
    // using the result.
    QAction* find(QMenu* menu, const QString& action, long long tag) {
        for (QAction* item : menu->actions()) {
            if (actionName(item) == action && actionTag(item) == tag) return item;
            if (item->menu())
                if (QAction* inner = find(item->menu(), action, tag)) return inner;
        }
        return nullptr;
    }
    // Emits the signal directly, which runs the slots tied to opening without popping anything up.
    // It reaches this one menu only; a submenu needs its own call.
    static void open(QMenu* menu) {
        emit menu->aboutToShow();
    }
    static std::shared_ptr<Shape> tile(Shapes kind, double x, double turn = 0) {
        auto t = shapes::makeShape(kind);
        t->transformation = AffineTransform::concat(AffineTransform::rotation(turn),
                                                    AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                                            AffineTransform::translation(x, 0)));
        t->updateLayer();
        return t;
    }

    // Declared before bar, so it is built first and destroyed last: the menu items go away while
    // the router they were built on still exists.
    WindowController window;
    QMenuBar bar;
    MenuBarParts parts;
    ViewController* canvas = nullptr;
};

TEST_F(CanvasMenus, ToolsItemsShowPicturesAndCheckTheSelectedKinds) {
    canvas->selectTools({Shapes::square, Shapes::triangle});
    QAction* square = find(parts.tools, "selectTool:", shapes::rawValue(Shapes::square));
    QAction* decagon = find(parts.tools, "selectTool:", shapes::rawValue(Shapes::decagon));
    ASSERT_TRUE(square && decagon);
    open(parts.tools);
    // Items inside a family submenu are validated when that submenu opens.
    for (QAction* item : parts.tools->actions())
        if (item->menu()) open(item->menu());
    EXPECT_TRUE(square->isChecked());
    EXPECT_FALSE(decagon->isChecked());
    EXPECT_FALSE(square->icon().isNull()) << "the kind's picture";
}

TEST_F(CanvasMenus, PasteAndRemoveImageFollowTheCanvas) {
    // The current group is static state shared by all tests in the process. Clearing it first
    // gives paste a known disabled start, and clearing it at the end keeps this group out of later
    // tests.
    MultiShape::setCurrent(nullptr);
    QAction* paste = find(parts.edit, "paste:", 0);
    QAction* removeImage = find(parts.edit, "removeImage:", 0);
    ASSERT_TRUE(paste && removeImage);
    open(parts.edit);
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(removeImage->isEnabled());
    canvas->setImage(std::make_shared<Bitmap>(1, 1, std::vector<uint8_t>{0, 0, 0, 255}), "");
    auto a = tile(Shapes::square, 0), b = tile(Shapes::square, 20);
    // The returned group is not needed here; what counts is that making it gives paste something
    // to offer.
    MultiShape::make(a, {a, b});
    open(parts.edit);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(removeImage->isEnabled());
    EXPECT_TRUE(window.actions().perform("paste:", paste));
    EXPECT_EQ(window.selectedTools(), std::vector<Shapes>{Shapes::multi}) << "the toolbar follows";
    // Enabled states are refreshed on opening, so the menu must open again before isEnabled() can
    // show the effect of the paste.
    open(parts.edit);
    EXPECT_FALSE(paste->isEnabled()) << "pasted already";
    EXPECT_TRUE(window.actions().perform("removeImage:", removeImage));
    EXPECT_FALSE(canvas->layers().image());
    MultiShape::setCurrent(nullptr);
}

TEST_F(CanvasMenus, SelectMenuIsRefilledFromTheCanvasAndMarksTiles) {
    open(parts.select);
    EXPECT_TRUE(parts.select->actions().isEmpty()) << "an empty canvas lists nothing";
    // Later checks use these positions: 0 is the triangle, 1 and 2 are squares with the same
    // orientation, 3 is the turned square. The triangle comes first here but second in the menu,
    // so the menu does not simply follow canvas order.
    canvas->setShapes({tile(Shapes::triangle, 0), tile(Shapes::square, 100), tile(Shapes::square, 200),
                       tile(Shapes::square, 300, 0.5)});
    canvas->renumberTiles();
    canvas->updateBorder();
    canvas->updateCounts();
    open(parts.select);
    open(parts.select);  // opening again does not pile items up
    const auto items = parts.select->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text().toStdString(), shapes::displayName(Shapes::square));
    EXPECT_EQ(items[1]->text().toStdString(), shapes::displayName(Shapes::triangle));
    EXPECT_FALSE(items[0]->icon().isNull());
    QMenu* ways = items[0]->menu();
    ASSERT_TRUE(ways);
    // The whole kind, a separator, then one entry per orientation.
    std::vector<QAction*> orientations;
    // The entry for the whole kind carries no "selectVariant" property, which is how it is told
    // from the orientation entries.
    for (QAction* a : ways->actions())
        if (!a->isSeparator() && a->property("selectVariant").isValid()) orientations.push_back(a);
    ASSERT_EQ(orientations.size(), 2u);
    EXPECT_TRUE(window.actions().perform("selectShapes:", orientations[1]));
    int marked = 0;
    for (const auto& t : canvas->tiles()) marked += t->marked;
    EXPECT_EQ(marked, 1) << "only the turned square";
    EXPECT_TRUE(canvas->tiles()[3]->marked);
    EXPECT_TRUE(window.actions().perform("selectShapes:", ways->actions().front()));
    EXPECT_TRUE(canvas->tiles()[1]->marked && canvas->tiles()[2]->marked && !canvas->tiles()[0]->marked);

    // What a filling made goes with the next one: menus and items stay as many.
    const auto live = [&] {
        // findChildren() searches recursively and sees objects that no longer appear in actions(),
        // so leftovers from an earlier filling are counted too.
        return std::pair(parts.select->findChildren<QMenu*>().size(), parts.select->findChildren<QAction*>().size());
    };
    const auto once = live();
    // One submenu left behind per opening would raise the count by 20. No event loop runs here, so
    // objects merely queued with deleteLater() would still be counted.
    for (int i = 0; i < 20; ++i) open(parts.select);
    EXPECT_EQ(live(), once) << "opening the Select menu leaves its old submenus behind";
}

}  // namespace
}  // namespace tavrik
