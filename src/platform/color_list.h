#pragma once

// Named, ordered lists of colours, and the registry of the lists the colour
// palette offers: a document's own list first, then the program's lists.
// Main thread only. Lists are shared: whoever shows one holds it, so a list
// removed from the registry while shown stays valid until it is let go.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"

// Qt defines `emit` as a macro; the signal's method keeps its name here.
#pragma push_macro("emit")
#undef emit

namespace tavrik {

// A list of callbacks. A callback may disconnect itself or others, or
// connect new ones, while the signal runs; new ones run from the next emit.
class ChangeSignal {
public:
    using Callback = std::function<void()>;

    // Disconnects when destroyed or reset; movable, not copyable.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&&) noexcept = default;
        Connection& operator=(Connection&& other) noexcept;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { disconnect(); }
        void disconnect();
        bool connected() const;

    private:
        friend class ChangeSignal;
        explicit Connection(std::weak_ptr<Callback> slot) : slot_(std::move(slot)) {}
        std::weak_ptr<Callback> slot_;
    };

    ChangeSignal() = default;
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    [[nodiscard]] Connection connect(Callback callback);
    void emit();

private:
    std::vector<std::shared_ptr<Callback>> slots_;
};

class ColorList {
public:
    explicit ColorList(std::string name) : name_(std::move(name)) {}
    ColorList(const ColorList&) = delete;
    ColorList& operator=(const ColorList&) = delete;

    const std::string& name() const { return name_; }
    std::vector<std::string> allKeys() const;
    std::size_t count() const { return entries_.size(); }
    std::optional<Color> colorWithKey(const std::string& key) const;

    // A key already present keeps its place and takes the new colour;
    // a new key goes at the end. Changes emit `changed`.
    void setColor(const std::string& key, const Color& color);
    // The same for each pair in turn, with one search per key and one
    // `changed` at the end when anything changed.
    void setColors(const std::vector<std::pair<std::string, Color>>& colors);
    // Inserts at `index` (clamped to the end); an existing key moves there.
    void insertColor(const std::string& key, const Color& color, std::size_t index);
    void removeColor(const std::string& key);

    ChangeSignal changed;

private:
    struct Entry {
        std::string key;
        Color color;
    };
    std::vector<Entry>::iterator find(const std::string& key);
    std::string name_;
    std::vector<Entry> entries_;
};

// The lists on offer besides a document's own. Emits `changed` when a list is
// added or removed and when any registered list changes.
class ColorListRegistry {
public:
    // With the program's own lists (web-safe colours, a grey ramp, named colours) when asked.
    explicit ColorListRegistry(bool withStandardLists = true);
    ColorListRegistry(const ColorListRegistry&) = delete;
    ColorListRegistry& operator=(const ColorListRegistry&) = delete;

    const std::vector<std::shared_ptr<ColorList>>& availableColorLists() const { return lists_; }
    // Adding a list already present does nothing.
    void addList(std::shared_ptr<ColorList> list);
    void removeList(const ColorList& list);

    ChangeSignal changed;

private:
    std::vector<std::shared_ptr<ColorList>> lists_;
    std::vector<ChangeSignal::Connection> connections_;  // one per list, same order
};

// The process's registry.
ColorListRegistry& colorLists();

// What a colour palette shows, fixed at the moment it is taken: section 0 is
// the document's list (none without a canvas), then every registered list
// that is not that same list. Holding the lists keeps a removed one valid.
class ColorListSections {
public:
    ColorListSections() = default;
    ColorListSections(std::shared_ptr<ColorList> documentList, const ColorListRegistry& registry);

    std::size_t sectionCount() const { return lists_.size(); }
    // Null for section 0 without a document list, and for an index out of range.
    std::shared_ptr<const ColorList> list(std::size_t section) const;
    std::size_t itemCount(std::size_t section) const;
    std::string title(std::size_t section) const;  // the list's name, empty without a list

private:
    std::vector<std::shared_ptr<const ColorList>> lists_;
};

// The program's lists, new objects on every call.
std::shared_ptr<ColorList> makeWebSafeColorList();
std::shared_ptr<ColorList> makeGrayRampColorList();
std::shared_ptr<ColorList> makeNamedColorList();

}  // namespace tavrik

#pragma pop_macro("emit")
