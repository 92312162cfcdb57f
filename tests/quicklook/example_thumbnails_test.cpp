/*
 * Requests thumbnails of example documents from ExampleThumbnails, which is given the path of a
 * tool, and checks the icon shown meanwhile. Answers come through a callback, so a test starts a
 * request and lets waitFor turn the event loop until a local optional is filled. An empty optional
 * means no answer yet; a null image inside it means the thumbnail could not be made.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <optional>

#include <QIcon>
#include <QPixmap>

#include "app/example_thumbnails.h"
#include "tiling/operations.h"

// The icons live in the application library's resources.
static void initIcons() { Q_INIT_RESOURCE(icons); }

namespace tavrik {
namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRIK_QL_FIXTURES "/") + QString::fromLatin1(name); }

// Turns the event loop until `ready` holds or ten seconds have passed.
template <typename Ready>
bool waitFor(Ready ready) {
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a result that arrived in the last turn still counts.
    return ready();
}

TEST(ExampleThumbnails, ImageComesBackOnTheMainThreadAt48PointsScale2) {
    ExampleThumbnails thumbnails(QStringLiteral(TAVRIK_QL_TOOL));
    struct Case {
        const char* name;
        bool image;
    };
    const Case cases[] = {{"asymmetric.tavrik", true}, {"wide.tavrik", true}, {"not_utf8.tavrik", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QImage> result;
        QThread* thread = nullptr;
        thumbnails.makeThumbnail(fixture(c.name), [&](const QImage& image) {
            result = image;
            // Noted inside the callback, as the test body could only report its own thread.
            thread = QThread::currentThread();
        });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
        EXPECT_EQ(!result->isNull(), c.image);
        if (c.image) {
            // 48 points at scale 2 are 96 pixels, square for the wide document too.
            EXPECT_EQ(result->size(), QSize(96, 96));
            EXPECT_EQ(result->devicePixelRatio(), 2.0);
            EXPECT_EQ(result->deviceIndependentSize(), QSizeF(48, 48));
        }
    }
}

TEST(ExampleThumbnails, NoToolGivesANullImage) {
    ExampleThumbnails thumbnails(QStringLiteral("/nonexistent/tavrik-ql"));
    std::optional<QImage> result;
    thumbnails.makeThumbnail(fixture("asymmetric.tavrik"), [&](const QImage& image) { result = image; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isNull());
}

TEST(ExampleThumbnails, NothingIsHandedBackOnceTheOwnerIsGone) {
    bool called = false;
    {
        // The block ends right after the request, so the owner is destroyed before any event is
        // processed.
        ExampleThumbnails thumbnails(QStringLiteral(TAVRIK_QL_TOOL));
        thumbnails.makeThumbnail(fixture("asymmetric.tavrik"), [&](const QImage&) { called = true; });
    }
    // Waiting comes first: otherwise `called` could be false merely because the work was not
    // finished. The turns after it give a posted result its chance to arrive.
    exportQueue().waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// Until its thumbnail arrives, an example shows the document icon.
TEST(ExampleThumbnails, DocumentIconIsThereAtThumbnailSize) {
    // Q_INIT_RESOURCE may not be used inside a namespace, hence the helper at file scope.
    initIcons();
    for (const char* name : {":/icons/application-x-tavrik.svg", ":/icons/tavrik.svg"}) {
        SCOPED_TRACE(name);
        const QIcon icon(QString::fromLatin1(name));
        const QImage image = icon.pixmap(QSize(ExampleThumbnails::kSide, ExampleThumbnails::kSide), ExampleThumbnails::kScale).toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(96, 96));
        EXPECT_GT(image.pixelColor(48, 48).alpha(), 0);  // drawn, not blank
    }
}

}  // namespace
}  // namespace tavrik
