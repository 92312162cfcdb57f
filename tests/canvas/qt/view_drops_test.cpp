// Drops, right clicks, keys and the wheel on the real canvas view.

#include <QApplication>
#include <QColorDialog>
#include <QDropEvent>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "canvas/held_scheduler.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/color_view_controller.h"
#include "chrome/popover.h"
#include "chrome/window_controller.h"
#include "document/document.h"
#include "platform/bitmap.h"
#include "platform/undo_manager.h"
#include "support/manual_clock.h"
#include "tiling/catalogue.h"

namespace tavrik::qt {
namespace {

// A 600 by 400 window with a document, and a tiling of 4 by 2 white squares.
class ViewDrops : public ::testing::Test {
protected:
    ViewDrops() {
        auto held = std::make_unique<HeldScheduler>();
        scheduler = held.get();
        window = std::make_unique<WindowController>(std::move(held));
        window->resize(600, 400);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->view();
        view->setAnimationClock(clock);
        canvas = window->canvas();
        canvas->setDocument(&document);
        document.setViewController(canvas);
        window->setPatternMode(PatternMode::shape);
        std::vector<std::shared_ptr<Shape>> tiles;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y) tiles.push_back(squareOn(x, y));
        canvas->setShapes(std::move(tiles));
        canvas->renumberTiles();
        canvas->updateBorder();
        canvas->updateTransform(false, 1);
        document.undoManager()->closeEventGroup();
        EXPECT_TRUE(dir.isValid());
        view->setDropRefusalHandler([this](const QString& text, const QString& reason) { refusals << text + " " + reason; });
    }
    ~ViewDrops() override { document.setViewController(nullptr); }

    static std::shared_ptr<Shape> squareOn(int x, int y) {
        auto tile = shapes::makeShape(Shapes::square);
        tile->transformation =
            AffineTransform::concat(AffineTransform::scaling(20, 20), AffineTransform::translation(20.0 * x, 20.0 * y));
        tile->updateLayer();
        return tile;
    }
    QPoint widgetPoint(Vertex p) const {
        const Point w = canvas->layers().tiles()->toRoot().apply({p.x, p.y});
        return QPoint(int(std::lround(w.x)), int(std::lround(view->height() - w.y)));
    }
    QPoint pagePoint(Point p) const {
        const Point w = canvas->layers().page()->toRoot().apply(p);
        return QPoint(int(std::lround(w.x)), int(std::lround(view->height() - w.y)));
    }
    QColor pixel(QPoint at) const {
        const QImage& image = view->cachedImage();
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
    }
    // A frame drawn when every animation has run its course: an animation's
    // time starts at the first frame after the change, so that frame comes
    // first, then the clock moves well past the longest duration.
    void settledFrame() {
        view->renderNow();
        clock->t += 10;
        view->renderNow();
    }
    // A picture of the colour, darkening towards its bottom so that it shows which way up it is.
    QString writeImage(const QString& name, QColor color) {
        QImage image(80, 40, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, y == 0 ? color : color.darker(100 + y * 2));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A drop delivered as the desktop delivers it; answers whether it was accepted.
    bool drop(QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        settle();
        return event.isAccepted();
    }
    // Images are read away from the window: wait until what was dropped is in.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->dropPending(); }, 10000)) << "a drop never finished";
        document.undoManager()->closeEventGroup();
    }
    // The retained picture against a whole repaint: the pixels that differ.
    // Pixels of the kept picture that a full repaint paints otherwise. A
    // shadowed layer is drawn into a picture of its own whose origin follows
    // the area repainted, and Qt's edge of a turned bitmap can then differ by
    // a level; what was never repainted differs by far more.
    int stalePixels() {
        settledFrame();
        const QImage partial = view->cachedImage().copy();
        view->forgetLayerPictures();
        view->renderNow();
        const QImage& full = view->cachedImage();
        auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 1 && std::abs(qAlpha(a) - qAlpha(b)) <= 1;
        };
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) differing += !near(full.pixel(x, y), partial.pixel(x, y));
        return differing;
    }
    static QMimeData* urls(const QList<QUrl>& list) {
        auto* data = new QMimeData;
        data->setUrls(list);
        return data;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QTemporaryDir dir;
    QStringList refusals;
    Document document;
    std::unique_ptr<WindowController> window;
    View* view = nullptr;
    ViewController* canvas = nullptr;
    HeldScheduler* scheduler = nullptr;
};

