/*
 * Makes bar items and scrubber cells on demand and keeps them: a bar asks its delegate per
 * identifier, a scrubber asks its data source for a count and then for views by index. What the
 * user does (pick, tap) stores the new value before calling out, while changes made from code
 * (showColor, setSelectedIndex) call neither action nor delegate.
 */
#include "platform/touch_bar.h"

#include <algorithm>

namespace tavrik::touch {

std::string bundleIdentifier(std::string_view suffix) {
    std::string id(kBundleIdentifier);
    id += suffix;
    return id;
}

std::shared_ptr<Item> TouchBar::itemForIdentifier(const std::string& identifier) {
    if (const auto found = made_.find(identifier); found != made_.end()) return found->second;
    if (!delegate) return nullptr;
    std::shared_ptr<Item> item = delegate->makeItem(*this, identifier);
    if (item) made_.emplace(identifier, item);
    return item;
}

std::vector<std::shared_ptr<Item>> TouchBar::items() {
    std::vector<std::shared_ptr<Item>> result;
    for (const std::string& identifier : defaultItemIdentifiers)
        if (auto item = itemForIdentifier(identifier)) result.push_back(std::move(item));
    return result;
}

std::shared_ptr<ColorPickerItem> ColorPickerItem::colorPicker(std::string identifier) {
    return std::make_shared<ColorPickerItem>(std::move(identifier), Kind::color);
}

std::shared_ptr<ColorPickerItem> ColorPickerItem::strokeColorPicker(std::string identifier) {
    return std::make_shared<ColorPickerItem>(std::move(identifier), Kind::strokeColor);
}

void ColorPickerItem::pick(const Color& picked) {
    // Stored first, so both callbacks see the new colour. Unlike showColor(), this calls out even
    // when the colour is the same.
    color = picked;
    if (changed) changed();
    if (action) action(*this);
}

void ColorPickerItem::showColor(const Color& shown) {
    if (shown == color) return;
    color = shown;
    if (changed) changed();
}

void Scrubber::registerItemView(const std::string& identifier, ViewFactory factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<ScrubberItemView> Scrubber::makeItem(const std::string& identifier) {
    const auto found = factories_.find(identifier);
    if (found == factories_.end() || !found->second) return nullptr;
    return found->second();
}

int Scrubber::itemCount() {
    // A negative count is taken as 0. Without a data source the 0 is kept as well, so a source set
    // later needs reloadData() to be asked.
    if (!count_) count_ = dataSource ? std::max(0, dataSource->numberOfItems(*this)) : 0;
    return *count_;
}

std::shared_ptr<ScrubberItemView> Scrubber::itemView(int index) {
    if (index < 0 || index >= itemCount()) return nullptr;
    if (const auto found = views_.find(index); found != views_.end()) return found->second;
    std::shared_ptr<ScrubberItemView> view = dataSource->viewForItem(*this, index);
    // A null view is kept too, so the source is not asked for this index again until a reload.
    views_[index] = view;
    return view;
}

void Scrubber::reloadData() {
    count_.reset();
    views_.clear();
    ++reloads_;
    // The count was just reset, so this asks the source afresh: with index 4 selected and 3 items
    // left, the selection becomes -1.
    if (selected_ >= itemCount()) selected_ = -1;
    notify();
}

void Scrubber::setSelectedIndex(int index) {
    if (index == -1 || (index >= 0 && index < itemCount())) selected_ = index;
}

void Scrubber::scrollItem(int index, Alignment alignment) {
    lastScroll_ = ScrollRequest{index, alignment};
    ++scrollCount_;
    notify();
}

void Scrubber::tap(int index) {
    if (index < 0 || index >= itemCount()) return;
    selected_ = index;
    if (delegate) delegate->didSelectItem(*this, index);
}

}  // namespace tavrik::touch
