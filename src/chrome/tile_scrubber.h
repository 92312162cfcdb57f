#pragma once

// The canvas's tool strip item: a scrubber of every tile kind, where a tap
// selects the kind, or adds it with Shift held. It reaches the canvas only
// through its undoable tool operations. No Qt here: the window's strip
// draws the scrubber, and tests tap it directly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas_types.h"
#include "platform/drawing_context.h"
#include "platform/touch_bar.h"
#include "tiling/shapes.h"

namespace tavrik {
class ViewController;
}

namespace tavrik::chrome {

class ScrubberItemView : public touch::ScrubberItemView {
public:
    // Registers and makes the views in the scrubber.
    static constexpr const char* kReuseIdentifier = "ScrubberItemView";
    // The bundle identifier plus ".ScrubberItemView": the canvas bar's customization identifier.
    static const std::string& identifier();

    bool on = false;
    std::optional<Shapes> tool() const { return tool_; }
    // A new kind takes its figure's picture; none or the same kind keeps it.
    virtual void setTool(std::optional<Shapes> kind);
    const std::optional<DeferredImage>& image() const { return image_; }

private:
    std::optional<Shapes> tool_;
    std::optional<DeferredImage> image_;
};

class TouchBarItem : public touch::CustomItem, public touch::ScrubberDataSource, public touch::ScrubberDelegate {
public:
    // The bundle identifier plus ".TouchBarItem".
    static const std::string& identifier();

    explicit TouchBarItem(std::string itemIdentifier = identifier());

    // Every kind in case order; the copied group is not among them.
    std::vector<Shapes> tools;
    std::weak_ptr<ViewController> delegate;
    // The keyboard's modifiers when a tap arrives; none held unless set.
    std::function<ModifierFlags()> modifierFlags;

    touch::Scrubber& scrubber() { return *view; }

    int numberOfItems(touch::Scrubber& scrubber) override;
    std::shared_ptr<touch::ScrubberItemView> viewForItem(touch::Scrubber& scrubber, int index) override;
    touch::Size sizeForItem(touch::Scrubber& scrubber, int index) override;
    void didSelectItem(touch::Scrubber& scrubber, int index) override;

    // The selected kinds changed elsewhere: show them and bring the first into view.
    void selectedToolsChanged(const std::vector<Shapes>& selected);
};

// The canvas's bar: the tile scrubber alone. Makes the item on first request
// and hands it to `made` (the window keeps it to reload it).
class CanvasTouchBar : public touch::TouchBarProvider, public touch::TouchBarDelegate {
public:
    CanvasTouchBar(std::weak_ptr<ViewController> canvas, std::function<ModifierFlags()> modifierFlags);
    std::shared_ptr<touch::TouchBar> touchBar() override;
    std::shared_ptr<touch::Item> makeItem(touch::TouchBar& bar, const std::string& itemIdentifier) override;
    const std::shared_ptr<TouchBarItem>& item() const { return item_; }
    std::function<void(const std::shared_ptr<TouchBarItem>&)> made;

private:
    std::weak_ptr<ViewController> canvas_;
    std::function<ModifierFlags()> modifierFlags_;
    std::shared_ptr<touch::TouchBar> bar_;
    std::shared_ptr<TouchBarItem> item_;
};

}  // namespace tavrik::chrome
