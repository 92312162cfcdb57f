/*
 * Keeps colours in order under string keys and passes on word of each change. A list finishes its
 * edit before it emits, so a callback reads the new state; the registry holds one connection per
 * list and emits again through its own signal. Signals own their callbacks through shared slots
 * while connections hold them weakly, so either side may go first. The sections copy the
 * registry's pointers once and do not follow later additions or removals.
 */
#include "platform/color_list.h"

#include <unordered_map>

#include <algorithm>
#include <cstdio>

namespace tavrik {

ChangeSignal::Connection& ChangeSignal::Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The old subscription must end first: overwriting the weak pointer alone would leave its
        // callback in the signal with nothing to disconnect it.
        disconnect();
        slot_ = std::move(other.slot_);
        other.slot_.reset();
    }
    return *this;
}

void ChangeSignal::Connection::disconnect() {
    // The slot's callback is cleared, not erased: the signal may be running it now.
    if (auto slot = slot_.lock()) *slot = nullptr;
    slot_.reset();
}

bool ChangeSignal::Connection::connected() const {
    auto slot = slot_.lock();
    // The slot is gone once its signal is destroyed, and an empty callback counts as not
    // connected.
    return slot && *slot;
}

ChangeSignal::Connection ChangeSignal::connect(Callback callback) {
    // Slots cleared by disconnect are swept here, not there. An emit under way walks its own copy,
    // so the sweep cannot upset its loop.
    std::erase_if(slots_, [](const std::shared_ptr<Callback>& slot) { return !*slot; });
    slots_.push_back(std::make_shared<Callback>(std::move(callback)));
    return Connection(slots_.back());
}

void ChangeSignal::emit() {
    // A copy of the shared slots, so that callbacks may connect and disconnect.
    const std::vector<std::shared_ptr<Callback>> running = slots_;
    for (const auto& slot : running) {
        // An earlier callback in this same run may have disconnected this one.
        if (!*slot) continue;
        const Callback callback = *slot;  // survives the slot being cleared while it runs
        callback();
    }
}

std::vector<std::string> ColorList::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

std::vector<ColorList::Entry>::iterator ColorList::find(const std::string& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

std::optional<Color> ColorList::colorWithKey(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return e.color;
    return std::nullopt;
}

void ColorList::setColor(const std::string& key, const Color& color) {
    if (auto it = find(key); it != entries_.end()) {
        // Without this return, a listener that sets the same colour again would make the signal
        // call itself without end.
        if (it->color == color) return;
        it->color = color;
    } else {
        entries_.push_back({key, color});
    }
    changed.emit();
}

void ColorList::setColors(const std::vector<std::pair<std::string, Color>>& colors) {
    std::unordered_map<std::string, size_t> at;
    at.reserve(entries_.size() + colors.size());
    for (size_t i = 0; i < entries_.size(); ++i) at.emplace(entries_[i].key, i);
    bool changes = false;
    for (const auto& [key, color] : colors) {
        if (const auto it = at.find(key); it != at.end()) {
            Color& kept = entries_[it->second].color;
            if (kept == color) continue;
            kept = color;
        } else {
            // The size before the append is the new entry's index. A later pair with the same key
            // then recolours that entry instead of adding a second one.
            at.emplace(key, entries_.size());
            entries_.push_back({key, color});
        }
        changes = true;
    }
    if (changes) changed.emit();
}

void ColorList::insertColor(const std::string& key, const Color& color, std::size_t index) {
    // The index counts places after the old entry is taken out: with A, B, C, inserting A at 1
    // gives B, A, C.
    if (auto it = find(key); it != entries_.end()) entries_.erase(it);
    entries_.insert(entries_.begin() + std::ptrdiff_t(std::min(index, entries_.size())), Entry{key, color});
    changed.emit();
}

void ColorList::removeColor(const std::string& key) {
    auto it = find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    changed.emit();
}

ColorListRegistry::ColorListRegistry(bool withStandardLists) {
    if (!withStandardLists) return;
    addList(makeWebSafeColorList());
    addList(makeGrayRampColorList());
    addList(makeNamedColorList());
}

void ColorListRegistry::addList(std::shared_ptr<ColorList> list) {
    // A list registered twice would forward each of its changes twice.
    if (!list || std::find(lists_.begin(), lists_.end(), list) != lists_.end()) return;
    // The callback holds a bare pointer to the registry. That holds up because the registry cannot
    // be copied and its connections end when it is destroyed.
    connections_.push_back(list->changed.connect([this] { changed.emit(); }));
    lists_.push_back(std::move(list));
    changed.emit();
}

void ColorListRegistry::removeList(const ColorList& list) {
    for (size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i].get() != &list) continue;
        // Keep the list alive until we are done: the caller may hold the only other reference.
        const std::shared_ptr<ColorList> keep = lists_[i];
        // Both vectors lose the same index, which keeps them parallel; the removed list's later
        // changes are no longer forwarded.
        connections_.erase(connections_.begin() + std::ptrdiff_t(i));
        lists_.erase(lists_.begin() + std::ptrdiff_t(i));
        changed.emit();
        // A listener may have changed the lists during the emit, so the loop must not go on with
        // its old index.
        return;
    }
}

