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

}  // namespace tavrik::canvas_testing
