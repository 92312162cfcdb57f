/*
 * Fills a window's menu bar and ties its items to an ActionRouter. buildMenuBar creates the menus
 * in order; addMenuItem stores an action name and a tag on the item, and a triggered item hands
 * the name and itself to the router. Menus made by topMenu and submenu also validate their items
 * as they open. Tools and Examples come from data: toolsMenuEntries groups the tile kinds by
 * familyWord once per run, and exampleEntries reads a folder and turns its file names into titles.
 * The connections hold the router by reference, so it must outlive the menus.
 */
#include "app/menus.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

#include "canvas/qt/view.h"
#include "tiling/shapes.h"

// Resources of a static library are registered by hand; outside any namespace.
static void registerExampleResources() { Q_INIT_RESOURCE(examples); }

namespace tavrik {

// --- Tools menu ----------------------------------------------------------

std::string familyWord(const std::string& name) {
    // Words are split at the plain space only: a no-break space keeps "Bow Tie" one word.
    std::vector<std::string> words;
    // Two words are enough to decide, so the scan stops there. Empty pieces from leading, doubled
    // or trailing spaces are skipped. start never passes name.size(), beyond which substr would
    // throw.
    size_t start = 0;
    while (start <= name.size() && words.size() < 2) {
        const size_t end = name.find(' ', start);
        const std::string word = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!word.empty()) words.push_back(word);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // An empty or all-space name gives an empty word, and toolsMenuEntries then leaves the kind
    // out.
    if (words.empty()) return {};
    static const std::array<std::string, 5> prefixes{"Right", "Left", "Big", "Reverse", "Long"};
    // A prefix gives way to the word after it: "Big Kite" files under "Kite". A prefix that stands
    // alone is its own family, so "Long" stays "Long".
    if (words.size() > 1 && std::find(prefixes.begin(), prefixes.end(), words[0]) != prefixes.end()) return words[1];
    return words[0];
}

// The lambda builds the table on the first call and later calls share it. The language runs this
// initialisation once even if threads race for it.
const std::vector<ToolsMenuEntry>& toolsMenuEntries() {
    static const std::vector<ToolsMenuEntry> entries = [] {
        // A std::map orders the family words by their UTF-8 bytes, which is
        // code point order: capitals before small letters, "Bow Tie" before "Brick".
        std::map<std::string, std::vector<Shapes>> families;
        for (Shapes kind : shapes::all()) {
            const std::string word = familyWord(std::string(shapes::displayName(kind)));
            if (!word.empty()) families[word].push_back(kind);
        }
        std::vector<ToolsMenuEntry> out;
        for (auto& [word, kinds] : families) {
            // Kinds run from the smallest angle up, equal angles by display name; a tie on both
            // keeps the figure table's order.
            std::stable_sort(kinds.begin(), kinds.end(), [](Shapes a, Shapes b) {
                const double angleA = shapes::angle(a), angleB = shapes::angle(b);
                if (angleA != angleB) return angleA < angleB;
                return shapes::displayName(a) < shapes::displayName(b);
            });
            // A family of one needs no submenu. The kind becomes a plain item under its full
            // display name, so a lone "Big Kite" is not shortened to "Kite".
            if (kinds.size() == 1) {
                out.push_back({std::string(shapes::displayName(kinds[0])), shapes::rawValue(kinds[0]), {}});
                continue;
            }
            ToolsMenuEntry family{word, 0, {}};
            const auto main = std::find_if(kinds.begin(), kinds.end(), [&](Shapes k) { return shapes::displayName(k) == word; });
            // The main kind is the one named exactly like its family. Where there is none, the
            // lowest enum value stands in, whichever kind the sort by angle put first.
            family.tag = shapes::rawValue(main != kinds.end() ? *main : *std::min_element(kinds.begin(), kinds.end()));
            for (Shapes k : kinds) family.items.push_back({std::string(shapes::displayName(k)), shapes::rawValue(k), {}});
            out.push_back(std::move(family));
        }
        return out;
    }();
    return entries;
}

// --- Examples menu -------------------------------------------------------

QString exampleTitle(const QString& fileName) {
    QString name = fileName;
    name.remove(QStringLiteral(".tavrik"));
    // Only an ordering prefix of two digits and a hyphen is dropped; a hyphen
    // elsewhere in the name is part of the title.
    if (name.size() >= 3 && name[0].isDigit() && name[1].isDigit() && name[2] == u'-') name.remove(0, 3);

    // previousUpper starts true so that the title never begins with an added space.
    // "01-BowTie.tavrik" arrives here as "BowTie": the T follows a small w and gets a space,
    // giving "Bow Tie". In "Star12" only the 1 follows a small letter, so the result is "Star 12".
    QString title;
    bool previousUpper = true;
    // Walking by grapheme keeps a letter together with its combining marks, so no space can fall
    // between them and case is judged on the whole character.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QString c = name.mid(start, end - start);
        start = end;
        // Digits, spaces and punctuation equal their upper-case form, so they count as capitals.
        const bool upper = c == c.toUpper();
        if (previousUpper || !upper) {
            title += c;
        } else {
            // A hyphen after a small letter is kept without a space, so "Bow-tie" stays whole. A 0
            // there leaves only the space: "Bow0tie" gives "Bow tie". A 0 after a capital or
            // another digit takes the branch above and is kept, so "Star10" gives "Star 10".
            if (c != u"-") title += u' ';
            if (c != u"0") title += c;
        }
        previousUpper = upper;
    }
    return title;
}

