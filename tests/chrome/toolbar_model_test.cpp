/*
 * Checks the lists of toolbar identifiers and the Model that keeps the current toolbar in a
 * Settings store. Identifiers are the catalogue's names and a few fixed entries, and kindFor and
 * itemKind lead from a name back to its kind, so every byte of a name counts. The model tests save
 * a list through one Model and read it back through another on the same store, first in memory and
 * then over an INI file.
 */
#include "chrome/toolbar_model.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "chrome/toolbar.h"
#include "tiling/catalogue.h"

namespace tavrik::toolbar {
namespace {

// Keeps the lists in memory and counts the writes. An absent key gives nullopt, which differs from
// a stored empty list: the model answers the first with the defaults and the second with an empty
// toolbar.
class FakeSettings : public Settings {
public:
    std::optional<std::vector<std::string>> stringList(std::string_view key) const override {
        const auto found = values.find(std::string(key));
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void setStringList(std::string_view key, const std::vector<std::string>& value) override {
        values[std::string(key)] = value;
        ++writes;
    }
    std::map<std::string, std::vector<std::string>> values;
    int writes = 0;
};

// The no-break space is written as an escape because it looks like a plain one in an editor. "Bow
// Tie" with a plain space is another identifier and is not recognised.
const std::string kBowTie = "Bow\u00A0Tie";
const std::string kRhombus18 = "Rhombus \u00B9\u2044\u2088";       // Rhombus ¹⁄₈
const std::string kBridge112 = "Bridge \u00B9\u2044\u2081\u2082 -\u00B9\u2044\u2084";  // Bridge ¹⁄₁₂ -¹⁄₄

TEST(ToolbarLists, SizesAndMembers) {
    const IdentifierLists& lists = identifierLists();
    // The 333 kinds and 11 other entries: Shapes, Color, the two spacers and the seven tools from
    // Count to Share.
    EXPECT_EQ(lists.allowed.size(), 344u);
    EXPECT_EQ(lists.defaults.size(), 26u);
    ASSERT_EQ(lists.selectable.size(), 333u);
    for (const auto* list : {&lists.allowed, &lists.defaults, &lists.selectable})
        EXPECT_EQ(std::count(list->begin(), list->end(), "Multi"), 0);
    EXPECT_EQ(std::count(lists.allowed.begin(), lists.allowed.end(), "Pentagon"), 1);
    EXPECT_EQ(std::count(lists.allowed.begin(), lists.allowed.end(), "Bow Tie"), 0);
    EXPECT_EQ(lists.allowed[19], kBowTie);
    EXPECT_EQ(lists.allowed[33], kRhombus18);
    EXPECT_EQ(lists.allowed[43], kBridge112);
}

TEST(ToolbarLists, SelectablePositionIsCaseIndexAndNamesAreUnique) {
    const IdentifierLists& lists = identifierLists();
    for (int i = 0; i < kCatalogueCount; ++i) {
        // The position in selectable is the case index itself: Decagon stands at 0, the bow tie at
        // 3 and the last kind at 332. Reordering the list would make a position point at another
        // kind.
        EXPECT_EQ(lists.selectable[size_t(i)], figures()[Shapes(i)].name) << i;
        EXPECT_EQ(kindFor(lists.selectable[size_t(i)]), Shapes(i)) << i;
    }
    // kindFor has nothing but the name to go by, so two kinds of one name could not be told apart.
    const std::set<std::string> unique(lists.selectable.begin(), lists.selectable.end());
    EXPECT_EQ(unique.size(), lists.selectable.size());
    // Every kind is allowed, and apart from the two spacers nothing twice.
    std::vector<std::string> allowed = lists.allowed;
    for (const std::string& name : lists.selectable) EXPECT_EQ(std::count(allowed.begin(), allowed.end(), name), 1);
    std::erase_if(allowed, [](const std::string& id) { return isSpacer(id); });
    EXPECT_EQ(std::set<std::string>(allowed.begin(), allowed.end()).size(), allowed.size());
}

TEST(ToolbarLists, FixedEntriesInOrder) {
    const IdentifierLists& lists = identifierLists();
    const std::vector<std::string> head(lists.allowed.begin(), lists.allowed.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{"Shapes", "Color", "Triangle", "Square", "Pentagon", "Honeycomb",
                                              "Heptagon", "Octagon", "Nonagon", "Decagon", "Hendecagon", "Dodecagon"}));
    // Positions 59 to 67 hold these nine entries; the 276 kinds not named earlier follow from 68
    // to the end.
    const std::vector<std::string> tools(lists.allowed.begin() + 59, lists.allowed.begin() + 68);
    EXPECT_EQ(tools, (std::vector<std::string>{"Count", "Space", "Pattern", "Lines", "Shape", "Scale", "Rotate",
                                               "FlexibleSpace", "Share"}));
    // After the fixed part, the other kinds in case order.
    std::vector<int> rest;
    // The result of kindFor is dereferenced directly, so every entry from 68 on has to be a kind;
    // a tool or spacer belongs in the fixed part before it.
    for (size_t p = 68; p < lists.allowed.size(); ++p) rest.push_back(int(*kindFor(lists.allowed[p])));
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    // FlexibleSpace occurs three times here though allowed lists it once, since spacers may be
    // repeated in a toolbar.
    EXPECT_EQ(lists.defaults,
              (std::vector<std::string>{"Shapes", "Color", "Decagon", "Pentagon", "Hexagon", kBowTie, "Rhombus",
                                        "Navette", "Barrel", "Butterfly", "Handle", "Bench", "Cross", "Bridge", "Star",
                                        "Diamond", "Count", "FlexibleSpace", "Pattern", "Lines", "Shape",
                                        "FlexibleSpace", "Scale", "Rotate", "FlexibleSpace", "Share"}));
}

TEST(ToolbarLists, ItemKinds) {
    struct Row {
        std::string id;
        ItemKind::Type type;
        // The catalogue position of a tile, and -1 for every other type.
        int caseIndex;
    };
    // Names are matched exactly: the plain space, the lower-case "pentagon" and the empty string
    // all come out as unknown.
    const Row rows[] = {
        {"Decagon", ItemKind::Type::tile, 0},   {kBowTie, ItemKind::Type::tile, 3},
        {"Bow Tie", ItemKind::Type::unknown, -1}, {"Compass \u2075\u2044\u2082\u2084", ItemKind::Type::tile, 332},
        {"Multi", ItemKind::Type::unknown, -1}, {"Count", ItemKind::Type::tool, -1},
        {"Space", ItemKind::Type::space, -1},   {"FlexibleSpace", ItemKind::Type::flexibleSpace, -1},
        {"", ItemKind::Type::unknown, -1},      {"pentagon", ItemKind::Type::unknown, -1},
    };
    for (const Row& r : rows) {
        const ItemKind k = itemKind(r.id);
        EXPECT_EQ(k.type, r.type) << r.id;
        EXPECT_EQ(k.caseIndex, r.caseIndex) << r.id;
    }
}

TEST(ToolbarModel, StartsWithDefaultsAndRemembersChanges) {
    FakeSettings settings;
    Model model(&settings);
    EXPECT_EQ(model.current(), model.defaults());
    EXPECT_EQ(settings.writes, 0);  // nothing is written until the list changes

    // Space stands here twice on purpose, as a spacer is kept each time it occurs.
    const std::vector<std::string> mine{"Shapes", kBowTie, kRhombus18, "Space", kBridge112, "Space", "Share"};
    model.setCurrent(mine);
    EXPECT_EQ(model.current(), mine);
    EXPECT_EQ(settings.values.at(Model::settingsKey()), mine);

    // A second model on the same store takes up the saved list when it is made.
    Model restored(&settings);
    EXPECT_EQ(restored.current(), mine);
}

TEST(ToolbarModel, UnknownAndRepeatedIdentifiersAreLeftOut) {
    FakeSettings settings;
    settings.values[Model::settingsKey()] = {"Pentagon", "Gone Kind", "Pentagon", "FlexibleSpace", "FlexibleSpace",
                                             "Multi", "Count"};
    Model model(&settings);
    // The first Pentagon stays and its repeat goes, both flexible spaces stay, and "Gone Kind" and
    // "Multi" are dropped as unknown. The order of the rest is kept.
    EXPECT_EQ(model.current(), (std::vector<std::string>{"Pentagon", "FlexibleSpace", "FlexibleSpace", "Count"}));

    // A stored list of nothing known falls back to the defaults; an empty
    // one is a toolbar emptied on purpose.
    settings.values[Model::settingsKey()] = {"Gone Kind"};
    EXPECT_EQ(Model(&settings).current(), Model().defaults());
    settings.values[Model::settingsKey()] = {};
    EXPECT_TRUE(Model(&settings).current().empty());
}

TEST(ToolbarModel, SelectedItemIsKeptWhileAbsent) {
    Model model;
    model.setCurrent({"Shapes", "Count"});
    // Decagon is not in the current list at this point; the model holds the identifier without
    // checking it against the list, before and after the list changes.
    model.setSelectedItemIdentifier("Decagon");
    EXPECT_EQ(model.selectedItemIdentifier(), "Decagon");
    model.setCurrent({"Decagon"});
    EXPECT_EQ(model.selectedItemIdentifier(), "Decagon");
}

// The application's defaults file must give back the no-break space and the
// fraction characters byte for byte.
TEST(ToolbarModel, RoundTripsThroughQSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("tavrik.ini");
    const std::vector<std::string> mine{kBowTie, kRhombus18, kBridge112, "Hexagon \u00B9\u2044\u2084", "Space"};
    {
        // The inner scope ends the first settings object before the file is opened again. The
        // store points to qs and the model to the store, so they are declared in this order and
        // destroyed in reverse.
        QSettings qs(file, QSettings::IniFormat);
        chrome::AppSettings store(&qs);
        Model model(&store);
        model.setCurrent(mine);
        // Writes the pending values to the file now, so that the status read next covers the
        // writing too.
        qs.sync();
        ASSERT_EQ(qs.status(), QSettings::NoError);
    }
    QSettings qs(file, QSettings::IniFormat);
    chrome::AppSettings store(&qs);
    EXPECT_EQ(Model(&store).current(), mine);
}

}  // namespace
}  // namespace tavrik::toolbar
