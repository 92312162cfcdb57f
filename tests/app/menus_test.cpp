// The menus built from data: the example titles, the examples folder, the
// Tools menu from the figure table, the action router and the menubar.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include "app/menus.h"
#include "document/tavrik.h"
#include "tiling/shapes.h"

namespace tavrik {
namespace {

// Most rows turn on what follows a small letter: a capital or digit there gets a space before it,
// so "StarPattern" splits before the P and "Tiling12" before the 1. A 0 in that place is replaced
// by the space, so "Tiling012" gives the same title as "Tiling12". "AB" has no small letter and
// stays whole.
TEST(ExampleTitle, FollowsTheTitleRule) {
    const struct {
        const char* file;
        const char* title;
    } rows[] = {
        {"01-StarPattern.tavrik", "Star Pattern"},
        {"Star0Pattern", "Star Pattern"},  // a 0 after a small letter stands for the space
        {"Tiling12", "Tiling 12"},
        {"Tiling012", "Tiling 12"},
        {"Two0Stars", "Two Stars"},
        {"AB", "AB"},
        {"Tiling.tavrik", "Tiling"},
        {"01-Tiling.tavrik", "Tiling"},
        {"12-Tiling.tavrik", "Tiling"},
        {"My Tiling", "My  Tiling"},  // the space itself counts as a capital
        {"A.tavrik.tavrik", "A"},     // every ".tavrik" goes
        {"05-Angle0Pattern.tavrik", "Angle Pattern"},
        {"Ça0Va", "Ça Va"},
        {"Cafe\u0301Noir", "Cafe\u0301 Noir"},  // an accent and its letter are one character
        {"", ""},
    };
    // Both columns are decoded from UTF-8, so the accented rows are compared as characters and not
    // as single bytes.
    for (const auto& row : rows) EXPECT_EQ(exampleTitle(QString::fromUtf8(row.file)), QString::fromUtf8(row.title)) << row.file;
}

// "07-Big-Star" loses its first three characters and keeps the later hyphen. "1-" and "123-" have
// the hyphen in the wrong place, and "ab-" has it in the right place but no digits. "0" is too
// short for a prefix and has no small letter before it, so it stays.
TEST(ExampleTitle, DropsThreeCharactersOnlyForATwoDigitPrefixAndHyphen) {
    // Dropping three characters at any hyphen would turn "Tiling-2" into "ing-2".
    const struct {
        const char* file;
        const char* title;
    } rows[] = {
        {"Tiling-2.tavrik", "Tiling-2"},  // no space goes before the hyphen
        {"1-Tiling.tavrik", "1-Tiling"},
        {"ab-Tiling.tavrik", "ab-Tiling"},
        {"123-Tiling.tavrik", "123-Tiling"},
        {"07-Big-Star.tavrik", "Big-Star"},
        {"0", "0"},
    };
    for (const auto& row : rows) EXPECT_EQ(exampleTitle(QString::fromUtf8(row.file)), QString::fromUtf8(row.title)) << row.file;
}

// Opening for writing creates the file but not its folder, so folders must be made first. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("Tavrik 0.4\n");
}

TEST(ExampleEntries, FilesAreItemsOtherEntriesSubmenusOfTheirTavrikFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    // Second is created before First, so the expected order has to come from the names and not
    // from the order of creation.
    touch(root.filePath("02-Second.tavrik"));
    touch(root.filePath("01-First.tavrik"));
    ASSERT_TRUE(root.mkpath("More/Deeper"));
    touch(root.filePath("More/03-Third.tavrik"));
    touch(root.filePath("More/readme.txt"));
    touch(root.filePath("More/Deeper/04-Hidden.tavrik"));
    touch(root.filePath("Notes.txt"));

    const std::vector<ExampleEntry> entries = exampleEntries(dir.path());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].title, "First");
    EXPECT_FALSE(entries[0].isFolder());
    EXPECT_EQ(entries[1].title, "Second");
    EXPECT_EQ(entries[2].title, "More");
    ASSERT_TRUE(entries[2].isFolder());
    // readme.txt is left out for its ending, and 04-Hidden.tavrik because it lies one folder
    // deeper; Deeper itself gets no entry either.
    ASSERT_EQ(entries[2].items.size(), 1u) << "only the folder's own .tavrik files";
    EXPECT_EQ(entries[2].items[0].title, "Third");
    // A file of another kind becomes an empty submenu titled after its name.
    EXPECT_EQ(entries[3].title, "Notes .txt");
    // isFolder() is thus true for anything at the top level that is not a .tavrik file, not just
    // for real directories.
    EXPECT_TRUE(entries[3].isFolder());
    EXPECT_TRUE(entries[3].items.empty());

    // A folder that does not exist gives an empty list, so callers need no check of their own
    // beforehand.
    EXPECT_TRUE(exampleEntries(root.filePath("missing")).empty());
}