std::vector<ExampleEntry> exampleEntries(const QString& folder) {
    std::vector<ExampleEntry> out;
    const QDir dir(folder);
    if (!dir.exists()) return out;
    // Sorting goes by file name, so a prefix such as "01-" decides the place in the menu although
    // exampleTitle drops it from the title.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The suffix is what follows the last dot, and its case counts: "a.tavrik.bak" is no
        // example.
        if (entry.suffix() == QStringLiteral("tavrik")) {
            out.push_back({exampleTitle(entry.fileName()), entry.filePath(), {}});
            continue;
        }
        // The path stays empty because isFolder() tests that and not the items: an entry without
        // examples still becomes a submenu.
        ExampleEntry sub{exampleTitle(entry.fileName()), {}, {}};
        const QDir inner(dir.filePath(entry.fileName()));
        if (entry.isDir()) {
            for (const QFileInfo& file : inner.entryInfoList(QDir::Files, QDir::Name))
                if (file.suffix() == QStringLiteral("tavrik")) sub.items.push_back({exampleTitle(file.fileName()), file.filePath(), {}});
        }
        out.push_back(std::move(sub));
    }
    return out;
}

QString examplesFolder() {
    // The static registers the resources once, at the first call. Take the folder from here
    // instead of writing the path elsewhere, or it may be read before its contents are registered.
    static const bool registered = (registerExampleResources(), true);
    (void)registered;
    return QStringLiteral(":/examples");
}

QAction* addMenuItem(QMenu* menu, const QString& title, const QString& action, const ActionRouter& router, long long tag) {
    QAction* item = menu->addAction(title);
    item->setProperty("tavrikAction", action);
    item->setData(tag);
    // The item is also the connection's context, so the connection ends with it and the captured
    // pointer cannot dangle. The name is read when the item fires, not when it is made, and the
    // scope stays open for the whole of perform().
    QObject::connect(item, &QAction::triggered, item, [item, &router] {
        qt::ShortcutScope scope;
        router.perform(actionName(item), item);
    });
    return item;
}

// Covers the menu's own actions only; a nested menu needs its own call, which submenu() makes.
// Entries without an action name, such as separators, keep the state they have.
void validateOnShow(QMenu* menu, const ActionRouter& router) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &router] {
        for (QAction* item : menu->actions())
            if (!actionName(item).isEmpty()) item->setEnabled(router.validate(item));
    });
    // A disabled QAction ignores its shortcut, so an item greyed out at the last opening would
    // stay deaf even after the reason for it had passed.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        for (QAction* item : menu->actions())
            if (!actionName(item).isEmpty()) item->setEnabled(true);
    });
}

