/*
 * Loads a preview plug-in described by a JSON manifest, runs requests through it and turns what
 * they drew into images, PNG files or PDF files. load() checks the manifest, opens the library and
 * finds the factory; the host keeps the library open until it is destroyed. run() asks the factory
 * for one instance per call, hands it the request and reads the result back from that request.
 * Both kinds of result, bitmap and recorded picture, are painted through draw(). Loading and
 * writing report failure by their return value, with a message in error.
 */
#include "quicklook/host/plugin_host.h"

#include <dlfcn.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace tavrik::ql {

std::optional<Manifest> readManifest(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the manifest “%1”: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
    // Catches a parse failure, which leaves a null document, as well as valid JSON whose top level
    // is something else, such as an array.
    if (!json.isObject()) {
        error = QStringLiteral("the manifest “%1” is not a JSON object: %2").arg(path, parse.errorString());
        return std::nullopt;
    }
    const QJsonObject root = json.object();
    Manifest m;
    const QString library = root.value(u"library").toString();
    // The library must sit beside the manifest: a name, not a path.
    if (library.isEmpty() || library.contains(u'/')) {
        error = QStringLiteral("the manifest “%1” names no library file beside it").arg(path);
        return std::nullopt;
    }
    m.libraryPath = QFileInfo(path).absoluteDir().filePath(library);
    // The factory registered for the generator type, and its function.
    const QString type = QString::fromStdString(uuidString(generatorTypeID()));
    const QJsonArray factories = root.value(u"types").toObject().value(type).toArray();
    const QJsonObject functions = root.value(u"factories").toObject();
    // The first factory listed for the type that also has an entry in "factories" wins: with A and
    // B listed and only B there, B is taken. Only the listed UUID is put in upper case, so the
    // keys of "factories" must be in upper case to match.
    for (const auto& f : factories) {
        const QString uuid = f.toString().toUpper();
        if (functions.contains(uuid)) {
            m.factoryUUID = uuid;
            m.factoryFunction = functions.value(uuid).toString();
            break;
        }
    }
    // Also reached when the matching entry is empty or not a string, since the search stops at the
    // first match.
    if (m.factoryFunction.isEmpty()) {
        error = QStringLiteral("the manifest “%1” registers no factory for the preview generator type").arg(path);
        return std::nullopt;
    }
    for (const auto& t : root.value(u"contentTypes").toArray()) m.contentTypes << t.toString();
    // A manifest that does not say so gets its requests run one at a time.
    m.supportsConcurrentRequests = root.value(u"supportsConcurrentRequests").toBool(false);
    return m;
}

