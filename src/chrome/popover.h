#pragma once

// A popover: a frameless window shown beside an anchor rectangle on a
// preferred edge, flipped to the other side when there is no room there and
// kept on the screen, with an arrow pointing at the anchor. A transient
// popover closes on a press outside it, except in the shared colour panel, in
// menus it opened itself or in a tool strip of its own window, and when the
// program is no longer the active one. A detachable one dragged by its
// background becomes a small window of its own that stays open until closed.
// Its content controller hears when its view appears and disappears.

#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

namespace tavrik::chrome {

// The platform's rectangle edges, in window terms: MaxY is the edge towards
// the bottom of the screen for a toolbar item (the popover hangs below it).
enum class RectEdge { minX, minY, maxX, maxY };

// What the popover is shown relative to: a toolbar item or control, beside
// which it goes; or the window's content, inside which it goes against the
// preferred edge (MaxY at the top edge, MaxX at the right edge).
enum class AnchorKind { item, contentView };

struct Placement {
    QRect frame;    // global, y down
    RectEdge edge;  // the edge it ended up on
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Where a popover of `size` goes. `anchor` and `screen` are global rectangles.
Placement placePopover(const QRect& anchor, AnchorKind kind, QSize size, RectEdge preferred, const QRect& screen);

// The arrow of a placed popover, part of its frame: beside an item, on the
// side facing the item and pointing at the item's middle as far as the
// frame's rounded corners let it; inside a window's content, on the side
// against the edge, at its middle.
struct Arrow {
    enum class Side { top, bottom, left, right };
    Side side = Side::top;
    QPoint tip;  // global; on the frame's outer line (one past its last pixel at the bottom and right)
    friend bool operator==(const Arrow&, const Arrow&) = default;
};
Arrow arrowOf(const Placement& placement, const QRect& anchor, AnchorKind kind);
// The side of the frame an arrow has for a popover placed on an edge.
Arrow::Side arrowSide(RectEdge edge, AnchorKind kind);

inline constexpr int kArrowLength = 9;     // how far the tip stands out of the frame's body
inline constexpr int kArrowHalfWidth = 9;  // half its base
inline constexpr int kCornerRadius = 6;

// The controller of what a popover shows: it makes its view on first use
// and is told around each showing. Base of the popovers' controllers.
class ContentController : public QObject {
    Q_OBJECT
public:
    explicit ContentController(QObject* parent = nullptr);
    ~ContentController() override;

    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }

    QObject* representedObject() const { return representedObject_; }
    void setRepresentedObject(QObject* object) { representedObject_ = object; }

    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

protected:
    // Makes the view, with no parent; the popover takes it in.
    virtual QWidget* loadView();

private:
    QPointer<QWidget> view_;
    QPointer<QObject> representedObject_;
};

class Popover : public QWidget {
    Q_OBJECT
public:
    enum class Behavior { applicationDefined, transient };

    explicit Popover(QWidget* parent = nullptr);
    ~Popover() override;

    // Not owned: whoever made the popover keeps its controller.
    ContentController* contentController() const { return content_; }
    void setContentController(ContentController* controller);

    Behavior behavior() const { return behavior_; }
    void setBehavior(Behavior behavior) { behavior_ = behavior; }

    bool isShown() const { return shown_; }

    // Whether dragging it by its background makes it a window of its own.
    bool isDetachable() const { return detachable_; }
    void setDetachable(bool detachable) { detachable_ = detachable; }
    // A detached popover is a tool window: no arrow, no closing on presses
    // outside it; closing it (its close button, Escape, performClose) makes
    // it a popover again for its next showing.
    bool isDetached() const { return detached_; }
    void detach();
    const Arrow& arrow() const { return arrow_; }

    // Shows beside a rectangle (global coordinates) of `positioningView`;
    // an empty rectangle means the view's bounds. A content anchor is the
    // window itself. Shown again while shown, it only moves.
    void showRelativeTo(const QRect& rect, QWidget* positioningView, RectEdge preferred);
    const Placement& placement() const { return placement_; }

    // Closes with the disappear hooks and `didClose`; nothing when closed.
    void performClose();

    // The shared colour panel, whose presses never close a popover.
    static void setSharedColorPanel(QWidget* panel);
    static QWidget* sharedColorPanel();
    // A window's tool strip, which stands for controls beside the screen:
    // its presses never close a popover of the same window.
    static void addToolStrip(QWidget* strip);

signals:
    void didShow(tavrik::chrome::Popover* popover);
    void didDetach(tavrik::chrome::Popover* popover);
    void didClose(tavrik::chrome::Popover* popover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool isInside(const QWidget* widget) const;
    // The room the arrow takes on the side it is on, or none.
    void setMarginsFor(std::optional<Arrow::Side> side);
    // The bubble: the rounded body and the arrow, in local coordinates.
    QPainterPath bubble() const;

    QPointer<ContentController> content_;
    QPointer<QWidget> positioningView_;
    Behavior behavior_ = Behavior::applicationDefined;
    bool shown_ = false;
    bool detachable_ = false;
    bool detached_ = false;
    Placement placement_{};
    Arrow arrow_{};
    // A drag by the background: where it began and where in the frame it holds it.
    std::optional<QPoint> pressedAt_;
    QPoint grabbed_;
    bool dragging_ = false;
};

}  // namespace tavrik::chrome
