#include <chrono>
#include <thread>

#include "canvas_fixture.h"
#include "platform/operation_queue.h"

namespace tavrik::canvas_testing {
namespace {

// The production scheduler: operations on the canvas's own queue, results
// announced on the main-thread queue, picked up without another pointer move.
TEST(QueueScheduler, ResultsArriveThroughTheMainThreadQueueAndShowUnderThePointer) {
    FakeHost host;
    FakeWindowController window;
    host.controller = &window;
    auto canvas = ViewController::make(&host);
    canvas->viewDidLoad();
    canvas->selectTools({Shapes::square});
    canvas->place(squareOn(0, 0));
    canvas->commitAddedTiles();
    MainThreadQueue::shared().drain();
    const Point at = canvas->layers().tiles()->toRoot().apply({30, 10});
    canvas->mouseMoved(MouseEvent{at, 0, 0, host.id});
    // The main thread never waits for the queue: poll the main-thread queue as an event loop would.
    std::shared_ptr<NeighborModel> shown;
    for (int i = 0; i < 400 && !shown; ++i) {
        MainThreadQueue::shared().drain();
        shown = std::dynamic_pointer_cast<NeighborModel>(canvas->hovered());
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->center().x, 30, 1e-9);
    // Moving on while the queue works, and closing the window, are safe.
    for (int i = 0; i < 20; ++i) canvas->mouseMoved(MouseEvent{{at.x + i, at.y + i}, 0, 0, host.id});
    canvas->windowWillClose();
    canvas.reset();
    MainThreadQueue::shared().drain();  // announcements for a canvas that is gone do nothing
}

}  // namespace
}  // namespace tavrik::canvas_testing