TEST_F(ViewDrops, AnImageFileShowsBehindTheTilingWithItsGreenOutline) {
    const QString path = writeImage("backdrop.png", QColor(200, 40, 200));
    std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(path)}));
    EXPECT_TRUE(drop(*data, QPoint(300, 200)));
    ASSERT_TRUE(canvas->layers().image());
    ASSERT_TRUE(canvas->layout().imageSize());
    EXPECT_EQ(canvas->layout().imageSize()->pixelsWide, 80);
    EXPECT_EQ(canvas->layers().image()->bounds(), canvas->layout().pageBounds());
    EXPECT_EQ(canvas->layers().image()->strokeColor(), (Color{119.f / 255, 195.f / 255, 68.f / 255, 1}));
    // Made larger than the tiling, and outlined as while the image is being
    // edited (its path set, as the colour popover does).
    const Rect b = canvas->layers().image()->bounds().insetBy(-40, -40);
    canvas->layers().image()->setBounds(b);
    canvas->layers().image()->setPath(PathBuilder()
                                    .moveTo(b.origin)
                                    .lineTo({b.maxX(), b.minY()})
                                    .lineTo({b.maxX(), b.maxY()})
                                    .lineTo({b.minX(), b.maxY()})
                                    .close()
                                    .build());
    settledFrame();
    const QColor tile = pixel(widgetPoint({30, 10}));
    EXPECT_GT(tile.green(), 200) << "the tiles are drawn over the image";
    const QColor high = pixel(pagePoint({b.minX() + 10, b.maxY() - 5}));
    const QColor low = pixel(pagePoint({b.minX() + 10, b.minY() + 5}));
    EXPECT_GT(high.red(), 150);
    EXPECT_LT(high.green(), 60) << "the image shows where no tile is";
    EXPECT_GT(high.red(), low.red() + 30) << "the picture's top row is at the top";
    // The one-point outline lands on one pixel row or the next, over the
    // image's own dark shadow.
    const QPoint top = pagePoint({b.midX(), b.maxY()});
    bool green = false;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = pixel(top + QPoint(0, dy));
        green = green || (c.green() > c.red() + 25 && c.green() > c.blue() + 40);
    }
    EXPECT_TRUE(green) << "the outline is green";
    if (const QString shot = qEnvironmentVariable("TAVRIK_DROP_SHOT"); !shot.isEmpty()) window->grab().save(shot);
    document.undoManager()->undo();
    EXPECT_FALSE(canvas->layers().image()) << "the drop is undoable";
}

TEST_F(ViewDrops, WhatIsNotALocalImageChangesNothingAndStillAnswersYes) {
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    const QList<QUrl> cases[] = {{QUrl::fromLocalFile(text.fileName())},
                                 {QUrl::fromLocalFile(dir.filePath("missing.png"))},
                                 {QUrl("https://example.invalid/picture.png")}};
    for (const auto& list : cases) {
        std::unique_ptr<QMimeData> data(urls(list));
        EXPECT_TRUE(view->performDrop(*data, QPointF(300, 200))) << list.front().toString().toStdString();
        settle();
        EXPECT_FALSE(canvas->layers().image());
        EXPECT_EQ(canvas->tiles().size(), 8u);
    }
    // With a good image among them, the last valid one stays.
    const QString a = writeImage("a.png", Qt::red), b = writeImage("b.png", Qt::blue);
    std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(b)}));
    EXPECT_TRUE(drop(*data, QPoint(300, 200)));
    ASSERT_TRUE(canvas->layers().image());
    EXPECT_EQ(canvas->layers().image()->contents()->colorAt(0, 0), (Color{0, 0, 1, 1}));
    // Only that one was set: one undo takes the background away.
    document.undoManager()->undo();
    EXPECT_FALSE(canvas->layers().image()) << "the images before the last stayed in undo";
}

