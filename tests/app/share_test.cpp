/*
 * Checks sharing a tiling as a picture, from the print view framed around its extent, through the
 * rendered 1024 by 1024 image, to the menu that copies or saves it. The menu is given functions
 * for the extent and the page, not finished values, so it can draw the tiling as it is when an
 * action is used. Pixel checks compare colours at places worked out from the frame and scale. The
 * copy actions write to the application's clipboard, which all tests in the process share.
 */
#include "app/share.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/qt/page_fixtures.h"
#include "support/tilings.h"

namespace tavrik {
namespace {

using namespace testing_support;

TEST(Share, EmptyCanvasSharesTheEmptyPage) {
    const qt::PrintView view = qt::sharePrintView({{0, 0}, {0, 0}}, qt::fixedPage(std::make_shared<qt::PageContent>()));
    // An empty extent still gets a margin of 20 points on each side, so 40 points fill 1024
    // pixels: 1024 / 40 = 25.6.
    EXPECT_DOUBLE_EQ(view.scale, 25.6);
    EXPECT_EQ(view.frame, (Rect{{-512, -512}, {1024, 1024}}));
    EXPECT_FALSE(view.printing);
    EXPECT_TRUE(view.exportAlpha);
}

TEST(Share, AWideTilingFillsThePictureWidthCentredVertically) {
    // Four squares in a row: 80 by 20 points, with margins 120 by 60.
    auto page = std::make_shared<qt::PageContent>();
    page->shapes = squaresOn({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    for (const auto& t : page->shapes) t->setShapeColor(kRed);
    page->settings.backgroundColor = kGreen;
    // Without a border line, the colour changes from red to green exactly at the tiling's edge,
    // where the samples are taken.
    page->settings.borderWidth = 0;
    std::vector<std::shared_ptr<Edge>> border;
    for (const auto& t : page->shapes)
        for (const auto& e : t->edges())
            if (!e->join.lock()) border.push_back(e);
    // Only edges without a living partner were collected, which are those on the outline; they are
    // enough to give the bounds.
    const Rect extent = rotatedBounds(border, 0);
    const QImage image = qt::renderSharePicture(qt::sharePrintView(extent, qt::fixedPage(page))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1024, 1024));
    // 1024 / 120 pixels per point: the tiling from 170.7 to 853.3 across, 426.7 to 597.3 down.
    const QColor red = q(kRed), green = q(kGreen);
    // Each pair of samples lies on both sides of one edge, one to three pixels away, which avoids
    // the blended pixels on the edge itself. The left edge is at 20 * 1024 / 120 = 170.7, between
    // 169 and 172.
    EXPECT_TRUE(near(image.pixelColor(172, 512), red));
    EXPECT_TRUE(near(image.pixelColor(169, 512), green));
    EXPECT_TRUE(near(image.pixelColor(851, 512), red));
    EXPECT_TRUE(near(image.pixelColor(855, 512), green));
    EXPECT_TRUE(near(image.pixelColor(512, 428), red));
    EXPECT_TRUE(near(image.pixelColor(512, 425), green));
    EXPECT_TRUE(near(image.pixelColor(512, 596), red));
    EXPECT_TRUE(near(image.pixelColor(512, 599), green));
}

TEST(Share, OffersCopyWithTextAndSaveDrawingTheTilingWhenUsed) {
    SmallDocument doc;
    auto page = doc.page;
    // Captures doc and page by reference and works out the bounds anew at each call, so both must
    // outlive the menu.
    const auto extent = [&] { return rotatedBounds(doc.borderEdges(), page->settings.rotation); };
    qt::ShareMenu menu(extent, qt::fixedPage(page), false);
    ASSERT_EQ(menu.actions().size(), 3);
    ASSERT_NE(menu.copyPictureAndTextAction(), nullptr);

    // Changed after the menu was made: the picture shows the change.
    doc.square->setShapeColor(kBlue);
    menu.copyPictureAndTextAction()->trigger();
    // The clipboard owns this object and may replace it at the next copy, so its text and image
    // are read before copyPictureAction() is triggered.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "I just created this using the Tavrik App.\n#Tavrik");
    const QImage copied = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(copied.size(), QSize(1024, 1024));
    // Rebuilds the frame from the same extent, so that the document point {10, 10} can be turned
    // into a pixel of the copied image.
    const ShareFrame f = shareFrame(extent());
    EXPECT_TRUE(near(pixelAt(copied.convertToFormat(QImage::Format_ARGB32), f.frame, f.scale, {10, 10}), q(kBlue)));

    menu.copyPictureAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(1024, 1024));

    QTemporaryDir dir;
    const QString path = dir.filePath("Shared.png");
    QString error;
    ASSERT_TRUE(menu.savePicture(path, &error)) << error.toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(1024, 1024));
    // Saving does not create the missing folder: it returns false and leaves a message in error.
    EXPECT_FALSE(menu.savePicture(dir.filePath("missing/Shared.png"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Share, WithAltOnlyThePictureIsOffered) {
    SmallDocument doc;
    // An empty extent will do, since no action is triggered here. The last argument stands for
    // Alt: true drops the entry with text, leaving two actions.
    qt::ShareMenu menu([] { return Rect{}; }, qt::fixedPage(doc.page), true);
    EXPECT_EQ(menu.copyPictureAndTextAction(), nullptr);
    EXPECT_EQ(menu.actions().size(), 2);
    for (const QAction* a : menu.actions()) EXPECT_FALSE(a->text().contains("Text"));
}

TEST(Share, TheMenuOpensBelowItsAnchor) {
    SmallDocument doc;
    QWidget anchor;
    anchor.setGeometry(100, 100, 40, 30);
    anchor.show();
    // Returns while the menu is still open, so it can be inspected and must then be closed here.
    qt::ShareMenu* menu = qt::showShareMenu(&anchor, [] { return Rect{}; }, qt::fixedPage(doc.page));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().size(), 3) << "Alt is not held";
    // A popup's geometry is in screen coordinates, so the anchor's corner is mapped to them before
    // comparing.
    EXPECT_GE(menu->geometry().top(), anchor.mapToGlobal(anchor.rect().bottomLeft()).y());
    menu->close();
}

}  // namespace
}  // namespace tavrik
