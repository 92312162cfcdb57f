/*
 * Declares the functions through which the loaded library is called. The manifest gives the
 * factory's exported name, and instances and interfaces cross the boundary as untyped pointers, so
 * the compiler cannot catch a wrong one being passed.
 */
#pragma once

// The plug-in's exported entry points: the factory, the instance's three
// reference and query operations, and the four generator functions.

#include "quicklook/plugin/interface.h"

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// from a library built with hidden symbols.
#define TAVRIK_QL_EXPORT extern "C" __attribute__((visibility("default")))

TAVRIK_QL_EXPORT void* QuickLookGeneratorPluginFactory(const void* allocator, tavrik::ql::UUIDRef typeID);
TAVRIK_QL_EXPORT void* AllocQuickLookGeneratorPluginType(tavrik::ql::UUIDRef factoryID);
TAVRIK_QL_EXPORT void DeallocQuickLookGeneratorPluginType(void* instance);
TAVRIK_QL_EXPORT tavrik::ql::Status QuickLookGeneratorQueryInterface(void* instance, tavrik::ql::UUIDBytes interfaceID,
                                                                     void** out);
TAVRIK_QL_EXPORT uint32_t QuickLookGeneratorPluginAddRef(void* instance);
TAVRIK_QL_EXPORT uint32_t QuickLookGeneratorPluginRelease(void* instance);

TAVRIK_QL_EXPORT tavrik::ql::Status GenerateThumbnailForURL(void* thisInterface, tavrik::ql::ThumbnailRequestRef request,
                                                            const char* url, const char* contentTypeUTI,
                                                            const void* options, tavrik::ql::Size maxSize);
TAVRIK_QL_EXPORT void CancelThumbnailGeneration(void* thisInterface, tavrik::ql::ThumbnailRequestRef request);
TAVRIK_QL_EXPORT tavrik::ql::Status GeneratePreviewForURL(void* thisInterface, tavrik::ql::PreviewRequestRef request,
                                                          const char* url, const char* contentTypeUTI,
                                                          const void* options);
TAVRIK_QL_EXPORT void CancelPreviewGeneration(void* thisInterface, tavrik::ql::PreviewRequestRef request);

namespace tavrik::ql {

// The instance record the host calls through.
struct PlugInInstance {
    // Being first, it lies at the record's own address, so an instance pointer can also be read as
    // a pointer to the table pointer.
    GeneratorInterface* interfaceTable;
    // A plain pointer: destroying the record does not release the UUID.
    UUIDRef factoryUUID;
    std::atomic<uint32_t> referenceCount;
};

}  // namespace tavrik::ql
