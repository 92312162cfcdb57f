#pragma once

// A canvas showing a document: the document's undo manager records the
// canvas's edits, and each test starts with an empty undo stack.

#include "canvas_fixture.h"
#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {

class DocumentCanvasTest : public CanvasTest {
protected:
    void SetUp() override {
        canvas->setDocument(&document);
        document.setViewController(canvas.get());
        canvas->syncFromDocument();
        undo().closeEventGroup();
    }
    void TearDown() override { document.setViewController(nullptr); }
    UndoManager& undo() { return *document.undoManager(); }

    Document document;
};

// The same with the square tool, for tests that lay squares 20 units a side
// on grid cells with the mouse, one user event at a time.
class SquareCanvasTest : public DocumentCanvasTest {
protected:
    void SetUp() override {
        window.tools = {Shapes::square};
        DocumentCanvasTest::SetUp();
    }

    static Vertex centre(int x, int y) { return {20.0 * x + 10, 20.0 * y + 10}; }
    // Places a square on grid cell (x, y) with a click, as one user event.
    void placeAt(int x, int y) {
        const Point w = windowPoint(centre(x, y));
        moveTo(w);
        scheduler->runAll();
        click(w);
        undo().closeEventGroup();
    }
    MouseEvent at(Vertex p, ModifierFlags mods = 0, int clicks = 1) const {
        return MouseEvent{windowPoint(p), mods, clicks, host.id};
    }
    // Press on a canvas point, drag by an offset, release: one user event each.
    void drag(Vertex from, Vertex offset, ModifierFlags mods = 0) {
        moveTo(windowPoint(from));
        canvas->mouseDown(at(from, mods));
        undo().closeEventGroup();
        const Vertex to{from.x + offset.x, from.y + offset.y};
        canvas->mouseDragged(at(to, mods));
        canvas->mouseUp(at(to, mods));
        undo().closeEventGroup();
    }
};

}  // namespace tavrik::canvas_testing
