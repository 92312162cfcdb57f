#pragma once

// A model of a strip of touch controls above the keyboard, which this
// desktop lacks: bars made by the responder that has focus, their items
// (custom items holding a scrubber, colour pickers) and scrubbers that show
// numbered item views. The window draws the bar it is given as a strip under
// the canvas; tests drive the model directly. Main thread only; no toolkit.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace tavrik::touch {

// The application's identifier; every bar and item identifier starts with it.
inline constexpr std::string_view kBundleIdentifier = "org.tavrik.Tavrik";
// The identifier plus a suffix (".Colors", ".shapeColor", ...).
std::string bundleIdentifier(std::string_view suffix);

class TouchBar;

class Item {
public:
    explicit Item(std::string identifier) : identifier_(std::move(identifier)) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const std::string& identifier() const { return identifier_; }
    std::string customizationLabel;

private:
    std::string identifier_;
};

class TouchBarDelegate {
public:
    virtual ~TouchBarDelegate() = default;
    // Null for an identifier the delegate does not make.
    virtual std::shared_ptr<Item> makeItem(TouchBar& bar, const std::string& identifier) = 0;
};

class TouchBar {
public:
    TouchBar() = default;
    TouchBar(const TouchBar&) = delete;
    TouchBar& operator=(const TouchBar&) = delete;

    // Not owned; whoever made the bar keeps it alive while the bar is shown.
    TouchBarDelegate* delegate = nullptr;
    std::string customizationIdentifier;
    std::vector<std::string> defaultItemIdentifiers;
    std::vector<std::string> customizationAllowedItemIdentifiers;

    // The item for an identifier, made by the delegate once and kept; null
    // when the delegate makes none (then it is asked again next time).
    std::shared_ptr<Item> itemForIdentifier(const std::string& identifier);
    // The items of the default identifiers that could be made, in order.
    std::vector<std::shared_ptr<Item>> items();

private:
    std::map<std::string, std::shared_ptr<Item>, std::less<>> made_;
};

// A picker of one colour; picking stores the colour, then runs the action.
class ColorPickerItem : public Item {
public:
    enum class Kind { color, strokeColor };
    using Action = std::function<void(ColorPickerItem& sender)>;

    static std::shared_ptr<ColorPickerItem> colorPicker(std::string identifier);
    static std::shared_ptr<ColorPickerItem> strokeColorPicker(std::string identifier);

    ColorPickerItem(std::string identifier, Kind kind) : Item(std::move(identifier)), kind_(kind) {}
    Kind kind() const { return kind_; }

    Color color;
    Action action;
    // What the user does: the colour is taken, then the action runs.
    void pick(const Color& picked);
    // A colour from elsewhere (the document changed): shown, no action.
    void showColor(const Color& shown);
    // Called after the colour changed, for whoever draws the picker.
    std::function<void()> changed;

private:
    Kind kind_;
};

enum class SystemColor { none, control, alternateSelectedControl };

// One cell of a scrubber; subclasses add what they show.
class ScrubberItemView {
public:
    ScrubberItemView() = default;
    virtual ~ScrubberItemView() = default;
    ScrubberItemView(const ScrubberItemView&) = delete;
    ScrubberItemView& operator=(const ScrubberItemView&) = delete;
    // The backing layer's background, named as the system names it.
    SystemColor layerBackground = SystemColor::none;
};

class Scrubber;

class ScrubberDataSource {
public:
    virtual ~ScrubberDataSource() = default;
    virtual int numberOfItems(Scrubber& scrubber) = 0;
    virtual std::shared_ptr<ScrubberItemView> viewForItem(Scrubber& scrubber, int index) = 0;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

class ScrubberDelegate {
public:
    virtual ~ScrubberDelegate() = default;
    virtual void didSelectItem(Scrubber&, int) {}
    virtual Size sizeForItem(Scrubber&, int) { return {50, 30}; }
};

class Scrubber {
public:
    enum class Mode { fixed = 0, free = 1 };
    enum class SelectionStyle { none, outline, roundedBackground };
    enum class Alignment { none = 0, leading = 1, trailing = 2, center = 3 };
    struct ScrollRequest {
        int index;
        Alignment alignment;
        friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
    };

    Scrubber() = default;
    Scrubber(const Scrubber&) = delete;
    Scrubber& operator=(const Scrubber&) = delete;

    // Neither is owned.
    ScrubberDataSource* dataSource = nullptr;
    ScrubberDelegate* delegate = nullptr;
    Mode mode = Mode::fixed;
    SelectionStyle selectionOverlayStyle = SelectionStyle::none;

    using ViewFactory = std::function<std::shared_ptr<ScrubberItemView>()>;
    void registerItemView(const std::string& identifier, ViewFactory factory);
    // A fresh view of the registered kind; null for an unknown identifier.
    std::shared_ptr<ScrubberItemView> makeItem(const std::string& identifier);

    // The count and the views, asked of the data source on first use after a reload.
    int itemCount();
    // Null for an index outside the count.
    std::shared_ptr<ScrubberItemView> itemView(int index);
    void reloadData();
    int reloadCount() const { return reloads_; }

    int selectedIndex() const { return selected_; }
    // -1 clears; any other index outside the count is ignored.
    void setSelectedIndex(int index);

    void scrollItem(int index, Alignment alignment);
    // The latest request, and how many were made: whoever draws the
    // scrubber follows the latest one only.
    std::optional<ScrollRequest> lastScrollRequest() const { return lastScroll_; }
    uint64_t scrollRequestCount() const { return scrollCount_; }

    // What the user does: the item becomes selected, then the delegate hears.
    void tap(int index);

    // Called after a reload or a scroll request, for whoever draws the scrubber.
    std::function<void()> changed;

private:
    void notify() {
        if (changed) changed();
    }
    std::map<std::string, ViewFactory, std::less<>> factories_;
    std::optional<int> count_;
    std::map<int, std::shared_ptr<ScrubberItemView>> views_;
    int reloads_ = 0;
    int selected_ = -1;
    std::optional<ScrollRequest> lastScroll_;
    uint64_t scrollCount_ = 0;
};

// A custom item whose view is a scrubber (the only view this model draws).
class CustomItem : public Item {
public:
    using Item::Item;
    std::shared_ptr<Scrubber> view;
};

// What a responder offers when it has focus: its bar, or none.
class TouchBarProvider {
public:
    virtual ~TouchBarProvider() = default;
    virtual std::shared_ptr<TouchBar> touchBar() = 0;
};

}  // namespace tavrik::touch
