/*
 * Keeps integers, strings and lists as QSettings entries under an optional group prefix. Each read
 * or write first turns its key into a full path and then goes through a temporary QSettings
 * object, so a store holds nothing but its group name, and two stores with the same group see the
 * same values. QSettings picks its location from the organization and application names, which
 * must be set before the first access.
 */
#include "document/qt/settings_store.h"

#include <QCryptographicHash>
#include <QVariantList>

namespace tavrik {

SettingsStore::SettingsStore(QString group) : group_(std::move(group)) {}

QString SettingsStore::path(std::string_view key) const {
    const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
    // With group "Pane", the key "width" becomes "Pane/width".
    return group_.isEmpty() ? k : group_ + QLatin1Char('/') + k;
}

std::optional<int64_t> SettingsStore::integer(std::string_view key) const {
    const QVariant v = QSettings().value(path(key));
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // A missing key and text that is no number both give nullopt, so a stored 0 stays distinct
    // from no value.
    if (!v.isValid() || !ok) return std::nullopt;
    return int64_t(n);
}

void SettingsStore::setInteger(std::string_view key, int64_t value) { QSettings().setValue(path(key), qlonglong(value)); }

std::optional<std::string> SettingsStore::string(std::string_view key) const {
    const QVariant v = QSettings().value(path(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void SettingsStore::setString(std::string_view key, std::string value) {
    QSettings().setValue(path(key), QString::fromStdString(value));
}

std::optional<std::vector<int64_t>> SettingsStore::integerList(std::string_view key) const {
    const QVariant v = QSettings().value(path(key));
    if (!v.isValid()) return std::nullopt;
    std::vector<int64_t> out;
    for (const QVariant& item : v.toList()) {
        bool ok = false;
        const qlonglong n = item.toLongLong(&ok);
        // One bad item rejects the whole list: 3, x, 5 gives nullopt rather than 3, 5 with its
        // positions shifted.
        if (!ok) return std::nullopt;
        out.push_back(int64_t(n));
    }
    return out;
}

void SettingsStore::setIntegerList(std::string_view key, std::vector<int64_t> value) {
    QVariantList list;
    for (const int64_t n : value) list.append(qlonglong(n));
    QSettings().setValue(path(key), list);
}

std::optional<std::vector<std::string>> SettingsStore::stringList(std::string_view key) const {
    const QVariant v = QSettings().value(path(key));
    if (!v.isValid()) return std::nullopt;
    std::vector<std::string> out;
    for (const QString& s : v.toStringList()) out.push_back(s.toStdString());
    return out;
}

void SettingsStore::setStringList(std::string_view key, std::vector<std::string> value) {
    QStringList list;
    for (const auto& s : value) list.append(QString::fromStdString(s));
    QSettings().setValue(path(key), list);
}

// QSettings also drops the entries below the key: removing "a" takes "a/b" with it.
void SettingsStore::remove(std::string_view key) { QSettings().remove(path(key)); }

void installSettingsUserDefaults() { user_defaults::setStandard(std::make_shared<SettingsStore>()); }

// The digest covers the path's text, so a renamed file, or another spelling of the same path, gets
// a different group.
std::unique_ptr<KeyValueStore> restorableStateFor(const QString& filePath) {
    // One group per file, named by a digest so that no path character reaches the key syntax.
    const QByteArray digest = QCryptographicHash::hash(filePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return std::make_unique<SettingsStore>(QStringLiteral("WindowState/") + QString::fromLatin1(digest));
}

}  // namespace tavrik
