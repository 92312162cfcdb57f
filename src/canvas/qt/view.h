#pragma once

// The canvas view of a document window: a widget that paints the canvas
// controller's layer tree and hands it the window's input as our own event
// values. It keeps a retained picture of the whole tree and repaints only the
// areas the layers report as damaged, so a frame that only moves the hover
// highlight redraws the few tiles around it and nothing else. A pan (the
// tiling's containers moved by a translation) shifts the picture and paints
// only the strips it uncovers; so that a shift is a whole number of pixels,
// the tiling is drawn with its placement rounded to the pixel grid. The
// tree's animations are timed by the view's clock: while any runs, the view
// paints a frame at the screen's rate, each repainting what they change.
// The picture holds the root's sublayers where they are, not where an
// animation shows them: the view's new fit easing in is the picture moved
// and scaled on screen, with the strips it leaves bare painted afresh.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/canvas_types.h"
#include "canvas/qt/input.h"
#include "platform/layer.h"
#include "platform/qt/layer_painter.h"

class QKeyEvent;
class QMimeData;

namespace tavrik {

class ViewController;

namespace qt {

// --- The widget ---------------------------------------------------------

class View : public QWidget, public CanvasHost {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // Makes the canvas controller of this view (its host is the view) and
    // builds its layer tree; the scheduler defaults to the canvas's own queue.
    void makeController(std::unique_ptr<NeighborScheduler> scheduler = nullptr);
    const std::shared_ptr<ViewController>& controller() const { return controller_; }

    void setWindowController(WindowControllerInterface* controller) { windowController_ = controller; }

    // Opened and closed around every event handed to the canvas, so that one
    // user event makes one undo step.
    void setEventGroupHooks(std::function<void()> begin, std::function<void()> end);

    // CanvasHost
    bool isInWindow() const override { return true; }
    WindowId windowId() const override;
    Rect contentRect() const override;
    Point mouseLocation() const override;
    ModifierFlags modifierFlags() const override;
    void requestRedraw() override;
    // Shows the cursor of the canvas's drag action over the whole view.
    void invalidateCursorRects() override;
    WindowControllerInterface* windowController() const override { return windowController_; }

    // For measurements and tests: paint the retained picture now, as a paint event would.
    void renderNow();
    // What a paint event shows now, in device pixels: the picture, as the
    // animations running place it, over the window's and the document's background.
    QImage renderFrame();
    // Drops the retained picture: the next paint covers the whole window,
    // composing the kept pictures of shadowed layers nothing under changed.
    void invalidateCache();
    // Drops the retained picture and every kept layer picture and shadow:
    // the next paint draws every layer, as after a change of everything.
    void forgetLayerPictures();
    const QImage& cachedImage() const { return cache_; }

    // What times the canvas's animations; the program's clock unless
    // replaced (tests set their own). None: every change shows at once.
    void setAnimationClock(std::shared_ptr<const AnimationClock> clock);
    // The time between two frames of an animation, in milliseconds.
    int frameInterval() const;

    // A drop at a widget point: local image files become the background
    // image, colours paint the tile there. True when any item was a URL.
    // Images are read and decoded away from the window: the last dropped
    // one that is a regular file within the bounds below and decodes becomes
    // the background when it is ready.
    bool performDrop(const QMimeData& dropped, QPointF position);
    // Whether a dropped image is still being read.
    bool dropPending() const { return dropsPending_ > 0; }
    // Told, with the file's name and the reason, when a dropped image is
    // past the bounds; the default shows a message over the window.
    void setDropRefusalHandler(std::function<void(const QString& text, const QString& reason)> handler) {
        dropRefused_ = std::move(handler);
    }
    static constexpr qint64 kMostDroppedBytes = qint64(256) << 20;
    static constexpr qint64 kMostDroppedPixels = 40'000'000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class EventScope;
    void layerDamaged(const Rect& rootRect);
    void layerMoved(const Layer& moved, const AffineTransform& before);
    void updateCache();
    void paintInBands(const QRegion& dirty);
    void paintRows(LayerPainter& painter, uchar* picture, int y0, int y1, const QRegion& pixels);
    // Draws what the widget shows of `region` (widget coordinates).
    void compose(QPainter& p, const QRegion& region);
    // How the animations running move the whole picture on screen (widget
    // coordinates): none when they do not; `mixed` when the root's
    // sublayers do not move as one, or turn.
    std::optional<QTransform> presentedMove(bool& mixed) const;
    // Paints the device pixels given afresh, as the animations show them, into `frame_`.
    void paintAsShown(const QRegion& pixels);
    static QRegion devicePixels(const QRegion& region, qreal dpr);
    // Where the root's sublayers were when the picture was painted.
    void notePlacements();
    // The translation, in device pixels, that takes the picture's sublayers of
    // the root to where they are now; none when they moved otherwise.
    std::optional<QPointF> currentShift() const;
    // The sub-pixel offset that puts the tiling's origin on the pixel grid.
    QPointF snapOffset() const;
    // Root coordinates (y up) to device pixels, the snap included.
    AffineTransform rootToDevice(double pixelsPerUnit) const;
    MouseEvent mouseEvent(const QMouseEvent& event, int clickCount) const;

    std::shared_ptr<ViewController> controller_;
    WindowControllerInterface* windowController_ = nullptr;
    std::function<void()> beginGroup_, endGroup_;

    LayerPainter painter_;
    std::vector<LayerPainter> bandPainters_;  // one per band of a whole repaint
    LayerPainter shownPainter_;               // what the picture does not hold during a move
    QImage frame_;                            // its pixels
    QImage cache_;        // the whole tree, device pixels
    QRegion cacheDirty_;  // widget coordinates still to repaint in the cache
    bool cacheValid_ = false;
    bool wholeUpdateRequested_ = false;
    struct Placement {
        std::weak_ptr<Layer> layer;
        AffineTransform toRoot;
    };
    std::vector<Placement> placements_;  // the root's sublayers as the picture shows them
    QPointF snap_;                       // the snap the picture was painted with
    bool moved_ = false;                 // a sublayer of the root moved since the picture
    int damageCount_ = 0;  // rectangles noted since the last paint
    static constexpr int kMaxDamageRects = 256;
    bool advancing_ = false;  // the animations report their frame's damage while the picture is brought up to date
    QTimer frameTimer_;

    void dropFinished(std::shared_ptr<const Bitmap> image, const QString& url, const QString& refusal,
                      const QString& reason);
    int dropsPending_ = 0;
    std::function<void(const QString&, const QString&)> dropRefused_;

    ClickCounter clicks_;
    bool leftDown_ = false;
    // Wheel deltas not yet a whole notch, in eighths of a degree.
    double wheelPending_ = 0;
    bool wheelAlt_ = false;
    static constexpr double kWheelStepPixels = 60;
    // The modifiers of the event being handled, which the canvas reads as "now".
    std::optional<Qt::KeyboardModifiers> eventModifiers_;
    std::optional<QPointF> eventPosition_;
};

}  // namespace qt
}  // namespace tavrik