QList<QKeySequence> redoShortcuts() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Put first because a menu displays an action's first shortcut. Where the platform already
    // lists the combination, its own order stands.
    if (!keys.contains(shiftZ)) keys.prepend(shiftZ);
    return keys;
}

namespace {

// Installs all the combinations the platform binds to the standard key, which may be several or
// none; the overload below sets exactly one.
QAction* withKeys(QAction* item, QKeySequence::StandardKey key) {
    item->setShortcuts(key);
    return item;
}

QAction* withKeys(QAction* item, const QKeySequence& keys) {
    item->setShortcut(keys);
    return item;
}

QMenu* submenu(QMenu* parent, const QString& title, const ActionRouter& router) {
    QMenu* menu = parent->addMenu(title);
    validateOnShow(menu, router);
    return menu;
}

QMenu* topMenu(QMenuBar* bar, const QString& title, const ActionRouter& router) {
    QMenu* menu = bar->addMenu(title);
    validateOnShow(menu, router);
    return menu;
}

// Calls itself for the kinds of a family. Those entries have no items of their own, so the nesting
// ends after one level.
void addToolsItems(QMenu* menu, const std::vector<ToolsMenuEntry>& entries, const ActionRouter& router) {
    for (const ToolsMenuEntry& entry : entries) {
        const QString title = QString::fromStdString(entry.title);
        if (!entry.isSubmenu()) {
            addMenuItem(menu, title, QStringLiteral("selectTool:"), router, entry.tag)->setCheckable(true);
            continue;
        }
        QMenu* family = submenu(menu, title, router);
        // The family item carries its main kind's tag, for its check mark.
        family->menuAction()->setProperty("tavrikAction", QStringLiteral("selectTool:"));
        // This action sits in the parent menu, so the parent's validateOnShow passes it to the
        // router like a plain item. Its triggered signal is not connected here.
        family->menuAction()->setData(entry.tag);
        family->menuAction()->setCheckable(true);
        addToolsItems(family, entry.items, router);
    }
}

}  // namespace

