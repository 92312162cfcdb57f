/*
 * Exercises ordered lists of keyed colours, the signal they send when they change, the registry
 * that gathers them and the sections a palette shows. An edit of a list emits its own signal, and
 * a registered list's signal is passed on as the registry's. Sections are a snapshot that shares
 * ownership of its lists, with the document's list in section 0. The tests count signals exactly,
 * so a missing or a superfluous one fails.
 */
#include "platform/color_list.h"

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik {
namespace {

using ::testing::ElementsAre;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(ColorList, KeysKeepTheirPlaceAndChangesAreSignalled) {
    ColorList list("Tiles");
    int changes = 0;
    auto connection = list.changed.connect([&] { ++changes; });
    list.setColor("FF0000FF", kRed);
    list.setColor("0000FFFF", kBlue);
    list.setColor("FF0000FF", kBlue);  // replaced where it stands
    EXPECT_THAT(list.allKeys(), ElementsAre("FF0000FF", "0000FFFF"));
    EXPECT_EQ(list.colorWithKey("FF0000FF"), kBlue);
    EXPECT_EQ(changes, 3);
    list.setColor("FF0000FF", kBlue);  // no change, no signal
    EXPECT_EQ(changes, 3);

    // From 3 the count goes to 4 for the insertion, 5 for the move and 6 for removing Green;
    // removing the absent key adds nothing.
    list.insertColor("Green", {0, 1, 0, 1}, 0);
    list.insertColor("0000FFFF", kBlue, 99);  // moved, clamped to the end
    EXPECT_THAT(list.allKeys(), ElementsAre("Green", "FF0000FF", "0000FFFF"));
    list.removeColor("Green");
    list.removeColor("absent");
    EXPECT_THAT(list.allKeys(), ElementsAre("FF0000FF", "0000FFFF"));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(list.colorWithKey("Green"), std::nullopt);

    connection.disconnect();
    // The list still changes, but the callback is cut off, so the count stays at 6.
    list.removeColor("FF0000FF");
    EXPECT_EQ(changes, 6);
}

TEST(ColorList, SetColorsDoesWhatSetColorDoesOneByOne) {
    // Repeats keys on purpose. Starting from A red, the result is A blue, B blue, C red: B takes
    // its place at its first appearance and its colour from its last.
    const std::vector<std::pair<std::string, Color>> batch{
        {"B", kRed}, {"A", kBlue}, {"B", kBlue}, {"C", kRed}, {"A", kBlue}};
    ColorList oneByOne("Tiles"), together("Tiles");
    oneByOne.setColor("A", kRed);
    together.setColor("A", kRed);
    int changes = 0;
    auto connection = together.changed.connect([&] { ++changes; });
    for (const auto& [key, color] : batch) oneByOne.setColor(key, color);
    together.setColors(batch);
    EXPECT_EQ(together.allKeys(), oneByOne.allKeys());
    for (const auto& key : oneByOne.allKeys()) EXPECT_EQ(together.colorWithKey(key), oneByOne.colorWithKey(key)) << key;
    // One by one this batch makes four real changes (B added, A changed, B changed, C added);
    // setColors announces them together as one.
    EXPECT_EQ(changes, 1);
    together.setColors({{"C", kRed}});  // nothing changes, nothing is announced
    EXPECT_EQ(changes, 1);
}

TEST(ColorList, CallbacksMayDisconnectWhileTheSignalRuns) {
    ChangeSignal signal;
    int first = 0, second = 0;
    // Declared before the first callback so that the callback can capture it by reference; it is
    // connected further down, before anything is emitted.
    ChangeSignal::Connection b;
    ChangeSignal::Connection a = signal.connect([&] {
        ++first;
        b.disconnect();  // the other one, before it runs
        a.disconnect();  // and itself
    });
    b = signal.connect([&] { ++second; });
    // The first callback runs and cuts off both connections while emit is still going through
    // them, so the second is never reached, and the next emit finds nobody.
    signal.emit();
    signal.emit();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    {
        // Destroying a connection disconnects it, so this one counts a single emit before its
        // scope ends.
        ChangeSignal::Connection scoped = signal.connect([&] { ++second; });
        signal.emit();
    }
    signal.emit();  // gone with its connection
    EXPECT_EQ(second, 1);
}

TEST(ColorListRegistry, OffersTheProgramsListsWithDistinctKeys) {
    ColorListRegistry registry;
    std::vector<std::string> names;
    for (const auto& list : registry.availableColorLists()) {
        names.push_back(list->name());
        const auto keys = list->allKeys();
        // A set drops repeats, so equal sizes mean that no key occurs twice within the list.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << list->name();
    }
    EXPECT_THAT(names, ElementsAre("Web Safe Colors", "Gray Ramp", "Named Colors"));
    const ColorList& web = *registry.availableColorLists()[0];
    EXPECT_EQ(web.count(), 216u);
    // 0x33 is 51 and 0x99 is 153, which over 255 give 0.2 and 0.6.
    EXPECT_EQ(web.colorWithKey("#3399FF"), (Color{0.2f, 0.6f, 1, 1}));
    const ColorList& grays = *registry.availableColorLists()[1];
    EXPECT_EQ(grays.allKeys().front(), "Black");
    EXPECT_EQ(grays.allKeys().back(), "White");
    EXPECT_EQ(grays.colorWithKey("Gray 50%"), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(ColorListRegistry, SectionsPutTheDocumentListFirstAndOnlyOnce) {
    ColorListRegistry registry;
    auto document = std::make_shared<ColorList>("Untitled");
    document->setColor("FF0000FF", kRed);
    {
        const ColorListSections sections(document, registry);
        ASSERT_EQ(sections.sectionCount(), 4u);  // the lists plus one
        EXPECT_EQ(sections.title(0), "Untitled");
        EXPECT_EQ(sections.itemCount(0), 1u);
        EXPECT_EQ(sections.title(1), "Web Safe Colors");
    }
    registry.addList(document);  // attached to the shared panel as well
    registry.addList(document);
    // Three built-in lists and the document's; the second addList of the same list adds no entry.
    EXPECT_EQ(registry.availableColorLists().size(), 4u);
    {
        const ColorListSections sections(document, registry);
        // Five would mean that the document's list showed twice, in section 0 and again among the
        // registered ones.
        ASSERT_EQ(sections.sectionCount(), 4u);
        for (size_t s = 1; s < sections.sectionCount(); ++s) EXPECT_NE(sections.list(s), document);
    }
    // Without a canvas, section 0 has no list.
    const ColorListSections bare(nullptr, registry);
    EXPECT_EQ(bare.list(0), nullptr);
    EXPECT_EQ(bare.itemCount(0), 0u);
    EXPECT_EQ(bare.title(0), "");
    EXPECT_EQ(bare.list(99), nullptr);
}

TEST(ColorListRegistry, AListRemovedWhileShownStaysValidAndIsAnnounced) {
    // With false the registry starts without the built-in lists, so every count below comes from
    // this test's own list.
    ColorListRegistry registry(false);
    auto extra = std::make_shared<ColorList>("Extra");
    extra->setColor("Blue", kBlue);
    int changes = 0;
    auto connection = registry.changed.connect([&] { ++changes; });
    registry.addList(extra);
    EXPECT_EQ(changes, 1);
    extra->setColor("Red", kRed);  // a change of a registered list is the registry's change
    EXPECT_EQ(changes, 2);

    const ColorListSections shown(nullptr, registry);
    // Taken before the reset below, because removeList names the list by reference and not by
    // shared pointer.
    const ColorList* raw = extra.get();
    registry.removeList(*raw);
    extra.reset();  // the registry and this test let go; the palette still holds it
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(registry.availableColorLists().empty());
    // The empty section 0 and Extra: the sections were built before the removal and do not follow
    // it.
    ASSERT_EQ(shown.sectionCount(), 2u);
    EXPECT_EQ(shown.title(1), "Extra");
    EXPECT_EQ(shown.itemCount(1), 2u);
    // Edits of a removed list no longer reach the registry.
    std::const_pointer_cast<ColorList>(shown.list(1))->setColor("Green", {0, 1, 0, 1});
    EXPECT_EQ(changes, 3);
    // Sections built now see the empty registry and have just section 0.
    EXPECT_EQ(ColorListSections(nullptr, registry).sectionCount(), 1u);
}

}  // namespace
}  // namespace tavrik
