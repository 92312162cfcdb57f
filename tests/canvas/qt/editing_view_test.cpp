// Dragging tiles on the real view: the zones show in the cursor and the
// release commits them.

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "canvas/held_scheduler.h"
#include "canvas/qt/cursors.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "tiling/catalogue.h"

namespace tavrik::qt {
namespace {

// Sends hand-built mouse events through a shown window's view and checks how the canvas beneath
// responds. The fixture lays three 20-unit squares in a row, and its helpers turn canvas points
// into widget pixels so that the tests can state drags in canvas units. Each test moves onto a
// tile, presses, drags and releases, and reads state both during the drag and after it.
class EditingView : public ::testing::Test {
protected:
    EditingView() {
        auto held = std::make_unique<HeldScheduler>();
        window = std::make_unique<WindowController>(std::move(held));
        window->resize(400, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->view();
        canvas = window->canvas();
        window->setPatternMode(PatternMode::shape);
        std::vector<std::shared_ptr<Shape>> tiles;
        for (int x = 0; x < 3; ++x) {
            auto t = shapes::makeShape(Shapes::square);
            // Scaling comes first, so the shift stays in canvas units: tile 2 covers x from 40 to
            // 60. The other way round its shift of 40 would be scaled to 800.
            t->transformation =
                AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(20.0 * x, 0));
            t->updateLayer();
            tiles.push_back(t);
        }
        canvas->setShapes(tiles);
        canvas->renumberTiles();
        canvas->updateBorder();
        canvas->updateTransform(false, 1);
    }
    // Root coordinates have y up and widget coordinates y down, hence the flip: in a view 280
    // high, a root y of 200 gives 80. The result holds only for the current transform, so the
    // tests take their points before dragging.
    QPointF widgetPoint(Vertex p) const {
        const Point w = canvas->layers().tiles()->toRoot().apply({p.x, p.y});
        return QPointF(w.x, view->height() - w.y);
    }
    // `button` is the one that changed and `held` those down afterwards: a move passes no button
    // but left held, a release passes left but none held.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // Canvas units to widget pixels along x.
    double pixelsPerUnit() const { return widgetPoint({1, 0}).x() - widgetPoint({0, 0}).x(); }

    std::unique_ptr<WindowController> window;
    // Borrowed from `window`, as is `canvas`; neither may be used once it is gone.
    View* view = nullptr;
    ViewController* canvas = nullptr;
};

TEST_F(EditingView, DragThroughTheZonesShowsThemAndDeletesAtTheEnd) {
    const QPointF grab = widgetPoint({50, 10});
    const double k = pixelsPerUnit();
    send(QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // The press alone picks up the tile. Without it the steps below would mean nothing, so the
    // test stops here.
    ASSERT_EQ(canvas->marks().moving().size(), 1u);
    const struct {
        // Measured from the grab point, not from the previous step: from x = 50 the pointer
        // reaches 60, 90 and 120.
        double units;
        DragAction zone;
        Qt::CursorShape cursor;
    } steps[] = {
        {10, DragAction::ignore, Qt::ArrowCursor},
        {40, DragAction::copy, Qt::DragCopyCursor},
        {70, DragAction::remove, Qt::ForbiddenCursor},  // one tile: no cut zone
    };
    for (const auto& s : steps) {
        send(QEvent::MouseMove, grab + QPointF(s.units * k, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(canvas->dragAction(), s.zone) << s.units;
        EXPECT_EQ(view->cursor().shape(), s.cursor) << s.units;
    }
    send(QEvent::MouseButtonRelease, grab + QPointF(70 * k, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas->tiles().size(), 2u);
    EXPECT_EQ(canvas->dragAction(), DragAction::ignore);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    for (const auto& t : canvas->tiles()) EXPECT_EQ(t->status(), ShapeStatus::live);
}

TEST_F(EditingView, ShortDragPutsTheTileBackUnchanged) {
    const QPointF grab = widgetPoint({30, 10});
    const double k = pixelsPerUnit();
    send(QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Less than one tile side: the pointer goes from x = 30 to 45, and the release there must
    // commit nothing.
    send(QEvent::MouseMove, grab + QPointF(15 * k, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(canvas->layers().marks()->hidden());
    send(QEvent::MouseButtonRelease, grab + QPointF(15 * k, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas->tiles().size(), 3u);
    EXPECT_FALSE(canvas->layers().marks()->hidden());
    // The count alone would not show a tile whose layer was left outside the tiles' container.
    EXPECT_EQ(canvas->tiles()[1]->layer()->superlayer(), canvas->layers().tiles().get());
    EXPECT_FALSE(canvas->tiles()[1]->marked) << "a drag is no click";
}

}  // namespace
}  // namespace tavrik::qt
