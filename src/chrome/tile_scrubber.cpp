/*
 * Shows the tile kinds as a strip and turns taps into tool changes on the canvas. CanvasTouchBar
 * builds the bar once and, when asked for its item, one TouchBarItem, to which it hands its weak
 * canvas link and the modifier reader. That item is both data source and delegate of its scrubber:
 * it colours the views from the canvas's selection, and a tap changes that selection before the
 * strip reloads. The selection itself lives in the canvas, so viewForItem reads it afresh.
 */
#include "chrome/tile_scrubber.h"

#include <algorithm>

#include "canvas/view_controller.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {

const std::string& ScrubberItemView::identifier() {
    static const std::string id = touch::bundleIdentifier(".ScrubberItemView");
    return id;
}

// Passing none clears the tool but leaves the old picture. The next kind set after that loads its
// picture again, even if it is the one held before.
void ScrubberItemView::setTool(std::optional<Shapes> kind) {
    const std::optional<Shapes> old = tool_;
    tool_ = kind;
    if (kind && kind != old) image_ = figures()[*kind].image();
}

// One identifier for the item, whether the canvas or the strip asks.
const std::string& TouchBarItem::identifier() { return tavrik::TouchBarItem::identifier(); }

TouchBarItem::TouchBarItem(std::string itemIdentifier) : touch::CustomItem(std::move(itemIdentifier)) {
    tools = shapes::all();
    // A scrubber index is a position in this list, so changing the list later calls for a reload
    // of the strip.
    tools.erase(std::remove(tools.begin(), tools.end(), Shapes::multi), tools.end());
    customizationLabel = "Tools";
    view = std::make_shared<touch::Scrubber>();
    view->registerItemView(ScrubberItemView::kReuseIdentifier, [] { return std::make_shared<ScrubberItemView>(); });
    view->mode = touch::Scrubber::Mode::free;
    view->selectionOverlayStyle = touch::Scrubber::SelectionStyle::outline;
    view->delegate = this;
    view->dataSource = this;
}

int TouchBarItem::numberOfItems(touch::Scrubber&) { return int(tools.size()); }

std::shared_ptr<touch::ScrubberItemView> TouchBarItem::viewForItem(touch::Scrubber& scrubber, int index) {
    auto made = std::dynamic_pointer_cast<ScrubberItemView>(scrubber.makeItem(ScrubberItemView::kReuseIdentifier));
    if (!made) return nullptr;
    if (index < 0 || index >= int(tools.size())) return made;
    const Shapes kind = tools[size_t(index)];
    made->setTool(kind);
    if (const auto canvas = delegate.lock()) {
        made->on = canvas->selectedTools().contains(kind);
        made->layerBackground =
            made->on ? touch::SystemColor::alternateSelectedControl : touch::SystemColor::control;
    }
    return made;
}

touch::Size TouchBarItem::sizeForItem(touch::Scrubber&, int) { return {50, 30}; }

void TouchBarItem::didSelectItem(touch::Scrubber& scrubber, int index) {
    // The scrubber's own selection is cleared at once; the lasting highlight comes from
    // viewForItem.
    scrubber.setSelectedIndex(-1);
    const auto canvas = delegate.lock();
    if (!canvas) return;
    // The scrubber only reports indices it shows; a stray one changes nothing.
    if (index < 0 || index >= int(tools.size())) return;
    const Shapes kind = tools[size_t(index)];
    const ModifierFlags flags = modifierFlags ? modifierFlags() : 0;
    if (flags & modifier::shift) {
        // With Shift held, a kind that is already selected stays as it is, so a Shift tap does not
        // remove it.
        if (!canvas->selectedTools().contains(kind)) canvas->addTools({kind});
    } else {
        const auto& selected = canvas->selectedTools();
        // Tapping the sole selected kind makes no canvas call. With two kinds selected, a tap on
        // one of them still narrows the selection to that one.
        if (!(selected.size() == 1 && *selected.begin() == kind)) canvas->selectTools({kind});
    }
    scrubber.reloadData();
    scrubber.scrollItem(index, touch::Scrubber::Alignment::center);
}

void TouchBarItem::selectedToolsChanged(const std::vector<Shapes>& selected) {
    view->reloadData();
    for (Shapes kind : selected) {
        const auto found = std::find(tools.begin(), tools.end(), kind);
        // A selected kind that is not in the strip, such as multi, is passed over, and the next
        // one found is centred.
        if (found == tools.end()) continue;
        view->scrollItem(int(found - tools.begin()), touch::Scrubber::Alignment::center);
        break;
    }
}

CanvasTouchBar::CanvasTouchBar(std::weak_ptr<ViewController> canvas, std::function<ModifierFlags()> modifierFlags)
    : canvas_(std::move(canvas)), modifierFlags_(std::move(modifierFlags)) {}

std::shared_ptr<touch::TouchBar> CanvasTouchBar::touchBar() {
    if (canvas_.expired()) return nullptr;
    if (!bar_) {
        bar_ = std::make_shared<touch::TouchBar>();
        bar_->delegate = this;
        bar_->customizationIdentifier = ScrubberItemView::identifier();
        bar_->defaultItemIdentifiers = {TouchBarItem::identifier()};
        bar_->customizationAllowedItemIdentifiers = bar_->defaultItemIdentifiers;
    }
    return bar_;
}

std::shared_ptr<touch::Item> CanvasTouchBar::makeItem(touch::TouchBar&, const std::string& itemIdentifier) {
    if (itemIdentifier != TouchBarItem::identifier()) return nullptr;
    if (!item_) {
        item_ = std::make_shared<TouchBarItem>(itemIdentifier);
        item_->delegate = canvas_;
        item_->modifierFlags = modifierFlags_;
        // Runs after the canvas link and modifiers are set, and for a new item only; later
        // requests return the same item without this call.
        if (made) made(item_);
    }
    return item_;
}

}  // namespace tavrik::chrome
