/*
 * Drives the canvas with synthetic mouse events to check which object a press takes hold of: a
 * tile, the page or an image. Each test starts from a canvas holding one placed tile, whose undo
 * group is already closed. The tests switch an editing mode on and off and repeat a gesture, so
 * state left by the first half is the starting point of the second.
 */
#include "document_canvas_fixture.h"

namespace tavrik::canvas_testing {
namespace {

class Gestures : public SquareCanvasTest {
protected:
    void SetUp() override {
        SquareCanvasTest::SetUp();
        click({123, 456});
        undo().closeEventGroup();
        // A failure here returns before front() would read an empty vector, and GoogleTest then
        // skips the test body.
        ASSERT_EQ(canvas->tiles().size(), 1u);
        tile = canvas->tiles().front();
    }
    // Press on a window point, drag to another, release.
    void press(Point from, Point to) {
        // The move comes first because hovering already sets the canvas's drag action, before any
        // button is down.
        canvas->mouseMoved(MouseEvent{from, 0, 0, host.id});
        canvas->mouseDown(MouseEvent{from, 0, 1, host.id});
        canvas->mouseDragged(MouseEvent{to, 0, 1, host.id});
        canvas->mouseUp(MouseEvent{to, 0, 1, host.id});
        undo().closeEventGroup();
    }
    std::shared_ptr<Shape> tile;
};

TEST_F(Gestures, PageEditingMakesAPressOnATileCaptureThePage) {
    const Point on = windowPoint(tile->center());
    struct Case {
        const char* name;
        bool editing;
        bool grabs;
    };
    // The order matters: both cases share one canvas, and the second ends the editing that the
    // first began.
    for (const Case& c : {Case{"editing", true, false}, Case{"after editing", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.editing)
            canvas->beginPageEditing();
        else
            canvas->endPageEditing();
        EXPECT_EQ(canvas->pageEditing(), c.editing);
        EXPECT_EQ(canvas->isPageBoundsLayerShown(), c.editing);
        canvas->mouseMoved(MouseEvent{on, 0, 0, host.id});
        canvas->mouseDown(MouseEvent{on, 0, 1, host.id});
        EXPECT_EQ(!canvas->marks().moving().empty(), c.grabs);
        if (c.editing) {
            EXPECT_EQ(document.pageBounds(), canvas->layout().snappedPageBounds()) << "the press took the page";
        }
        canvas->mouseUp(MouseEvent{on, 0, 1, host.id});
        undo().closeEventGroup();
        // A press and release without a drag must neither add nor delete a tile.
        EXPECT_EQ(canvas->tiles().size(), 1u);
        EXPECT_FALSE(canvas->gestureInProgress());
    }
}

TEST_F(Gestures, ImageEditingGivesTheImageHandlesOnlyWhileItLasts) {
    // Without an image the switches change nothing.
    canvas->beginImageEditing();
    EXPECT_FALSE(canvas->hasImage());
    EXPECT_FALSE(canvas->imageEditing());
    canvas->endImageEditing();

    const Rect start{{-50, -25}, {100, 50}};
    auto image = ShapeLayer::make();
    image->setBounds(start);
    canvas->rootLayer()->addSublayer(image);
    canvas->setImageLayer(image, nullptr);
    canvas->setImageSize(PageLayout::ImageSize{200, 100});
    canvas->updateBoundsLayer();
    ASSERT_TRUE(canvas->hasImage());
    EXPECT_FALSE(canvas->imageEditing()) << "an image is not edited until asked";

    // The transform is read at each call, so points follow the layer as it stands then.
    const auto windowOf = [&](Point q) { return image->toRoot().apply(q); };
    canvas->beginImageEditing();
    EXPECT_TRUE(canvas->imageEditing());
    EXPECT_EQ(image->path().boundingBox(), start);
    canvas->mouseMoved(MouseEvent{windowOf({50, 0}), 0, 0, host.id});
    EXPECT_EQ(canvas->dragAction(), DragAction::rightBounds);
    // The right edge lies at x = -50 + 100 = 50; pulling it 5 outwards moves both sides, giving
    // 100 + 2 * 5 = 110.
    press(windowOf({50, 0}), windowOf({55, 0}));
    const Rect resized = image->bounds();
    EXPECT_NEAR(resized.size.width, 110, 1e-6) << "the right edge's handle widens about the centre";

    canvas->endImageEditing();
    EXPECT_FALSE(canvas->imageEditing());
    EXPECT_TRUE(image->path().isEmpty());
    // Starts at 55, where the widened right edge now lies, so a handle still active would be
    // caught.
    press(windowOf({55, 0}), windowOf({60, 0}));
    EXPECT_EQ(image->bounds(), resized) << "a drag after the editing moved the image";
    image->removeFromSuperlayer();
    canvas->setImageLayer(nullptr, nullptr);
}

}  // namespace
}  // namespace tavrik::canvas_testing
