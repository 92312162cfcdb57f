#pragma once

// The user's defaults and a window's restorable state, as the program reads
// and writes them: small key-value stores. The application installs stores
// on QSettings (document/qt/settings_store.h); until then, and in tests, the
// standard defaults live in memory. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrik {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<int64_t> integer(std::string_view key) const = 0;
    virtual void setInteger(std::string_view key, int64_t value) = 0;
    virtual std::optional<std::string> string(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string value) = 0;
    virtual std::optional<std::vector<int64_t>> integerList(std::string_view key) const = 0;
    virtual void setIntegerList(std::string_view key, std::vector<int64_t> value) = 0;
    virtual std::optional<std::vector<std::string>> stringList(std::string_view key) const = 0;
    virtual void setStringList(std::string_view key, std::vector<std::string> value) = 0;
    virtual void remove(std::string_view key) = 0;
};

// A store in memory. A key read with another type than it was written with reads as missing.
class MemoryStore final : public KeyValueStore {
public:
    std::optional<int64_t> integer(std::string_view key) const override;
    void setInteger(std::string_view key, int64_t value) override;
    std::optional<std::string> string(std::string_view key) const override;
    void setString(std::string_view key, std::string value) override;
    std::optional<std::vector<int64_t>> integerList(std::string_view key) const override;
    void setIntegerList(std::string_view key, std::vector<int64_t> value) override;
    std::optional<std::vector<std::string>> stringList(std::string_view key) const override;
    void setStringList(std::string_view key, std::vector<std::string> value) override;
    void remove(std::string_view key) override;

private:
    using Value = std::variant<int64_t, std::string, std::vector<int64_t>, std::vector<std::string>>;
    template <typename T>
    std::optional<T> get(std::string_view key) const;
    std::map<std::string, Value, std::less<>> values_;
};

namespace user_defaults {
// The standard user defaults ("ExportFileFormat" and the like).
KeyValueStore& standard();
// Replaces the standard defaults (the application's QSettings store, or a test's).
void setStandard(std::shared_ptr<KeyValueStore> store);
}  // namespace user_defaults

// The restorable state of one document window is a KeyValueStore too: the
// document base hands one to the document when its window closes and when it
// comes back.
using RestorableState = KeyValueStore;

}  // namespace tavrik
