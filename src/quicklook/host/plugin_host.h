#pragma once

// The host side of the preview plug-in: reads the manifest beside the
// library, loads the library, and drives it as the desktop's preview service
// would (factory, interface query, one request, releases), checking that
// every instance it made is gone afterwards. Then the drawn picture is
// replayed into a PNG or a PDF.

#include <QImage>
#include <QPicture>
#include <QString>
#include <mutex>
#include <optional>
#include <string>

#include "quicklook/plugin/interface.h"

namespace tavrik::ql {

// What the manifest declares (our stand-in for a bundle's property list).
struct Manifest {
    QString libraryPath;                      // absolute, resolved beside the manifest
    QString factoryUUID;                      // registered for the generator type
    QString factoryFunction;                  // the factory's exported name
    QStringList contentTypes;                 // MIME types the plug-in draws
    bool supportsConcurrentRequests = false;  // false: the host runs one request at a time
};

// The manifest at `path`, or the reason it cannot be used.
std::optional<Manifest> readManifest(const QString& path, QString& error);

struct HostResult {
    Status status = kStatusOK;
    std::optional<FlushedResult> picture;  // none when nothing was drawn
    long instancesLeft = 0;                // instances of the factory after the run; 0 when all were released
};

class PlugInHost {
public:
    // Loads the plug-in the manifest names; null with the reason on failure.
    static std::unique_ptr<PlugInHost> load(const QString& manifestPath, QString& error);
    ~PlugInHost();
    PlugInHost(const PlugInHost&) = delete;
    PlugInHost& operator=(const PlugInHost&) = delete;

    const Manifest& manifest() const { return manifest_; }
    // One request through a fresh instance. The request's cancellation
    // callback and context factory are the caller's. A plug-in that declares
    // no concurrent requests gets one at a time.
    HostResult run(Request& request, const std::string& path, Size maxSize = {0, 0});

private:
    PlugInHost(Manifest manifest, void* library, FactoryFunction factory);
    Manifest manifest_;
    void* library_;
    FactoryFunction factory_;
    std::mutex oneAtATime_;
};

// The largest side of an image the host makes, in pixels.
inline constexpr int kMaxImageSide = 4096;

// Pixels for a picture of `size` points at `scale`: rounded up, the longer
// side capped at kMaxImageSide with the aspect ratio kept; 0 by 0 when the
// size is not positive.
QSize pixelSize(Size size, double scale);
// What was drawn on a transparent image: a picture replayed, a bitmap
// scaled (or as it is, at its own size).
QImage renderImage(const FlushedResult& result, double scale);
// Writes atomically; false with the reason on failure.
bool writePng(const FlushedResult& result, double scale, const QString& path, QString& error);
bool writePdf(const FlushedResult& result, const QString& path, QString& error);

}  // namespace tavrik::ql
