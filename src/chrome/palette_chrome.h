#pragma once

// Joins the tile palette, the colour controls and the tool strip to a
// document window: the palette and the tile scrubber follow the window's
// selected kinds and the canvas's recounts, the toolbar's colour well shares
// the colour panel with the popover's wells, and the tool strip sits under
// the canvas, off until the View menu's "Show Touch Bar" turns it on.

#include <QObject>
#include <QPointer>

#include <memory>

#include "chrome/tile_scrubber.h"
#include "chrome/touch_bar_strip.h"

class QAction;
class QMenu;

namespace tavrik {
class WindowController;
}

namespace tavrik::chrome {

class PaletteChrome : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window, which becomes its parent.
    static PaletteChrome* install(WindowController& window, QMenu* viewMenu);
    ~PaletteChrome() override;

    TouchBarStrip* strip() const { return strip_; }
    QAction* showTouchBarAction() const { return showTouchBar_; }

private:
    PaletteChrome(WindowController& window, QMenu* viewMenu);
    void selectedToolsChanged();

    WindowController& window_;
    QPointer<TouchBarStrip> strip_;
    QPointer<QAction> showTouchBar_;
    std::unique_ptr<CanvasTouchBar> canvasBar_;
};

}  // namespace tavrik::chrome
