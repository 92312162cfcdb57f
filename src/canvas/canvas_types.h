#pragma once

// The small values and interfaces the canvas controller meets the world
// through: input events as plain values (window coordinates, y up), the host
// that is its window, the window controller that holds the tool state, and
// the scheduler that runs the background neighbour search. None of them
// knows about Qt; the Qt view and window implement the interfaces.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tiling/modes.h"
#include "tiling/shapes.h"

namespace tavrik {

class Operation;
class Operations;
class Pattern;
class ViewController;

// Modifier flags with the masks the canvas logic tests. On Linux Alt is
// `option`, Ctrl is `control` (also the shortcut key) and Meta is `function`.
using ModifierFlags = uint32_t;
namespace modifier {
inline constexpr ModifierFlags shift = 0x20000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags option = 0x80000;
inline constexpr ModifierFlags function = 0x800000;
}  // namespace modifier

// Identifies a window; 0 means "no window".
using WindowId = uint64_t;

struct MouseEvent {
    Point locationInWindow;  // window coordinates, y up
    ModifierFlags modifiers = 0;
    int clickCount = 1;
    WindowId window = 0;
};

struct ScrollEvent {
    Point locationInWindow;
    ModifierFlags modifiers = 0;
    double deltaY = 0;  // in notches; positive: rolled towards the user
    WindowId window = 0;
};

// Key characters as the canvas reads them (keypad Enter is 3).
namespace key {
inline constexpr char32_t enter = 3;
inline constexpr char32_t carriageReturn = 13;
inline constexpr char32_t escape = 27;
inline constexpr char32_t upArrow = 0xF700;
inline constexpr char32_t downArrow = 0xF701;
inline constexpr char32_t leftArrow = 0xF702;
inline constexpr char32_t rightArrow = 0xF703;
}  // namespace key

struct KeyEvent {
    std::u32string characters;
    ModifierFlags modifiers = 0;
    WindowId window = 0;
};

// What the current or next gesture on the canvas does; the cursor follows it.
enum class DragAction {
    ignore,
    copy,
    remove,  // the delete zone (`delete` is a C++ keyword)
    cutAndPaste,
    rubberband,
    rightBounds,
    topRightBounds,
    topBounds,
    topLeftBounds,
    leftBounds,
    bottomLeftBounds,
    bottomBounds,
    bottomRightBounds,
    move,
    color,
};

class WindowControllerInterface;

// The canvas's window, as the controller sees it. The Qt view implements it.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // Whether the canvas is shown in a window; without one the view transform is not computed.
    virtual bool isInWindow() const = 0;
    virtual WindowId windowId() const = 0;
    // The content layout rectangle of the window, in window coordinates.
    virtual Rect contentRect() const = 0;
    // The pointer now, outside the event stream, in window coordinates (y up).
    virtual Point mouseLocation() const = 0;
    // The modifiers held now; while a shortcut runs, without the shortcut's own Ctrl.
    virtual ModifierFlags modifierFlags() const = 0;
    virtual void requestRedraw() = 0;
    // The drag action or the colour cursor changed: pick the cursor again.
    virtual void invalidateCursorRects() = 0;
    // The window's controller, when the window has one.
    virtual WindowControllerInterface* windowController() const = 0;
};

// The canvas's Touch Bar item: a scrubber of tile kinds. Kept as a model for
// whatever strip of tools the desktop offers.
struct TouchBarItem {
    static const std::string& identifier();  // the application identifier followed by ".TouchBarItem"
    std::string itemIdentifier;
    std::string customizationLabel;
    std::weak_ptr<ViewController> delegate;
};

// What the canvas asks of its window controller, which holds the tool state
// and the chrome (toolbar, palette, popovers).
class WindowControllerInterface {
public:
    virtual ~WindowControllerInterface() = default;

    virtual std::vector<Shapes> selectedTools() const = 0;
    // Setting it refreshes the toolbar, palette and tool strip.
    virtual void setSelectedTools(const std::vector<Shapes>& tools) = 0;

    virtual PatternMode patternMode() const = 0;
    // Stores the mode and pushes it into the toolbar and into the canvas
    // (setPatternMode, which runs updatePatternLayers), once.
    virtual void setPatternMode(PatternMode mode) = 0;
    virtual double patternAngle() const = 0;
    virtual double patternAngle2() const = 0;

    virtual ShapeMode shapeMode() const = 0;
    // Stores the mode in the window controller and its toolbar, and refreshes the balls tool image.
    virtual void setShapeMode(ShapeMode mode) = 0;
    // Refreshes the shape popover's buttons.
    virtual void updateShapePopover() = 0;

    // The canvas's own angle pattern of the sample kind, which it recomputes
    // in place: the toolbar draws this object whenever it is shown.
    virtual void anglePatternDidChange(std::shared_ptr<Pattern> pattern) = 0;

    // The toolbar's tile count; and the label of a kind's toolbar item (none may exist).
    virtual void setCountTitle(const std::string& title) = 0;
    virtual void setToolbarItemLabel(Shapes kind, const std::string& label) = 0;
    // The palette recomputes its items, section names, segment menus and selection.
    virtual void updatePalette() = 0;

    // Whether the toolbar's colour well is active (colour painting mode).
    virtual bool isColorWellActive() const = 0;

    virtual void setTouchBarItem(std::any item) = 0;

    // Shows the colour chooser beside the window's content; one already shown stays as it is.
    virtual void showColorPopover() {}
    // The name the window shows for its document; empty when it has none.
    virtual std::string documentDisplayName() const { return {}; }
};

// Runs the canvas's neighbour operations. Production queues them on the
// canvas's serial queue; tests hold them and run them on demand.
class NeighborScheduler {
public:
    virtual ~NeighborScheduler() = default;
    virtual void addOperation(std::shared_ptr<Operation> operation) = 0;
    virtual void cancelAllOperations() = 0;
    virtual void cancelOperations(const std::function<bool(const Operation&)>& matching) = 0;
    // `ready` is called on the main thread once the operations queued so far have run.
    virtual void setResultsReady(std::function<void()> ready) = 0;
};

// The production scheduler: the canvas's `Operations` queue, with results
// announced through the main-thread queue.
std::unique_ptr<NeighborScheduler> makeQueueScheduler();

}  // namespace tavrik
