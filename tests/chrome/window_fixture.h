#pragma once

// A document in a real window controller, with the canvas's neighbour search
// held, for the tests of the window's chrome.

#include <memory>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "document/document.h"

namespace tavrik {

struct DocumentWindow {
    Document doc;
    WindowController window{std::make_unique<HeldScheduler>()};

    DocumentWindow() {
        doc.setWindowController(&window);
        window.setDocument(&doc);
    }
    ~DocumentWindow() {
        window.windowWillClose();
        doc.setWindowController(nullptr);
        doc.setViewController(nullptr);
    }

    // Shows a popover at the window's content, as the menus do.
    chrome::Popover* open(int index) {
        chrome::Popover* p = window.popover(index);
        window.showPopover(p, window.contentView(), chrome::RectEdge::maxY);
        return p;
    }
};

}  // namespace tavrik
