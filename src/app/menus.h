#pragma once

// The menus of a document window and what they are built from: the Tools
// menu from the figure table (one item per tile kind, grouped by family
// word), the Examples menu from the example documents, and the menu items
// that send their action through a window's ActionRouter.

#include <QString>

#include "platform/qt/action_router.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QKeySequence;

namespace tavrik {

// --- Tools menu ----------------------------------------------------------

struct ToolsMenuEntry {
    std::string title;  // a kind's display name, or a family word for a submenu
    int tag = 0;        // a kind's raw value; for a submenu, the family's main kind
    std::vector<ToolsMenuEntry> items;  // the kinds of a family; empty for a single kind
    bool isSubmenu() const { return !items.empty(); }
};

// Computed once from the figure table.
const std::vector<ToolsMenuEntry>& toolsMenuEntries();
// The family word of a display name ("" when the name has no word).
std::string familyWord(const std::string& displayName);

// --- Examples menu -------------------------------------------------------

// The menu title of an example file or folder name: ".tavrik" removed, a
// leading two-digit number with its hyphen ("01-") dropped, and a space put
// before each capital that follows a lower-case letter (a "0" there stands
// for the space itself).
QString exampleTitle(const QString& fileName);

struct ExampleEntry {
    QString title;
    QString path;                       // the file; empty for a folder
    std::vector<ExampleEntry> items;   // a folder's ".tavrik" files
    bool isFolder() const { return path.isEmpty(); }
};

// The entries of an examples folder in name order: each ".tavrik" file an
// item, every other entry a submenu of the ".tavrik" files in the folder of
// that name (empty when there is none). Deeper folders are not visited.
std::vector<ExampleEntry> exampleEntries(const QString& folder);

// Where the program's own examples are: a Qt resource folder built into the program.
QString examplesFolder();

// Appends an item that sends `action` through `router`; the router answers
// it while a shortcut scope is open. Items are validated when their menu
// opens and again when they fire.
QAction* addMenuItem(QMenu* menu, const QString& title, const QString& action, const ActionRouter& router,
                     long long tag = 0);
// Validates every routed item of the menu (and its submenus) when it opens,
// and enables them all again when it closes, so that shortcuts keep firing
// and are validated as they fire.
void validateOnShow(QMenu* menu, const ActionRouter& router);

// The menus a document window shows; `selectMenuNeedsUpdate` refills the Select menu.
struct MenuBarParts {
    QMenu* file = nullptr;
    QMenu* openRecent = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* tools = nullptr;
    QMenu* examples = nullptr;
    QMenu* select = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
};
MenuBarParts buildMenuBar(QMenuBar* bar, const ActionRouter& router);

// Redo on the desktop's standard keys, with Ctrl+Shift+Z always among them.
QList<QKeySequence> redoShortcuts();

}  // namespace tavrik
