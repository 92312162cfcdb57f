// Printing through the real print path, to a PDF file, looked at as pixels:
// poppler's pdftoppm turns the page into a PNG at one pixel per point.

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/qt/print_view.h"
#include "page_fixtures.h"
#include "support/tilings.h"

namespace tavrik {
namespace {

using namespace testing_support;

struct PrintedPage {
    QImage image;
    QRectF area;  // the paper less its margins, in points (pixels of the image)
};

PrintedPage printToPdf(const std::shared_ptr<qt::PageContent>& page, const QString& folder) {
    PrintedPage out;
    const QString pdf = folder + "/page.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    qt::PrintOperation operation(printer, qt::fixedPage(page));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The view's frame is the page area taken before the turn: portrait.
    EXPECT_NEAR(operation.view().frame.size.width, 595.3 - 72, 0.5);
    EXPECT_NEAR(operation.view().frame.size.height, 841.9 - 72, 0.5);
    QString error;
    EXPECT_TRUE(operation.run(&error)) << error.toStdString();
    // When printing starts the frame is fitted to the turned page.
    EXPECT_NEAR(operation.view().frame.size.width, 841.9 - 72, 0.5);
    out.area = printer.pageLayout().paintRect(QPageLayout::Point);

#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer stops a process that starts threads after it
    // forked while it had some: the file is made, but not looked at.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    return out;
#endif
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    EXPECT_FALSE(tool.isEmpty()) << "pdftoppm (poppler-utils) is needed; scripts/setup.sh installs it";
    if (tool.isEmpty()) return out;
    QProcess convert;
    convert.start(tool, {"-png", "-r", "72", "-singlefile", pdf, folder + "/page"});
    EXPECT_TRUE(convert.waitForFinished(30000));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    out.image = QImage(folder + "/page.png").convertToFormat(QImage::Format_ARGB32);
    return out;
}

TEST(Printing, ALandscapePdfPageWithTheDrawingCentred) {
    QTemporaryDir dir;
    SmallDocument doc(false);  // the red square alone, 20 points
    doc.settings().borderWidth = 0;
    const PrintedPage printed = printToPdf(doc.page, dir.path());
    if (printed.image.isNull() && !HasFailure()) GTEST_SKIP() << "the page is not looked at under the thread sanitizer";
    ASSERT_FALSE(printed.image.isNull());
    EXPECT_EQ(printed.image.size(), QSize(842, 595)) << "A4 turned to landscape";
    const QPointF c = printed.area.center();
    const QColor red = q(kRed), white = Qt::white;
    EXPECT_TRUE(near(printed.image.pixelColor(int(c.x()), int(c.y())), red, 8));
    EXPECT_TRUE(near(printed.image.pixelColor(int(c.x() - 8), int(c.y() + 8)), red, 8));
    EXPECT_TRUE(near(printed.image.pixelColor(int(c.x() + 8), int(c.y() - 8)), red, 8));
    EXPECT_TRUE(near(printed.image.pixelColor(int(c.x() + 12), int(c.y())), white, 8)) << "one point per canvas point";
    EXPECT_TRUE(near(printed.image.pixelColor(int(c.x()), int(c.y() - 12)), white, 8));
    EXPECT_TRUE(near(printed.image.pixelColor(5, 5), white, 8)) << "no background when printing";
}

TEST(Printing, ADrawingLargerThanThePageIsShrunkToFit) {
    QTemporaryDir dir;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 60; ++i) cells.push_back({i, 0});  // 1200 by 20 points
    auto page = std::make_shared<qt::PageContent>();
    page->shapes = squaresOn(cells);
    for (const auto& t : page->shapes) t->setShapeColor(kRed);
    page->settings.borderWidth = 0;
    page->settings.rotation = 0;
    const PrintedPage printed = printToPdf(page, dir.path());
    if (printed.image.isNull() && !HasFailure()) GTEST_SKIP() << "the page is not looked at under the thread sanitizer";
    ASSERT_FALSE(printed.image.isNull());
    const int row = int(printed.area.center().y());
    const QColor red = q(kRed), white = Qt::white;
    EXPECT_TRUE(near(printed.image.pixelColor(int(printed.area.left()) + 2, row), red, 8)) << "the first square";
    EXPECT_TRUE(near(printed.image.pixelColor(int(printed.area.right()) - 2, row), red, 8)) << "the last square";
    EXPECT_TRUE(near(printed.image.pixelColor(int(printed.area.left()) - 4, row), white, 8)) << "inside the margins";
    EXPECT_TRUE(near(printed.image.pixelColor(int(printed.area.right()) + 4, row), white, 8));
}

}  // namespace
}  // namespace tavrik
