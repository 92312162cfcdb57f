#pragma once

// The binary interface between the preview plug-in and its host: the entry
// points' signatures, the instance's interface table and the published
// identifiers. The host calls the plug-in only through these.

#include <cstdint>

#include "quicklook/platform/ql_platform.h"

namespace tavrik::ql {

using Status = int32_t;
inline constexpr Status kStatusOK = 0;
inline constexpr Status kNoInterface = int32_t(0x80000004u);

// The file to draw is given as a path in the file system.
using GenerateThumbnailFunction = Status (*)(void* thisInterface, ThumbnailRequestRef request, const char* url,
                                              const char* contentTypeUTI, const void* options, Size maxSize);
using CancelThumbnailFunction = void (*)(void* thisInterface, ThumbnailRequestRef request);
using GeneratePreviewFunction = Status (*)(void* thisInterface, PreviewRequestRef request, const char* url,
                                            const char* contentTypeUTI, const void* options);
using CancelPreviewFunction = void (*)(void* thisInterface, PreviewRequestRef request);

using QueryInterfaceFunction = Status (*)(void* thisInstance, UUIDBytes interfaceID, void** out);
using AddRefFunction = uint32_t (*)(void* thisInstance);
using ReleaseFunction = uint32_t (*)(void* thisInstance);
using FactoryFunction = void* (*)(const void* allocator, UUIDRef typeID);

// Eight pointer-sized slots; a pointer to an instance is a pointer to a
// pointer to its table.
struct GeneratorInterface {
    void* reserved;
    QueryInterfaceFunction queryInterface;
    AddRefFunction addRef;
    ReleaseFunction release;
    GenerateThumbnailFunction generateThumbnailForURL;
    CancelThumbnailFunction cancelThumbnailGeneration;
    GeneratePreviewFunction generatePreviewForURL;
    CancelPreviewFunction cancelPreviewGeneration;
};
static_assert(sizeof(GeneratorInterface) == 8 * sizeof(void*));

// The generator type and its callbacks interface.
inline constexpr UUIDBytes kGeneratorTypeBytes{
    {0x5E, 0x2D, 0x96, 0x80, 0x50, 0x22, 0x40, 0xFA, 0xB8, 0x06, 0x43, 0x34, 0x96, 0x22, 0xE5, 0xB9}};
inline constexpr UUIDBytes kGeneratorCallbacksInterfaceBytes{
    {0x86, 0x5A, 0xF5, 0xE0, 0x6D, 0x30, 0x43, 0x45, 0x95, 0x1B, 0xD3, 0x71, 0x05, 0x75, 0x4F, 0x2D}};

inline UUIDRef generatorTypeID() { return uuidGetConstantUUIDWithBytes(kGeneratorTypeBytes); }
inline UUIDRef generatorCallbacksInterfaceID() { return uuidGetConstantUUIDWithBytes(kGeneratorCallbacksInterfaceBytes); }

// The plug-in's own factory, also named in its manifest.
inline constexpr const char* kTavrikFactoryUUID = "8C1D4E0A-6B7F-4F23-9A51-2E7C3B9D0F64";

}  // namespace tavrik::ql