TEST_F(ViewDrops, WhatCannotBeReadAtOnceIsNotReadOnTheWindow) {
    // A named pipe that nobody writes to: opening it would wait for ever.
    const QByteArray pipe = dir.filePath("pipe.png").toLocal8Bit();
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(QString::fromLocal8Bit(pipe))}));
    EXPECT_TRUE(drop(*data, QPoint(300, 200)));
    EXPECT_FALSE(canvas->layers().image());
    EXPECT_TRUE(refusals.empty()) << "a pipe is no image: nothing to say";

    // An image past the pixel bound is refused with its name and the reason.
    QImageWriter big(dir.filePath("huge.png"));
    QImage wide(View::kMostDroppedPixels / 100 + 1, 100, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(big.write(wide));
    std::unique_ptr<QMimeData> huge(urls({QUrl::fromLocalFile(dir.filePath("huge.png"))}));
    EXPECT_TRUE(drop(*huge, QPoint(300, 200)));
    EXPECT_FALSE(canvas->layers().image());
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("huge.png"))) << refusals[0].toStdString();
}

TEST_F(ViewDrops, ADroppedImageAndItsColoursShowAtOnceEverywhere) {
    view->renderNow();  // the picture before the drop is kept and repainted in part
    const QString path = writeImage("backdrop.png", QColor(200, 40, 200));
    std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(path)}));
    EXPECT_TRUE(drop(*data, QPoint(300, 200)));
    ASSERT_TRUE(canvas->layers().image());
    EXPECT_EQ(stalePixels(), 0) << "the dropped image is not painted where it lies";
    // Outlined as the colours popover shows it, then the tiles take its colours.
    window->showChangeColorsPopover();
    view->renderNow();
    canvas->changeColors();
    EXPECT_NE(canvas->tiles()[0]->shapeColor(), (Color{1, 1, 1, 0.9f})) << "the tiles were not recoloured";
    EXPECT_EQ(stalePixels(), 0) << "the recoloured tiles are painted only in part";
    window->changeColorsPopOver()->performClose();
}

TEST_F(ViewDrops, AColourOnATilePaintsItUndoablyAndAnswersNo) {
    QMimeData data;
    data.setColorData(QColor(255, 0, 0));
    EXPECT_FALSE(drop(data, widgetPoint({30, 10})));
    EXPECT_EQ(canvas->tiles()[2]->shapeColor(), (Color{1, 0, 0, 1})) << "the square on cell (1, 0)";
    for (size_t i = 0; i < canvas->tiles().size(); ++i)
        if (i != 2) {
            EXPECT_NE(canvas->tiles()[i]->shapeColor(), (Color{1, 0, 0, 1})) << i;
        }
    EXPECT_EQ(document.undoManager()->undoActionName(), "Change Tile Color");
    const size_t steps = document.undoManager()->undoCount();
    EXPECT_FALSE(drop(data, widgetPoint({100, 10}))) << "off the tiling";
    EXPECT_EQ(document.undoManager()->undoCount(), steps);
    document.undoManager()->undo();
    EXPECT_EQ(canvas->tiles()[2]->shapeColor(), (Color{1, 1, 1, 0.9f}));
}

TEST_F(ViewDrops, KeysAndTheWheelReachTheCanvas) {
    canvas->selectTools({Shapes::square});
    canvas->hoverHitTest({30, 10});
    ASSERT_EQ(canvas->hovered(), canvas->tiles()[2]);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(canvas->hovered() == nullptr) << "Escape drops the highlight";

    const double scale = canvas->layout().scale();
    QWheelEvent away(QPointF(300, 200), view->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &away);
    EXPECT_EQ(canvas->layout().scale(), scale + 1) << "rolling away zooms in";
    QWheelEvent turn(QPointF(300, 200), view->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &turn);
    EXPECT_EQ(document.rotation(), 3);
    EXPECT_EQ(canvas->layout().rotation(), 3);
}

TEST_F(ViewDrops, RightClickMarksTheTileAndOpensTheColourChooser) {
    canvas->tiles()[0]->marked = true;
    const QPoint at = widgetPoint({30, 10});
    QTest::mouseMove(view, at);
    ASSERT_EQ(canvas->hovered(), canvas->tiles()[2]);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_FALSE(canvas->tiles()[0]->marked);
    EXPECT_TRUE(canvas->tiles()[2]->marked);
    EXPECT_TRUE(window->colorPopOver()->isShown());
    // A colour chosen there paints the marked tile.
    auto* colors = qobject_cast<chrome::ColorViewController*>(window->colorViewController());
    ASSERT_TRUE(colors);
    colors->colorAction(chrome::ColorSlot::shape, Color{0, 0, 1, 1});
    EXPECT_EQ(canvas->tiles()[2]->shapeColor(), (Color{0, 0, 1, 1}));
    window->colorPopOver()->performClose();
}

}  // namespace
}  // namespace tavrik::qt
