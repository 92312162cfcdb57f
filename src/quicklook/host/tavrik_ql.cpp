// tavrik-ql: draws a thumbnail (-t) or a preview (-p) of a document through
// the preview plug-in, as the desktop's thumbnailer and the program's
// Examples menu use it. Exit status 0 when the image was written, 1 when
// nothing could be drawn or written (a file that cannot be read, or that the
// program refuses to open, is drawn as nothing and written nowhere), 2 on
// wrong arguments.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "quicklook/host/plugin_host.h"

using namespace tavrik::ql;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tavrik-ql -t|-p [-s SIZE] IN OUT.png|OUT.pdf\n"
                 "  OUT      a PDF when it ends in .pdf, else a PNG\n"
                 "  -t       a thumbnail of SIZE by SIZE pixels (default 128)\n"
                 "  -p       a preview, its longer side SIZE pixels in a PNG (default 960)\n");
    return 2;
}

// The host gives up on a request that has not finished by then.
constexpr auto kRequestTimeLimit = std::chrono::seconds(60);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool thumbnail = false, preview = false;
    double side = 0;
    std::string in, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-t") {
            thumbnail = true;
        } else if (arg == "-p") {
            preview = true;
        } else if (arg == "-s" && i + 1 < argc) {
            char* end = nullptr;
            side = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(side >= 1) || !std::isfinite(side)) return usage();
            side = std::min(std::ceil(side), double(kMaxImageSide));
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (in.empty()) {
            in = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return usage();
        }
    }
    if (thumbnail == preview || in.empty() || out.empty()) return usage();
    const QString outPath = QString::fromLocal8Bit(out.c_str());
    // A thumbnailer's output path need not end in ".png": all but a PDF is PNG.
    const bool pdf = outPath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);

    const QString manifest =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TAVRIK_QL_MANIFEST_FROM_BIN));
    QString error;
    auto host = PlugInHost::load(manifest, error);
    if (!host) {
        std::fprintf(stderr, "tavrik-ql: %s\n", qPrintable(error));
        return 1;
    }

    if (thumbnail && side == 0) side = 128;
    Request request(thumbnail ? RequestKind::thumbnail : RequestKind::preview, in, {side, side});
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeLimit;
    request.setCancellationCallback([deadline] { return std::chrono::steady_clock::now() > deadline; });
    const HostResult result = host->run(request, in, request.maxSize());
    if (result.instancesLeft != 0) {
        std::fprintf(stderr, "tavrik-ql: the plug-in left %ld instance(s) unreleased\n", result.instancesLeft);
        return 1;
    }
    if (!result.picture) {
        std::fprintf(stderr, "tavrik-ql: nothing was drawn for %s\n", in.c_str());
        return 1;
    }
    const FlushedResult& picture = *result.picture;
    bool written;
    if (pdf) {
        written = writePdf(picture, outPath, error);
    } else {
        double scale = 1;
        if (preview && side > 0) scale = side / std::max(picture.size.width, picture.size.height);
        written = writePng(picture, scale, outPath, error);
    }
    if (!written) {
        std::fprintf(stderr, "tavrik-ql: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