std::unique_ptr<PlugInHost> PlugInHost::load(const QString& manifestPath, QString& error) {
    auto manifest = readManifest(manifestPath, error);
    if (!manifest) return nullptr;
    // RTLD_NOW resolves the library's undefined symbols here, so a missing function fails the load
    // and not a later call. RTLD_LOCAL keeps its symbols from being used to resolve libraries
    // loaded afterwards.
    void* library = dlopen(QFile::encodeName(manifest->libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = QStringLiteral("cannot load the plug-in: %1").arg(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    auto factory = reinterpret_cast<FactoryFunction>(dlsym(library, manifest->factoryFunction.toUtf8().constData()));
    if (!factory) {
        error = QStringLiteral("the plug-in has no factory “%1”").arg(manifest->factoryFunction);
        // No host exists yet to close the library, so it is done by hand; from the return below
        // on, the destructor does it.
        dlclose(library);
        return nullptr;
    }
    return std::unique_ptr<PlugInHost>(new PlugInHost(std::move(*manifest), library, factory));
}

PlugInHost::PlugInHost(Manifest manifest, void* library, FactoryFunction factory)
    : manifest_(std::move(manifest)), library_(library), factory_(factory) {}

// This may unload the plug-in's code, so no instance or function pointer from it may be used
// afterwards.
PlugInHost::~PlugInHost() { dlclose(library_); }

HostResult PlugInHost::run(Request& request, const std::string& path, Size maxSize) {
    std::unique_lock lock(oneAtATime_, std::defer_lock);
    // Locked only when the manifest does not allow concurrent requests, and then held until the
    // return, so the instance count below is read under the lock too.
    if (!manifest_.supportsConcurrentRequests) lock.lock();
    HostResult result;
    UUIDRef factoryID = uuidCreateFromString(manifest_.factoryUUID.toStdString());
    void* unknown = factory_(nullptr, generatorTypeID());
    if (unknown) {
        // As the platform does: ask the new instance for the callbacks
        // interface, let go of the first reference, call, let go of the second.
        auto* base = *static_cast<GeneratorInterface**>(unknown);
        void* generator = nullptr;
        const Status queried = base->queryInterface(unknown, kGeneratorCallbacksInterfaceBytes, &generator);
        base->release(unknown);
        // If the factory or the query gives nothing, no generator runs and status keeps the value
        // HostResult starts with; the picture and the instance count are still filled in.
        if (queried == kStatusOK && generator) {
            // An interface pointer points to a pointer to its function table, so the table is read
            // through it while the pointer itself goes in as the first argument.
            auto* table = *static_cast<GeneratorInterface**>(generator);
            const std::string url = path;
            result.status = request.kind() == RequestKind::thumbnail
                                ? table->generateThumbnailForURL(generator, &request, url.c_str(),
                                                                 "application/x-tavrik", nullptr, maxSize)
                                : table->generatePreviewForURL(generator, &request, url.c_str(),
                                                               "application/x-tavrik", nullptr);
            table->release(generator);
        }
    }
    result.picture = request.result();
    // Asked after both references are given up, but before factoryID, which the call needs, is
    // released.
    result.instancesLeft = plugInInstanceCount(factoryID);
    release(factoryID);
    return result;
}

namespace {

// Replaying a picture scales it by the device's resolution over the
// picture's; undo that, so one unit of the picture is one unit of the painter.
void replay(QPainter& painter, const QPicture& picture) {
    const QPaintDevice* device = painter.device();
    painter.save();
    // For a picture at 96 dpi on a 72 dpi page the factor is 96/72, about 1.33, which cancels the
    // 72/96 = 0.75 of the replay.
    painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                  double(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

// What a request drew, one unit of it per unit of the painter.
void draw(QPainter& painter, const FlushedResult& result) {
    if (result.isBitmap)
        painter.drawImage(QRectF(0, 0, result.size.width, result.size.height), result.bitmap);
    else
        replay(painter, result.picture);
}

}  // namespace

QSize pixelSize(Size size, double scale) {
    double w = size.width * scale, h = size.height * scale;
    // Written as negations so that NaN is refused too; w <= 0 would let it through.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return {0, 0};
    const double longer = std::max(w, h);
    if (longer > kMaxImageSide) {
        // Both sides shrink by the same ratio, so an oversized 2:1 picture stays 2:1 up to
        // rounding.
        w *= kMaxImageSide / longer;
        h *= kMaxImageSide / longer;
    }
    // Rounding up gives a side of 0.2 one pixel instead of none. The min is needed because the
    // scaled side may land just above the limit and be rounded past it.
    return {std::min(kMaxImageSide, int(std::ceil(w))), std::min(kMaxImageSide, int(std::ceil(h)))};
}

QImage renderImage(const FlushedResult& result, double scale) {
    const QSize pixels = pixelSize(result.size, scale);
    if (pixels.isEmpty()) return {};
    // A bitmap at its own size is the image already.
    if (result.isBitmap && result.bitmap.size() == pixels) return result.bitmap;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The factors come from the final pixel size and not from scale, so rounding and the size
    // limit are included: a width of 10.5 at scale 1 gives 11 pixels and a factor of 11/10.5,
    // which fills the image to its edge.
    painter.scale(pixels.width() / result.size.width, pixels.height() / result.size.height);
    draw(painter, result);
    painter.end();
    return image;
}

bool writePng(const FlushedResult& result, double scale, const QString& path, QString& error) {
    const QImage image = renderImage(result, scale);
    if (image.isNull()) {
        error = QStringLiteral("the picture is empty");
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a failed
    // open or save leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        error = QStringLiteral("cannot write “%1”: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool writePdf(const FlushedResult& result, const QString& path, QString& error) {
    // The same check as for images refuses zero, negative and non-finite sizes before a page is
    // made from them.
    if (pixelSize(result.size, 1).isEmpty()) {
        error = QStringLiteral("the picture is empty");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write “%1”: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The block makes the painter and then the writer go before commit(), because the end of
        // the PDF is only written when painting ends.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Tavrik"));
        // A page of exactly the picture's size in points, not the nearest paper size.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(result.size.width, result.size.height), QPageSize::Point,
                                                QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // One unit of the picture per point.
        pdf.setResolution(72);
        QPainter painter(&pdf);
        draw(painter, result);
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write “%1”: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tavrik::ql
