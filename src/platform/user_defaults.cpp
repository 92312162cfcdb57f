/*
 * Keeps the in-memory store as one map of variants, and the standard defaults behind a replaceable
 * shared pointer. The typed readers all go through get(), which checks the stored type; a setter
 * replaces the whole entry, so a key has one value of one type at a time.
 */
#include "platform/user_defaults.h"

namespace tavrik {

template <typename T>
std::optional<T> MemoryStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // get_if gives null for another type, where std::get would throw.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<int64_t> MemoryStore::integer(std::string_view key) const { return get<int64_t>(key); }
void MemoryStore::setInteger(std::string_view key, int64_t value) { values_[std::string(key)] = value; }
std::optional<std::string> MemoryStore::string(std::string_view key) const { return get<std::string>(key); }
void MemoryStore::setString(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }
std::optional<std::vector<int64_t>> MemoryStore::integerList(std::string_view key) const {
    return get<std::vector<int64_t>>(key);
}
void MemoryStore::setIntegerList(std::string_view key, std::vector<int64_t> value) {
    values_[std::string(key)] = std::move(value);
}
std::optional<std::vector<std::string>> MemoryStore::stringList(std::string_view key) const {
    return get<std::vector<std::string>>(key);
}
void MemoryStore::setStringList(std::string_view key, std::vector<std::string> value) {
    values_[std::string(key)] = std::move(value);
}
void MemoryStore::remove(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

namespace user_defaults {

namespace {
std::shared_ptr<KeyValueStore>& standardSlot() {
    static std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
    return store;
}
}  // namespace

// The reference holds only while this store is installed, since setStandard() may drop its last
// owner.
KeyValueStore& standard() { return *standardSlot(); }

void setStandard(std::shared_ptr<KeyValueStore> store) {
    // Null is ignored, so standard() has a store to dereference.
    if (store) standardSlot() = std::move(store);
}

}  // namespace user_defaults

}  // namespace tavrik
