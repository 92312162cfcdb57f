/*
 * Checks the settings store that lives on QSettings: values read back by type from the file,
 * restorable state kept apart per document path, and installation as the standard defaults. The
 * fixture points QSettings at a temporary directory before each test, so the stores the tests make
 * work on a cleared file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "document/qt/settings_store.h"

namespace tavrik {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("TavrikTests"));
        QCoreApplication::setApplicationName(QStringLiteral("settings_store_test"));
        // setPath affects just the QSettings objects made after it, so it has to run before the
        // clear below and before a test makes a store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings().clear();
    }
    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, ValuesComeBackWithTheirTypesAfterTheFileIsRead) {
    {
        SettingsStore store;
        store.setInteger("ExportFileFormat", 1);
        store.setString("name", "Entwurf ü");
        store.setIntegerList("selectedTools", {12, 334, -1});
        store.setStringList("words", {"a", "b,c"});
        // Pushes pending writes to storage, so that the second store depends on what the file
        // holds.
        QSettings().sync();
    }
    SettingsStore store;  // a fresh store reads the file
    EXPECT_EQ(store.integer("ExportFileFormat"), 1);
    EXPECT_EQ(store.string("name"), "Entwurf ü");
    EXPECT_EQ(store.integerList("selectedTools"), (std::vector<int64_t>{12, 334, -1}));
    EXPECT_EQ(store.stringList("words"), (std::vector<std::string>{"a", "b,c"}));
    EXPECT_EQ(store.integer("missing"), std::nullopt);
    EXPECT_EQ(store.integer("name"), std::nullopt);  // not a number
    EXPECT_EQ(store.integerList("words"), std::nullopt);
    store.remove("name");
    EXPECT_EQ(store.string("name"), std::nullopt);
}

TEST_F(SettingsStoreTest, EachDocumentHasItsOwnWindowState) {
    const auto a = restorableStateFor(QStringLiteral("/tmp/a/plan.tavrik"));
    const auto b = restorableStateFor(QStringLiteral("/tmp/b/plan.tavrik"));
    // Written through one store and read through a second one for the same path, so the state
    // belongs to the path and not to the object.
    a->setInteger("toolCategory", 3);
    EXPECT_EQ(restorableStateFor(QStringLiteral("/tmp/a/plan.tavrik"))->integer("toolCategory"), 3);
    EXPECT_EQ(b->integer("toolCategory"), std::nullopt);
    SettingsStore top;
    EXPECT_EQ(top.integer("toolCategory"), std::nullopt);
}

TEST_F(SettingsStoreTest, InstalledAsTheStandardDefaults) {
    installSettingsUserDefaults();
    user_defaults::standard().setInteger("ExportFileFormat", 1);
    EXPECT_EQ(QSettings().value("ExportFileFormat").toInt(), 1);
    // The standard store is shared by the whole process; replacing it keeps later users off
    // QSettings.
    user_defaults::setStandard(std::make_shared<MemoryStore>());
}

}  // namespace
}  // namespace tavrik
