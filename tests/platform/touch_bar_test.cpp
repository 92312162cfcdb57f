// The tool strip model: bars make their items once through the delegate,
// pickers take the colour before their action runs, scrubbers ask their data
// source lazily, keep a valid selection and record scroll requests.

#include "platform/touch_bar.h"

#include <gtest/gtest.h>

namespace tavrik::touch {
namespace {

// Checks the bar, colour picker and scrubber models against small fakes that count or record the
// calls they get. CountingDelegate makes an item for any identifier but "none", so its counter
// tells a kept item from one asked for again. Numbers is both data source and delegate of a
// scrubber, and the ScrubberModel fixture connects it before each test body. A test then steers
// the scrubber by changing count and calling reloadData.
struct CountingDelegate : TouchBarDelegate {
    int made = 0;
    std::shared_ptr<Item> makeItem(TouchBar&, const std::string& identifier) override {
        ++made;
        if (identifier == "none") return nullptr;
        return std::make_shared<Item>(identifier);
    }
};

TEST(TouchBarModel, ItemsAreMadeOnceAndMissingOnesAskedAgain) {
    CountingDelegate delegate;
    TouchBar bar;
    bar.delegate = &delegate;
    bar.defaultItemIdentifiers = {"a", "none", "b"};
    const auto items = bar.items();
    // The null made for "none" leaves no gap, so "b" moves up to index 1.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->identifier(), "a");
    EXPECT_EQ(items[1]->identifier(), "b");
    EXPECT_EQ(bar.itemForIdentifier("a"), items[0]);
    // One call for each of the three identifiers; the lookup of "a" above must not add a fourth.
    EXPECT_EQ(delegate.made, 3);
    bar.items();
    EXPECT_EQ(delegate.made, 4);  // only "none" again
    TouchBar orphan;
    orphan.defaultItemIdentifiers = {"a"};
    EXPECT_TRUE(orphan.items().empty());
}

TEST(TouchBarModel, IdentifiersStartWithTheBundleIdentifier) {
    EXPECT_EQ(bundleIdentifier(".Colors"), "org.tavrik.Tavrik.Colors");
    EXPECT_EQ(bundleIdentifier(""), std::string(kBundleIdentifier));
}

TEST(TouchBarModel, APickerTakesTheColourBeforeItsActionRuns) {
    auto picker = ColorPickerItem::strokeColorPicker("line");
    EXPECT_EQ(picker->kind(), ColorPickerItem::Kind::strokeColor);
    Color seen{};
    // Reads the colour from the sender during the call, so an action run too early would leave the
    // old colour in `seen`.
    picker->action = [&](ColorPickerItem& sender) { seen = sender.color; };
    picker->pick({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(seen, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(picker->color, seen);
    ColorPickerItem::colorPicker("plain")->pick(Color::white());  // no action: nothing else
}

struct Numbers : ScrubberDataSource, ScrubberDelegate {
    int count = 5;
    int asked = 0;
    std::vector<int> selected;
    int numberOfItems(Scrubber&) override { return count; }
    std::shared_ptr<ScrubberItemView> viewForItem(Scrubber& scrubber, int) override {
        ++asked;
        // Works only once "cell" is registered, which SetUp does.
        return scrubber.makeItem("cell");
    }
    void didSelectItem(Scrubber&, int index) override { selected.push_back(index); }
};

class ScrubberModel : public ::testing::Test {
protected:
    void SetUp() override {
        scrubber.dataSource = &numbers;
        scrubber.delegate = &numbers;
        scrubber.registerItemView("cell", [] { return std::make_shared<ScrubberItemView>(); });
    }
    // Declared before the scrubber and so destroyed after it, which keeps the scrubber's pointers
    // to it valid.
    Numbers numbers;
    Scrubber scrubber;
};

TEST_F(ScrubberModel, ViewsAreAskedOnceUntilAReload) {
    EXPECT_EQ(scrubber.itemCount(), 5);
    const auto first = scrubber.itemView(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(scrubber.itemView(0), first);
    EXPECT_EQ(numbers.asked, 1);
    for (int outside : {-1, 5, 333}) EXPECT_EQ(scrubber.itemView(outside), nullptr) << outside;
    numbers.count = 2;
    EXPECT_EQ(scrubber.itemCount(), 5);  // until reloaded
    scrubber.reloadData();
    EXPECT_EQ(scrubber.itemCount(), 2);
    // `first` still holds the old view, so a new one cannot reuse its address and pass for it.
    EXPECT_NE(scrubber.itemView(0), first);
    EXPECT_EQ(scrubber.reloadCount(), 1);
    EXPECT_EQ(scrubber.makeItem("unknown"), nullptr);
}

TEST_F(ScrubberModel, SelectionStaysInsideTheItems) {
    const struct {
        int set, expected;
    } rows[] = {{3, 3}, {-1, -1}, {4, 4}, {5, 4}, {-7, 4}, {0, 0}};
    for (const auto& row : rows) {
        scrubber.setSelectedIndex(row.set);
        EXPECT_EQ(scrubber.selectedIndex(), row.expected) << row.set;
    }
    scrubber.setSelectedIndex(4);
    numbers.count = 3;
    scrubber.reloadData();
    // The lost selection becomes -1; it is not moved to the new last index, 2.
    EXPECT_EQ(scrubber.selectedIndex(), -1);
}

TEST_F(ScrubberModel, TapsSelectAndTellTheDelegateScrollsAreRecorded) {
    int changes = 0;
    scrubber.changed = [&] { ++changes; };
    scrubber.tap(2);
    scrubber.tap(5);
    scrubber.tap(-1);
    EXPECT_EQ(numbers.selected, std::vector<int>{2});
    EXPECT_EQ(scrubber.selectedIndex(), 2);
    scrubber.scrollItem(4, Scrubber::Alignment::center);
    scrubber.reloadData();
    EXPECT_EQ(scrubber.lastScrollRequest(), (Scrubber::ScrollRequest{4, Scrubber::Alignment::center}));
    EXPECT_EQ(scrubber.scrollRequestCount(), 1u);
    // Only the latest request is kept, however many come.
    for (int i = 0; i < 1000; ++i) scrubber.scrollItem(i % 7, Scrubber::Alignment::leading);
    // 999 % 7 is 5, one past the last index 4: requests are recorded without a range check.
    EXPECT_EQ(scrubber.lastScrollRequest(), (Scrubber::ScrollRequest{999 % 7, Scrubber::Alignment::leading}));
    EXPECT_EQ(scrubber.scrollRequestCount(), 1001u);
    // One for tap(2), one for the first scroll and 1000 for the loop; the refused taps and the
    // reload add none.
    EXPECT_EQ(changes, 1002);
}

}  // namespace
}  // namespace tavrik::touch
