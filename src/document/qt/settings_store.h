#pragma once

// The user defaults and the windows' restorable state on QSettings.

#include <QSettings>
#include <QString>

#include <memory>

#include "platform/user_defaults.h"

namespace tavrik {

// A key-value store in a QSettings group ("" for the top level).
class SettingsStore final : public KeyValueStore {
public:
    explicit SettingsStore(QString group = {});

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
    QString path(std::string_view key) const;
    QString group_;
};

// Makes QSettings the standard user defaults.
void installSettingsUserDefaults();

// The restorable state of the window of the document at `filePath`.
std::unique_ptr<KeyValueStore> restorableStateFor(const QString& filePath);

}  // namespace tavrik
