/*
 * Makes the plug-in's instances, counts their references and passes the host's drawing requests on
 * to generate. The factory builds an instance that owns a private interface table and holds its
 * factory's identifier. A successful query for the callbacks interface fills in that table's
 * drawing slots and hands out the same instance with one more reference. The release that brings
 * the count to zero frees the table and the instance and takes back the factory registration.
 */
#include <cstdio>
#include <exception>
#include <new>

#include "figures/registration.h"
#include "quicklook/plugin/entry_points.h"
#include "quicklook/plugin/generator.h"

using namespace tavrik::ql;

namespace {

// Every instance gets its own copy; the generator slots stay empty until the
// callbacks interface is asked for.
constexpr GeneratorInterface kInterfaceTemplate{
    nullptr, QuickLookGeneratorQueryInterface, QuickLookGeneratorPluginAddRef, QuickLookGeneratorPluginRelease,
    nullptr, nullptr, nullptr, nullptr};

PlugInInstance* instanceOf(void* p) { return static_cast<PlugInInstance*>(p); }

// No exception may cross into the host, which is not C++ to us.
template <typename Body>
Status guarded(const char* what, Body body) {
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tavrik preview: %s failed: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "Tavrik preview: %s failed\n", what);
    }
    // A failure is only written to stderr; the host gets kStatusOK either way.
    return kStatusOK;
}

}  // namespace

void* QuickLookGeneratorPluginFactory(const void* /*allocator*/, UUIDRef typeID) {
    if (!uuidEqual(typeID, generatorTypeID())) return nullptr;
    // The host starts the plug-in here; each instance made registers again, harmlessly.
    tavrik::registerFigureBuilders();
    UUIDRef factory = uuidCreateFromString(kTavrikFactoryUUID);
    void* instance = AllocQuickLookGeneratorPluginType(factory);
    // Drops the reference made by creating the identifier, also when the allocation gave null.
    release(factory);  // the instance holds its own
    return instance;
}

void* AllocQuickLookGeneratorPluginType(UUIDRef factoryID) {
    auto* instance = new (std::nothrow) PlugInInstance{};
    if (!instance) return nullptr;
    instance->interfaceTable = new (std::nothrow) GeneratorInterface(kInterfaceTemplate);
    // Checked before the identifier is retained and the instance registered, so only the bare
    // instance has to be undone.
    if (!instance->interfaceTable) {
        delete instance;
        return nullptr;
    }
    instance->factoryUUID = retain(factoryID);
    plugInAddInstanceForFactory(factoryID);
    // The first reference belongs to the caller, who gives it up through the release slot.
    instance->referenceCount.store(1, std::memory_order_relaxed);
    return instance;
}

void DeallocQuickLookGeneratorPluginType(void* p) {
    PlugInInstance* instance = instanceOf(p);
    // Copied out first, because the identifier is still needed after the instance is deleted.
    UUIDRef factory = instance->factoryUUID;
    delete instance->interfaceTable;
    delete instance;
    if (factory) {
        plugInRemoveInstanceForFactory(factory);
        release(factory);
    }
}

Status QuickLookGeneratorQueryInterface(void* p, UUIDBytes interfaceID, void** out) {
    PlugInInstance* instance = instanceOf(p);
    UUIDRef asked = uuidCreateFromBytes(interfaceID);
    if (uuidEqual(asked, generatorCallbacksInterfaceID())) {
        GeneratorInterface& table = *instance->interfaceTable;
        table.generateThumbnailForURL = GenerateThumbnailForURL;
        table.cancelThumbnailGeneration = CancelThumbnailGeneration;
        table.generatePreviewForURL = GeneratePreviewForURL;
        table.cancelPreviewGeneration = CancelPreviewGeneration;
        // The caller gets a reference of its own: a new instance goes from 1 to 2 and needs two
        // releases. A refused query adds none.
        table.addRef(instance);
        *out = instance;
        release(asked);
        return kStatusOK;
    }
    *out = nullptr;
    release(asked);
    return kNoInterface;
}

uint32_t QuickLookGeneratorPluginAddRef(void* p) {
    return instanceOf(p)->referenceCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t QuickLookGeneratorPluginRelease(void* p) {
    PlugInInstance* instance = instanceOf(p);
    // fetch_sub gives the old count, so an old 1 means this was the last reference. The
    // acquire-release order makes other threads' earlier work on the instance visible before it is
    // freed.
    const uint32_t count = instance->referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) DeallocQuickLookGeneratorPluginType(instance);
    return count;
}

Status GenerateThumbnailForURL(void* /*thisInterface*/, ThumbnailRequestRef request, const char* url,
                               const char* /*contentTypeUTI*/, const void* /*options*/, Size maxSize) {
    // Checked here because the body below dereferences the request.
    if (!request) return kStatusOK;
    return guarded("thumbnail", [&] { return generate(RequestKind::thumbnail, *request, url, maxSize); });
}

void CancelThumbnailGeneration(void* /*thisInterface*/, ThumbnailRequestRef /*request*/) {}

Status GeneratePreviewForURL(void* /*thisInterface*/, PreviewRequestRef request, const char* url,
                             const char* /*contentTypeUTI*/, const void* /*options*/) {
    if (!request) return kStatusOK;
    return guarded("preview", [&] { return generate(RequestKind::preview, *request, url, {0, 0}); });
}

void CancelPreviewGeneration(void* /*thisInterface*/, PreviewRequestRef /*request*/) {}