ColorListRegistry& colorLists() {
    static ColorListRegistry registry;
    return registry;
}

ColorListSections::ColorListSections(std::shared_ptr<ColorList> documentList, const ColorListRegistry& registry) {
    // Pushed even when null, so that section 0 stays the document's and the registry's lists start
    // at 1.
    lists_.push_back(documentList);
    for (const auto& list : registry.availableColorLists())
        if (list != documentList) lists_.push_back(list);
}

std::shared_ptr<const ColorList> ColorListSections::list(std::size_t section) const {
    return section < lists_.size() ? lists_[section] : nullptr;
}

std::size_t ColorListSections::itemCount(std::size_t section) const {
    const auto l = list(section);
    return l ? l->count() : 0;
}

std::string ColorListSections::title(std::size_t section) const {
    const auto l = list(section);
    return l ? l->name() : std::string();
}

namespace {

std::string hexKey(int r, int g, int b) {
    // Room for "#", six digits and the closing zero; the masks keep each component to two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

Color bytes(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1}; }

}  // namespace

std::shared_ptr<ColorList> makeWebSafeColorList() {
    auto list = std::make_shared<ColorList>("Web Safe Colors");
    // Steps of 51 give six levels per channel, so 216 colours with blue changing fastest; 51 is
    // written as 33 in the key.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51) list->setColor(hexKey(r, g, b), bytes(r, g, b));
    return list;
}

std::shared_ptr<ColorList> makeGrayRampColorList() {
    auto list = std::make_shared<ColorList>("Gray Ramp");
    for (int step = 0; step <= 10; ++step) {
        const float v = float(step) / 10.0f;
        // Step 3 gives "Gray 30%" with components of 0.3; the two ends get names instead.
        const std::string key = step == 0 ? "Black" : step == 10 ? "White" : "Gray " + std::to_string(10 * step) + "%";
        list->setColor(key, {v, v, v, 1});
    }
    return list;
}

std::shared_ptr<ColorList> makeNamedColorList() {
    auto list = std::make_shared<ColorList>("Named Colors");
    const struct {
        const char* name;
        int r, g, b;
    } colors[] = {
        {"Black", 0, 0, 0},         {"White", 255, 255, 255}, {"Gray", 128, 128, 128},  {"Red", 255, 0, 0},
        {"Orange", 255, 128, 0},    {"Yellow", 255, 255, 0},  {"Green", 0, 255, 0},     {"Cyan", 0, 255, 255},
        {"Blue", 0, 0, 255},        {"Purple", 128, 0, 128},  {"Magenta", 255, 0, 255}, {"Brown", 153, 102, 51},
    };
    for (const auto& c : colors) list->setColor(c.name, bytes(c.r, c.g, c.b));
    return list;
}

}  // namespace tavrik
