#pragma once

// The actions a document window's canvas answers first: the tool choice,
// Copy, Cut and Paste, the background image's, and the Select menu.

class QAction;
class QMenu;

namespace tavrik {

class ActionRouter;
class WindowController;

void registerCanvasActions(ActionRouter& router, WindowController& window);

// Fills the Select menu from the window's canvas (emptied first).
void fillSelectMenu(QMenu* menu, WindowController& window, const ActionRouter& router);

}  // namespace tavrik
