/*
 * Keeps a list of shared entries for each integer key and calls them when that key is notified.
 * observe() hands back an Observation whose callback takes its entry out again. That callback
 * holds only weak pointers, so the Observation and the registry may go in either order.
 */
#include "platform/observable.h"

namespace tavrik {

Observation& Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        reset();
        cancel_ = std::move(other.cancel_);
        other.cancel_ = nullptr;
    }
    return *this;
}

void Observation::reset() {
    if (!cancel_) return;
    // Emptied before the call, so a reset() reached again from inside the callback finds nothing
    // to cancel.
    auto cancel = std::move(cancel_);
    cancel_ = nullptr;
    cancel();
}

KeyedObservers::KeyedObservers() : registry_(std::make_shared<Registry>()) {}

KeyedObservers::~KeyedObservers() {
    // Observations that outlive the object find the registry empty.
    for (auto& [key, list] : registry_->entries)
        for (auto& e : list) e->alive = false;
    registry_->entries.clear();
}

Observation KeyedObservers::observe(int key, Observer observer) {
    auto entry = std::make_shared<Entry>();
    entry->observer = std::move(observer);
    registry_->entries[key].push_back(entry);
    std::weak_ptr<Registry> weakRegistry = registry_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Observation([weakRegistry, weakEntry, key] {
        const auto e = weakEntry.lock();
        if (!e) return;
        e->alive = false;
        const auto registry = weakRegistry.lock();
        if (!registry) return;
        const auto it = registry->entries.find(key);
        if (it == registry->entries.end()) return;
        std::erase(it->second, e);
        if (it->second.empty()) registry->entries.erase(it);
    });
}

void KeyedObservers::notify(int key) {
    const auto it = registry_->entries.find(key);
    if (it == registry_->entries.end()) return;
    // A snapshot: observers may add or remove observers while this runs.
    const auto snapshot = it->second;
    // Copied pointers keep an entry alive while its observer cancels itself; alive is read at call
    // time, so one removed mid-round is skipped.
    for (const auto& e : snapshot)
        if (e->alive) e->observer();
}

}  // namespace tavrik