// The bar owns the menus, so the returned pointers go stale with it. A second call on the same bar
// would append the whole set again.
MenuBarParts buildMenuBar(QMenuBar* bar, const ActionRouter& router) {
    MenuBarParts parts;
    using K = QKeySequence;

    parts.file = topMenu(bar, QObject::tr("&File"), router);
    withKeys(addMenuItem(parts.file, QObject::tr("&New"), "newDocument:", router), K::New);
    withKeys(addMenuItem(parts.file, QObject::tr("&Open…"), "openDocument:", router), K::Open);
    // Made with a plain addMenu: it gets neither items nor validation here.
    parts.openRecent = parts.file->addMenu(QObject::tr("Open &Recent"));
    parts.file->addSeparator();
    withKeys(addMenuItem(parts.file, QObject::tr("&Close"), "performClose:", router), K::Close);
    withKeys(addMenuItem(parts.file, QObject::tr("&Save"), "saveDocument:", router), K::Save);
    withKeys(addMenuItem(parts.file, QObject::tr("Save &As…"), "saveDocumentAs:", router), K::SaveAs);
    addMenuItem(parts.file, QObject::tr("Re&vert to Saved"), "revertDocumentToSaved:", router);
    parts.file->addSeparator();
    // This item and the next send the same action and differ only in the tag, 0 or 1.
    addMenuItem(parts.file, QObject::tr("Export as SVG"), "export:", router, 0);
    addMenuItem(parts.file, QObject::tr("Export Image…"), "export:", router, 1);
    addMenuItem(parts.file, QObject::tr("Export as PNG"), "exportPNG:", router);
    addMenuItem(parts.file, QObject::tr("Share…"), "share:", router);
    parts.file->addSeparator();
    withKeys(addMenuItem(parts.file, QObject::tr("&Print…"), "printDocument:", router), K::Print);
    parts.file->addSeparator();
    withKeys(addMenuItem(parts.file, QObject::tr("&Quit"), "terminate:", router), K::Quit);

    parts.edit = topMenu(bar, QObject::tr("&Edit"), router);
    parts.undo = withKeys(addMenuItem(parts.edit, QObject::tr("&Undo"), "undo:", router), K::Undo);
    parts.redo = addMenuItem(parts.edit, QObject::tr("&Redo"), "redo:", router);
    // Set from a list because redoShortcuts may add a combination that the platform's standard key
    // lacks.
    parts.redo->setShortcuts(redoShortcuts());
    parts.edit->addSeparator();
    withKeys(addMenuItem(parts.edit, QObject::tr("Cu&t"), "cut:", router), K::Cut);
    withKeys(addMenuItem(parts.edit, QObject::tr("&Copy"), "copy:", router), K::Copy);
    withKeys(addMenuItem(parts.edit, QObject::tr("&Paste"), "paste:", router), K::Paste);
    // Backspace deletes as well: it is the delete key of many keyboards.
    QList<QKeySequence> deleteKeys = K::keyBindings(K::Delete);
    if (!deleteKeys.contains(K(Qt::Key_Backspace))) deleteKeys.append(K(Qt::Key_Backspace));
    addMenuItem(parts.edit, QObject::tr("&Delete"), "delete:", router)->setShortcuts(deleteKeys);
    withKeys(addMenuItem(parts.edit, QObject::tr("Select &All"), "selectAll:", router), K::SelectAll);
    parts.edit->addSeparator();
    // QKeySequence has no standard key for grouping, so the combinations are spelled out.
    withKeys(addMenuItem(parts.edit, QObject::tr("&Group"), "group:", router), K(Qt::CTRL | Qt::Key_G));
    withKeys(addMenuItem(parts.edit, QObject::tr("U&ngroup"), "ungroup:", router), K(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    parts.edit->addSeparator();
    addMenuItem(parts.edit, QObject::tr("Tile Colour…"), "selectColor:", router);
    addMenuItem(parts.edit, QObject::tr("Colour Palette…"), "showColorPalette:", router);
    addMenuItem(parts.edit, QObject::tr("Colours from Image…"), "setColorsWithImage:", router);
    addMenuItem(parts.edit, QObject::tr("Remove Image"), "removeImage:", router);

    parts.view = topMenu(bar, QObject::tr("&View"), router);
    addMenuItem(parts.view, QObject::tr("Next Pattern"), "selectPattern:", router);
    addMenuItem(parts.view, QObject::tr("Next Lines"), "selectLines:", router);
    addMenuItem(parts.view, QObject::tr("Next Circles"), "selectCircles:", router);
    QMenu* patterns = submenu(parts.view, QObject::tr("Pattern"), router);
    // Titles pair with modes by position, so their order matters. Raising kPatternModeCount
    // without adding titles would leave null pointers at the end of the array; too many titles
    // fail to compile.
    static const std::array<const char*, kPatternModeCount> patternTitles{
        "Tiles and Strapwork", "Tiles and Star Pattern", "Strapwork", "Star Pattern", "Tiles",
        "Tiles (Star Family)", "Tiles and Double Strapwork", "Tiles and Double Star Pattern", "Double Strapwork",
        "Double Star Pattern", "Tiles (Angle Family)", "Tiles and Angle Pattern", "Angle Pattern",
        "Double Angle Pattern", "Tiles and Double Angle Pattern"};
    // Tags count from 1: "Strapwork", at index 2, carries tag 3.
    for (int i = 0; i < kPatternModeCount; ++i)
        addMenuItem(patterns, QObject::tr(patternTitles[size_t(i)]), "selectPatternMode:", router, i + 1)->setCheckable(true);
    QMenu* lines = submenu(parts.view, QObject::tr("Lines"), router);
    static const std::array<const char*, 3> lineTitles{"Strapwork", "Star Pattern", "Angle Pattern"};
    // "Strapwork" has tag 1 here but 3 among the patterns; the action name keeps the two
    // numberings apart.
    for (int i = 0; i < 3; ++i) addMenuItem(lines, QObject::tr(lineTitles[size_t(i)]), "selectLinesMode:", router, i + 1)->setCheckable(true);
    QMenu* shapesMenu = submenu(parts.view, QObject::tr("Shapes"), router);
    static const std::array<const char*, kShapeModeCount> shapeTitles{"Polygons", "Circles", "Circles and Polygons",
                                                                      "Circles on Lines", "Small Circles on Lines"};
    for (int i = 0; i < kShapeModeCount; ++i)
        addMenuItem(shapesMenu, QObject::tr(shapeTitles[size_t(i)]), "selectShapeMode:", router, i + 1)->setCheckable(true);
    parts.view->addSeparator();
    addMenuItem(parts.view, QObject::tr("Tile Palette…"), "showIconMenu:", router);
    addMenuItem(parts.view, QObject::tr("Scale…"), "showScaleMenu:", router);
    addMenuItem(parts.view, QObject::tr("Rotation…"), "showRotateMenu:", router);
    addMenuItem(parts.view, QObject::tr("Reset Scale"), "resetScale:", router);
    addMenuItem(parts.view, QObject::tr("Reset Rotation"), "resetRotation:", router);
    addMenuItem(parts.view, QObject::tr("Reset Pattern Angle"), "resetPatternAngle:", router);
    addMenuItem(parts.view, QObject::tr("Reset Second Pattern Angle"), "resetPatternAngle2:", router);
    parts.view->addSeparator();
    withKeys(addMenuItem(parts.view, QObject::tr("Full Screen"), "toggleFullScreen:", router), K::FullScreen);

    parts.tools = topMenu(bar, QObject::tr("&Tools"), router);
    addToolsItems(parts.tools, toolsMenuEntries(), router);

    parts.examples = topMenu(bar, QObject::tr("E&xamples"), router);
    // The folder is read once, while the bar is built. These items keep the default tag 0 and are
    // told apart by their examplePath property.
    for (const ExampleEntry& entry : exampleEntries(examplesFolder())) {
        if (!entry.isFolder()) {
            addMenuItem(parts.examples, entry.title, "openExample:", router)->setProperty("examplePath", entry.path);
            continue;
        }
        QMenu* folder = submenu(parts.examples, entry.title, router);
        for (const ExampleEntry& item : entry.items)
            addMenuItem(folder, item.title, "openExample:", router)->setProperty("examplePath", item.path);
    }

    parts.select = topMenu(bar, QObject::tr("&Select"), router);
    // The menu pointer is captured by value because parts is a local, gone by the time the signal
    // comes.
    QObject::connect(parts.select, &QMenu::aboutToShow, parts.select, [menu = parts.select, &router] {
        // Emptied and filled again from the canvas each time it opens.
        menu->clear();
        // The menu's own action goes along as the sender; QAction::menu() leads from it back to
        // the menu to fill.
        router.perform(QStringLiteral("updateSelectMenu:"), menu->menuAction());
    });

    parts.window = topMenu(bar, QObject::tr("&Window"), router);
    withKeys(addMenuItem(parts.window, QObject::tr("Mi&nimize"), "performMiniaturize:", router), K(Qt::CTRL | Qt::Key_M));
    parts.window->addSeparator();

    parts.help = topMenu(bar, QObject::tr("&Help"), router);
    withKeys(addMenuItem(parts.help, QObject::tr("Tavrik &Help"), "showHelp:", router), K::HelpContents);
    addMenuItem(parts.help, QObject::tr("&About Tavrik"), "orderFrontStandardAboutPanel:", router);
    return parts;
}

}  // namespace tavrik