TEST(ExampleEntries, TheShippedExamplesAreTilingsWithTitles) {
    const std::vector<ExampleEntry> entries = exampleEntries(examplesFolder());
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].title, "Star Pattern");
    for (const ExampleEntry& entry : entries) {
        // A stray file of another kind in the examples folder would count as a folder entry and
        // fail here, as a real subfolder would.
        ASSERT_FALSE(entry.isFolder()) << entry.title.toStdString();
        EXPECT_FALSE(entry.title.isEmpty());
        QFile file(entry.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path.toStdString();
        // A new model for each file, so one example's shapes cannot help the next reach the
        // minimum.
        Tavrik model;
        model.read(file.readAll().toStdString());
        EXPECT_GE(model.shapes.size(), 20u) << entry.title.toStdString();
    }
}

TEST(ToolsMenu, HoldsEveryKindOnceAndNoGroupKind) {
    // A multiset keeps duplicates, so a kind listed twice shows up both in the total and in its
    // own count. A set would hide it.
    std::multiset<int> tags;
    for (const ToolsMenuEntry& entry : toolsMenuEntries()) {
        // A submenu's own tag is skipped because it repeats the tag of its main kind, which is
        // counted among its items.
        if (!entry.isSubmenu()) tags.insert(entry.tag);
        for (const ToolsMenuEntry& item : entry.items) {
            EXPECT_FALSE(item.isSubmenu()) << "only one level of submenus";
            tags.insert(item.tag);
        }
    }
    EXPECT_EQ(tags.size(), size_t(kCatalogueCount));
    for (Shapes kind : shapes::all()) EXPECT_EQ(tags.count(shapes::rawValue(kind)), 1u) << shapes::caseName(kind);
    EXPECT_EQ(tags.count(shapes::rawValue(Shapes::multi)), 0u);
}

// The returned pointer is used after the loop ends, so it relies on toolsMenuEntries() handing out
// a lasting list and not a temporary one. An unknown title gives nullptr.
const ToolsMenuEntry* entryTitled(const std::string& title) {
    for (const ToolsMenuEntry& entry : toolsMenuEntries())
        if (entry.title == title) return &entry;
    return nullptr;
}

TEST(ToolsMenu, FamiliesFollowTheirWordWithTheMainKindAsTag) {
    // Both hands carry a prefix word: the family is "Hand", tagged with the smaller case.
    const ToolsMenuEntry* hand = entryTitled("Hand");
    ASSERT_TRUE(hand && hand->isSubmenu());
    EXPECT_EQ(hand->tag, shapes::rawValue(Shapes::leftHand));
    // A kind named as its family word is the family's tag wherever it sorts.
    const ToolsMenuEntry* hexagon = entryTitled("Hexagon");
    ASSERT_TRUE(hexagon && hexagon->isSubmenu());
    EXPECT_EQ(hexagon->tag, shapes::rawValue(Shapes::hexagon));
    // A family of one is a plain item with the kind's full name.
    const ToolsMenuEntry* kerchief = entryTitled("Kerchief ¹⁄₁₆");
    ASSERT_TRUE(kerchief);
    EXPECT_FALSE(kerchief->isSubmenu());
    EXPECT_EQ(kerchief->tag, shapes::rawValue(Shapes::kerchief));
    // The no-break space keeps "Bow Tie" one word, sorted before "Brick".
    const auto& entries = toolsMenuEntries();
    const auto bow = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.title == "Bow\u00A0Tie"; });
    // rfind() with position 0 can only match at the start, so this is a prefix test; it finds the
    // entry whether its title is the bare family word or a longer name.
    const auto brick = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.title.rfind("Brick", 0) == 0; });
    ASSERT_NE(bow, entries.end());
    ASSERT_NE(brick, entries.end());
    // Comparing the iterators compares places in the menu, which works because both point into the
    // same vector.
    EXPECT_LT(bow, brick);
}

TEST(ToolsMenu, FamilyWordsAreSortedAndKindsByAngleThenName) {
    const auto& entries = toolsMenuEntries();
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string a = familyWord(entries[i - 1].isSubmenu() ? entries[i - 1].title : entries[i - 1].title);
        const std::string b = familyWord(entries[i].title);
        // The comparison is strict, so it also fails when two neighbouring entries share a family
        // word, meaning that one family was split.
        EXPECT_LT(a, b) << "families out of order at " << entries[i].title;
    }
    for (const ToolsMenuEntry& family : entries)
        for (size_t i = 1; i < family.items.size(); ++i) {
            // Dereferencing without a check relies on every submenu item's tag being the raw value
            // of a kind.
            const Shapes p = *shapes::fromRawValue(family.items[i - 1].tag), q = *shapes::fromRawValue(family.items[i].tag);
            // The smaller angle comes first, and names decide only between equal angles. Two items
            // equal in both would fail.
            EXPECT_TRUE(shapes::angle(p) < shapes::angle(q) ||
                        (shapes::angle(p) == shapes::angle(q) && shapes::displayName(p) < shapes::displayName(q)))
                << family.title << ": " << family.items[i].title;
        }
}

