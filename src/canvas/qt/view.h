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
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "canvas/canvas_types.h"
#include "canvas/qt/coverage_masks.h"
#include "platform/layer.h"

class QKeyEvent;
class QMimeData;

namespace tavrik {

class ViewController;

namespace qt {

// --- Translating Qt input into the canvas's event values -----------------

// Alt is Option, Ctrl is Control, Meta is Function. `withoutControl` drops
// Ctrl, for the modifiers seen while a menu shortcut runs.
ModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers, bool withoutControl = false);

// A point of a widget (y down, origin top left) in window coordinates (y up).
Point windowPoint(QPointF widgetPoint, double widgetHeight);

// The characters the canvas reads for a key: Return 13, keypad Enter 3,
// Escape 27, the arrow keys 0xF700 to 0xF703, Backspace 127, Delete 0xF728,
// otherwise the key's text. Empty when the key gives no character.
std::u32string keyCharacters(int key, const QString& text);

// Counts clicks the way the desktop does: a press of the same button close
// in time and place to the previous one continues its series.
class ClickCounter {
public:
    // Returns the click count of a press at `position` (pixels) at `timeMs`.
    int press(Qt::MouseButton button, QPointF position, qint64 timeMs);
    // The count of the last press, which the drags and the release that follow carry.
    int count() const { return count_; }
    void setInterval(int ms) { intervalMs_ = ms; }
    void setDistance(int pixels) { distance_ = pixels; }

private:
    int intervalMs_ = 400;
    int distance_ = 5;
    int count_ = 0;
    Qt::MouseButton button_ = Qt::NoButton;
    QPointF position_;
    qint64 time_ = 0;
};

// While one of these lives, a menu action or shortcut is running: the canvas
// reads the modifiers without the shortcut's own Ctrl, so Ctrl+Z and Ctrl+V
// lay the view out as they would from a menu click.
class ShortcutScope {
public:
    ShortcutScope();
    ~ShortcutScope();
    ShortcutScope(const ShortcutScope&) = delete;
    ShortcutScope& operator=(const ShortcutScope&) = delete;
    static bool active();
};

// The pixels of a picture as the canvas keeps them; none for a null image.
std::shared_ptr<const Bitmap> bitmapFromImage(const QImage& image);

// --- Painting a layer tree with caches -----------------------------------

// Paints layer trees with QPainter, skipping every layer whose painted area
// misses the area being painted, and keeping each shape layer's path in Qt's
// form until the layer's path changes. A container of many layers (the
// tiles' containers) gets a grid of its children's areas, so painting a
// small area looks at the few children there instead of all of them; the
// grid is made again after every change of the tree's content (see
// `contentChanged`) or of the container's children. Given the pixels the
// painter paints on, small shapes are blended from coverage masks instead of
// being rasterised one by one. A layer with a shadow is painted into a
// picture of its own first, whose alpha gives the shadow drawn under it.
// What is drawn are the layers' presented values: those of a running
// animation at the last frame.
class LayerPainter {
public:
    // `area` is in whole device pixels; `pixels`, when given, are the
    // painter's own, which it maps one to one.
    void paint(QPainter& painter, const Layer& root, const AffineTransform& rootToDevice, const QRectF& area,
               const Pixels& pixels = {});
    // Something in the tree other than a hover or mark outline changed.
    void contentChanged() { ++content_; }
    // Makes the grids of the large containers under `root` now.
    void prepareIndexes(const Layer& root);
    // Painters of bands read the grids another painter made (only while that one does not paint).
    void shareIndexesOf(const LayerPainter* source) { shared_ = source; }
    // Whether the root's own sublayers are painted where they are (the
    // retained picture) rather than where their animations show them.
    void setRootSublayersAsHeld(bool held) { rootHeld_ = held; }
    // Forgets the paths of layers that are gone or draw another path now,
    // and converted paths that the last several paints did not use; `now`
    // walks the cache whatever its size (after a whole repaint).
    void prune(bool now = false);
    // Forgets masks once there are many; called once a frame.
    void pruneMasks() { masks_.prune(); }
    size_t cachedPathCount() const { return paths_.size(); }
    size_t maskCount() const { return masks_.maskCount(); }

    static constexpr size_t kIndexedChildren = 128;

private:
    struct CachedPath {
        std::weak_ptr<const Layer> layer;  // gone: the entry is dropped at the next pruning
        Path source;
        FillRule rule = FillRule::nonZero;
        QPainterPath path;     // made when first drawn directly
        bool converted = false;
        int shape = -2;  // its shape among the masks' (-1 none), -2 until asked
        uint64_t shapesEpoch = 0;  // the masks' epoch `shape` was asked in
        Point anchor;
        uint64_t lastUse = 0;
    };
    // The children of one container by area.
    struct ChildIndex {
        uint64_t content = 0;
        size_t count = 0;
        uintptr_t checksum = 0;
        bool sameZ = true;  // the children draw in their own order (a change of z is a change of content)
        std::vector<Rect> bounds;  // in the container's coordinates, by child position
        Rect extent = Rect::null();
        double cell = 1;
        int columns = 0, rows = 0;
        std::vector<std::vector<uint32_t>> cells;
        // Positions of the children that may meet `area`, ascending (drawing order).
        void query(const Rect& area, std::vector<uint32_t>& out) const;
    };
    void paintLayer(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                    const Rect& localArea, float opacity);
    // The layer's own drawing and its sublayers', without its shadow.
    void paintBody(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                   const Rect& localArea, float alpha);
    // The shadow and then the body; false, with nothing drawn, when the
    // shadow shows nothing or cannot be worked out.
    bool paintShadowed(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, const QRectF& area,
                       float alpha);
    void visitChild(QPainter& painter, const Layer& sub, const AffineTransform& toDevice, const QRectF& area,
                    const Rect& localArea, float alpha);
    void paintContents(QPainter& painter, const Layer& layer, const AffineTransform& toDevice, float alpha);
    void paintShape(QPainter& painter, const ShapeLayer& shape, const AffineTransform& toDevice, float alpha, bool fills,
                    bool strokes);
    const ChildIndex& indexOf(const Layer& container);
    CachedPath& cachedOf(const ShapeLayer& layer);

    std::unordered_map<const ShapeLayer*, CachedPath> paths_;
    std::unordered_map<const Layer*, ChildIndex> indexes_;
    CoverageMasks masks_;
    Pixels pixels_;  // of the paint under way
    QRect clip_;
    const LayerPainter* shared_ = nullptr;
    uint64_t content_ = 1;
    uint64_t generation_ = 0;
    uint64_t pruneMark_ = 0;
    size_t prunedCount_ = 0;  // entries left by the last pruning
    std::vector<uint8_t> shadowCoverage_;
    const Layer* root_ = nullptr;  // of the paint under way
    bool rootHeld_ = true;
    // What the painter was last given, to skip setting it again.
    bool transformSet_ = false;
    AffineTransform currentTransform_;
    float currentOpacity_ = 1;
};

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
    // Drops the retained picture: the next paint draws the whole tree.
    void invalidateCache();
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
    void contentChanged();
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
    // The hover and mark outlines, with where they were last seen: damage
    // that is only theirs leaves the painter's grids of tiles as they are.
    struct Outline {
        std::shared_ptr<Layer> layer;
        Rect last;
    };
    std::vector<Outline> outlines_;
    bool contentPending_ = false;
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
