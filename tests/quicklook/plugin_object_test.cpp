/*
 * Drives the plug-in through its entry points: the factory makes a counted instance, a query for
 * the callbacks fills that instance's function table and adds a reference, and the release that
 * reaches zero frees it and takes it off the register. The fixture checks after each of its tests
 * that no instance is left. The last two tests instead run nm on the built libraries and compare
 * symbol names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "quicklook/plugin/entry_points.h"

namespace tavrik::ql {
namespace {

// The cast holds only for a pointer that came from the factory; a successful query hands back that
// same pointer.
PlugInInstance* asInstance(void* p) { return static_cast<PlugInInstance*>(p); }

struct PlugInObject : ::testing::Test {
    UUIDRef factory = uuidCreateFromString(kTavrikFactoryUUID);
    // gtest runs TearDown even when an ASSERT ended the body early, so an instance leaked that way
    // is reported too. The count is looked up by factory, so factory is released last.
    void TearDown() override {
        EXPECT_EQ(plugInInstanceCount(factory), 0) << "an instance was left registered";
        release(factory);
    }
};

TEST_F(PlugInObject, FactoryMakesARegisteredInstanceWithEmptyGeneratorSlots) {
    void* p = QuickLookGeneratorPluginFactory(nullptr, generatorTypeID());
    ASSERT_NE(p, nullptr);
    PlugInInstance* instance = asInstance(p);
    EXPECT_EQ(instance->referenceCount.load(), 1u);
    EXPECT_TRUE(uuidEqual(instance->factoryUUID, factory));
    EXPECT_EQ(plugInInstanceCount(factory), 1);
    const GeneratorInterface& table = *instance->interfaceTable;
    EXPECT_EQ(table.reserved, nullptr);
    // These three are set from the start, because a caller needs queryInterface to get the other
    // four slots filled.
    EXPECT_EQ(table.queryInterface, &QuickLookGeneratorQueryInterface);
    EXPECT_EQ(table.addRef, &QuickLookGeneratorPluginAddRef);
    EXPECT_EQ(table.release, &QuickLookGeneratorPluginRelease);
    EXPECT_EQ(table.generateThumbnailForURL, nullptr);
    EXPECT_EQ(table.cancelThumbnailGeneration, nullptr);
    EXPECT_EQ(table.generatePreviewForURL, nullptr);
    EXPECT_EQ(table.cancelPreviewGeneration, nullptr);
    EXPECT_EQ(QuickLookGeneratorPluginRelease(p), 0u);
}

TEST_F(PlugInObject, FactoryRefusesAnyOtherType) {
    const long uuids = liveUUIDCount();
    // This is a valid UUID that the query accepts as an interface, but it is not the generator
    // type, so the factory turns it down.
    UUIDRef other = uuidCreateFromBytes(kGeneratorCallbacksInterfaceBytes);
    EXPECT_EQ(QuickLookGeneratorPluginFactory(nullptr, other), nullptr);
    EXPECT_EQ(QuickLookGeneratorPluginFactory(nullptr, nullptr), nullptr);
    release(other);
    EXPECT_EQ(liveUUIDCount(), uuids);
}

TEST_F(PlugInObject, QueryForTheCallbacksFillsTheTableAndAddsAReference) {
    void* p = QuickLookGeneratorPluginFactory(nullptr, generatorTypeID());
    ASSERT_NE(p, nullptr);
    GeneratorInterface* table = asInstance(p)->interfaceTable;
    void* out = nullptr;
    EXPECT_EQ(table->queryInterface(p, kGeneratorCallbacksInterfaceBytes, &out), kStatusOK);
    EXPECT_EQ(out, p);
    EXPECT_EQ(asInstance(p)->referenceCount.load(), 2u);
    EXPECT_EQ(table->generateThumbnailForURL, &GenerateThumbnailForURL);
    EXPECT_EQ(table->cancelThumbnailGeneration, &CancelThumbnailGeneration);
    EXPECT_EQ(table->generatePreviewForURL, &GeneratePreviewForURL);
    EXPECT_EQ(table->cancelPreviewGeneration, &CancelPreviewGeneration);
    // The table is the instance's own: a second instance still has empty slots.
    void* second = QuickLookGeneratorPluginFactory(nullptr, generatorTypeID());
    EXPECT_EQ(asInstance(second)->interfaceTable->generatePreviewForURL, nullptr);
    EXPECT_EQ(plugInInstanceCount(factory), 2);
    EXPECT_EQ(QuickLookGeneratorPluginRelease(second), 0u);
    // The factory's reference and the query's need one release each: 2 goes to 1, then to 0. The
    // last call frees the instance, so neither p nor table may be used after it.
    EXPECT_EQ(table->release(p), 1u);
    EXPECT_EQ(table->release(p), 0u);
}

TEST_F(PlugInObject, QueryForAnyOtherInterfaceIsRefused) {
    void* p = QuickLookGeneratorPluginFactory(nullptr, generatorTypeID());
    ASSERT_NE(p, nullptr);
    // Read once the instance exists, so the instance's own factory UUID is part of the baseline.
    const long uuids = liveUUIDCount();
    // IUnknown's identifier, the generator type and a random one.
    const UUIDBytes others[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
        kGeneratorTypeBytes,
        {{0x86, 0x5A, 0xF5, 0xE0, 0x6D, 0x30, 0x43, 0x45, 0x95, 0x1B, 0xD3, 0x71, 0x05, 0x75, 0x4F, 0x2E}},
    };
    for (const auto& bytes : others) {
        // out starts non-null, so the null check proves that the refused query cleared it.
        void* out = p;
        EXPECT_EQ(QuickLookGeneratorQueryInterface(p, bytes, &out), kNoInterface);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(asInstance(p)->referenceCount.load(), 1u);
        EXPECT_EQ(asInstance(p)->interfaceTable->generateThumbnailForURL, nullptr);
    }
    EXPECT_EQ(liveUUIDCount(), uuids);  // the query's own UUID is released
    EXPECT_EQ(QuickLookGeneratorPluginRelease(p), 0u);
}

TEST_F(PlugInObject, ReleaseFromOneFreesAndUnregisters) {
    // Read before the instance exists, so the equal count at the end also covers the UUID the
    // instance held.
    const long uuids = liveUUIDCount();
    void* p = QuickLookGeneratorPluginFactory(nullptr, generatorTypeID());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(QuickLookGeneratorPluginAddRef(p), 2u);
    EXPECT_EQ(QuickLookGeneratorPluginRelease(p), 1u);
    EXPECT_EQ(plugInInstanceCount(factory), 1);
    EXPECT_EQ(QuickLookGeneratorPluginRelease(p), 0u);
    EXPECT_EQ(plugInInstanceCount(factory), 0);
    EXPECT_EQ(liveUUIDCount(), uuids);  // the instance's factory UUID went with it
}

// ---- the module as built --------------------------------------------------

std::set<std::string> dynamicSymbols(const std::string& options, const char* file) {
    const std::string command = "nm -D " + options + " '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::set<std::string> names;
    if (!pipe) return names;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string a, b, c;
        fields >> a >> b >> c;
        // A defined symbol prints address, type and name, which puts the name in c; an undefined
        // one prints only type and name, which puts it in b.
        std::string name = c.empty() ? b : c;  // undefined symbols have no address
        // nm can add a version to a name; cutting name@VERSION down to name lets the sets compare
        // plain names.
        if (const auto at = name.find('@'); at != std::string::npos) name.resize(at);
        if (!name.empty()) names.insert(name);
    }
    // pclose waits for nm and gives its exit status, so a failed run is reported although the
    // names read so far are still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

TEST(PlugInModule, ExportsExactlyItsEntryPoints) {
    const std::set<std::string> expected = {
        "QuickLookGeneratorPluginFactory", "AllocQuickLookGeneratorPluginType", "DeallocQuickLookGeneratorPluginType",
        "QuickLookGeneratorQueryInterface", "QuickLookGeneratorPluginAddRef", "QuickLookGeneratorPluginRelease",
        "GenerateThumbnailForURL", "CancelThumbnailGeneration", "GeneratePreviewForURL", "CancelPreviewGeneration",
    };
    // Comparing whole sets fails on an extra export as well as on a missing one.
    EXPECT_EQ(dynamicSymbols("--defined-only", TAVRIK_QL_MODULE), expected);
}

TEST(PlugInModule, BindsOurSymbolsOnlyFromThePlatformLibrary) {
    // Everything of ours the module needs comes from the platform library, none from a host.
    const auto platform = dynamicSymbols("--defined-only", TAVRIK_QL_PLATFORM_LIBRARY);
    // Mangled C++ names contain their namespace, so searching for tavrik picks out our symbols and
    // passes over those of Qt and the C library.
    for (const auto& name : dynamicSymbols("--undefined-only", TAVRIK_QL_MODULE))
        if (name.find("tavrik") != std::string::npos) {
            EXPECT_TRUE(platform.count(name)) << name;
        }
}

}  // namespace
}  // namespace tavrik::ql