// "Left Hand" gives "Hand", but "Left" alone is kept since no word follows it. Spaces at the ends
// and doubled ones are ignored, and text made only of spaces gives an empty word. The no-break
// space does not separate words.
TEST(FamilyWord, SkipsAPrefixWordOnlyWhenASecondWordFollows) {
    const struct {
        const char* name;
        const char* word;
    } rows[] = {
        {"Left Hand", "Hand"},  {"Big Tristar", "Tristar"}, {"Reverse Z", "Z"}, {"Long Trixstar", "Trixstar"},
        {"Left", "Left"},       {"Hexagon ¹⁄₄", "Hexagon"}, {"  Spaced  Out ", "Spaced"}, {"Bow\u00A0Tie", "Bow\u00A0Tie"},
        {"", ""},               {"   ", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(familyWord(row.name), row.word) << row.name;
}

TEST(ActionRouter, TheFirstResponderAnswersAndItsValidationGuardsThePerform) {
    ActionRouter router;
    std::vector<std::string> ran;
    // The validators capture this by reference, so changing it later changes their answer without
    // registering anything again.
    bool documentEnabled = true;
    router.add("paste:", Responder::document, [&](QAction*) { ran.push_back("document"); },
               [&](QAction*) { return documentEnabled; });
    // Added after the document's handler for the same name, yet this one is expected to run: the
    // kind of responder decides, not the order of adding. It has no validator, and the action
    // still performs.
    router.add("paste:", Responder::canvas, [&](QAction*) { ran.push_back("canvas"); });
    router.add("undo:", Responder::document, [&](QAction*) { ran.push_back("undo"); },
               [&](QAction*) { return documentEnabled; });
    QAction item;
    // validate() receives only the item, so it reads the action's name from this property.
    // perform() is given the name as an argument, which is why the same item can be used for
    // "paste:" below.
    item.setProperty("tavrikAction", "undo:");

    EXPECT_TRUE(router.perform("paste:", &item));
    EXPECT_TRUE(router.perform("undo:", &item));
    documentEnabled = false;
    EXPECT_FALSE(router.validate(&item));
    EXPECT_FALSE(router.perform("undo:", &item)) << "a disabled item does nothing, also from its shortcut";
    // Nobody has registered "share:", and an unanswered action reports false.
    EXPECT_FALSE(router.perform("share:", &item));
    // Exact equality also shows that the refused calls ran no handler.
    EXPECT_EQ(ran, (std::vector<std::string>{"canvas", "undo"}));
}

TEST(MenuBar, HasTheStandardMenusKeysAndEveryKind) {
    ActionRouter router;
    long long selected = 0;
    router.add("selectTool:", Responder::canvas, [&](QAction* sender) { selected = actionTag(sender); });
    // The validator does two jobs: it decides whether the item is enabled and it sets the item's
    // title. That is how the text can change each time the menu opens.
    router.add("undo:", Responder::document, [](QAction*) {}, [](QAction* item) {
        item->setText("&Undo Add Tile");
        return true;
    });
    QMenuBar bar;
    const MenuBarParts parts = buildMenuBar(&bar, router);

    QStringList titles;
    // The '&' only marks the keyboard mnemonic, so it is removed before the titles are compared.
    for (QAction* menu : bar.actions()) titles << menu->text().remove('&');
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Tools", "Examples", "Select", "Window", "Help"}));

    EXPECT_EQ(parts.undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // Redo may have several shortcuts, depending on the platform's standard keys, so this looks
    // for one among them instead of comparing the first.
    EXPECT_TRUE(parts.redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    // Opening the Edit menu validates it: enabled items with their titles,
    // and items that nobody answers disabled; closing enables them again.
    emit parts.edit->aboutToShow();
    EXPECT_TRUE(parts.undo->isEnabled());
    EXPECT_EQ(parts.undo->text(), "&Undo Add Tile");
    EXPECT_FALSE(parts.redo->isEnabled());
    emit parts.edit->aboutToHide();
    // Qt does not fire the shortcut of a disabled action. An item left disabled after closing
    // would keep its key dead until the menu was opened again, even if the action had become
    // possible meanwhile.
    EXPECT_TRUE(parts.redo->isEnabled());

    // Every kind has its Tools item; triggering one sends its tag.
    int items = 0;
    QAction* square = nullptr;
    // A std::function, because the lambda has to call itself by name for the submenus.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                walk(a->menu());
                continue;
            }
            // Everything without a submenu is counted, so a separator in the Tools menu would also
            // upset the total.
            ++items;
            if (actionTag(a) == shapes::rawValue(Shapes::square)) square = a;
        }
    };
    walk(parts.tools);
    EXPECT_EQ(items, kCatalogueCount);
    ASSERT_NE(square, nullptr);
    // Goes the whole way from the item through the router to the handler above, which reads the
    // tag from the sender.
    square->trigger();
    EXPECT_EQ(selected, shapes::rawValue(Shapes::square));

    EXPECT_GE(parts.examples->actions().size(), 4);
    EXPECT_EQ(parts.examples->actions().front()->text(), "Star Pattern");
}

}  // namespace
}  // namespace tavrik
