// Shows a document window's toolbar and a popover of pattern previews, as a
// person would see them, and writes a screenshot: tavrik-chrome-look OUT.png
// [mode raw value] [customize]. Run under a display (Xvfb).

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include "chrome/hover_button.h"
#include "chrome/popover.h"
#include "chrome/tool_images.h"
#include "chrome/toolbar.h"
#include "figures/registration.h"
#include "tiling/catalogue.h"

using namespace tavrik;
using namespace tavrik::chrome;

namespace {

// Five preview buttons of the current line family, the current mode on.
class Previews : public ContentController {
public:
    explicit Previews(PatternMode mode) : mode_(mode) {}

protected:
    // Makes one button for each mode of the current mode's family. The layout belongs to the view
    // and adding a button makes it the view's child, so deleting the view frees them all.
    QWidget* loadView() override {
        auto* view = new QWidget;
        auto* row = new QHBoxLayout(view);
        // Raw values from 10 up are family 2; below that, even ones are family 0 and odd ones
        // family 1. Mode 3 thus shows 1, 3, 5, 7 and 9. The loop sorts each mode by the same rule,
        // and the two must agree.
        const int family = int(mode_) >= 10 ? 2 : int(mode_) % 2;
        for (int i = 0; i < kPatternModeCount; ++i) {
            const int f = i >= 10 ? 2 : i % 2;
            if (f != family) continue;
            const auto pattern = figures().pattern(Shapes::pentagon, f != 0);
            const bool on = PatternMode(i) == mode_;
            auto* b = new Button;
            b->setIconSize(QSize(32, 32));
            b->setFixedSize(44, 44);
            b->normalImage = makeToolImage(pattern, PatternMode(i), true, on, false);
            b->highlightImage = makeToolImage(pattern, PatternMode(i), true, on, true);
            b->setIcon(b->normalImage);
            b->awakeFromNib();
            // Mode 2 is drawn as if the pointer were on it, so the hover look gets into the
            // screenshot without a mouse. It appears only when family 0 is shown.
            if (i == 2) b->setHover(Button::BackgroundStyle::emphasized, QColor(10, 90, 200));
            if (i == 2) b->setIcon(b->highlightImage);
            row->addWidget(b);
        }
        return view;
    }

private:
    PatternMode mode_;
};

}  // namespace

int main(int argc, char** argv) {
    // Must precede the first use of figures(), which stops the program when the builders are
    // absent.
    tavrik::registerFigureBuilders();
    QApplication app(argc, argv);
    // Arguments are read after QApplication has taken out the options it knows, so the positions
    // count only what is left.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("chrome.png");
    // The argument counts from 1 and the enum from 0: "3" gives PatternMode(2). The caller keeps
    // it within 1 to kPatternModeCount.
    const PatternMode mode = argc > 2 ? PatternMode(std::atoi(argv[2]) - 1) : PatternMode::shapeAndPattern;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled — Tavrik"));
    window.setCentralWidget(new QLabel(QStringLiteral("canvas")));
    window.resize(1500, 700);
    ToolbarDelegate delegate;
    delegate.patternMode = mode;
    toolbar::Model model;
    auto* bar = new Toolbar(&delegate, &model, &window);
    window.addToolBar(bar);
    delegate.updatePatternToolImages();
    delegate.shapeMode = ShapeMode::ballsPolygon;
    delegate.updateBallsToolImage();
    delegate.scaleTool->setLabel(QStringLiteral("Scale: 20"));
    delegate.rotateTool->setLabel(QStringLiteral("Rotate: 0°"));
    delegate.item("Hexagon")->setLabel(QStringLiteral("12"));
    delegate.countButton->setText(QStringLiteral("12"));
    delegate.colorWell->setColor(QColor(230, 180, 60));
    bar->setSelectedItemIdentifier("Decagon");
    window.move(20, 20);
    window.show();

    // Declared before the popover, which is given its address, so that it is destroyed after it.
    Previews previews(mode);
    Popover popover(&window);
    popover.setBehavior(Popover::Behavior::transient);
    popover.setContentController(&previews);

    const bool customize = argc > 3 && QByteArray(argv[3]) == "customize";
    // The delay lets the event loop show and draw the window first. Capturing main's locals by
    // reference works because exec() does not return before quit().
    QTimer::singleShot(500, [&] {
        if (customize)
            bar->runCustomizationPalette();
        else
            popover.showRelativeTo(QRect(), delegate.patternTool, RectEdge::maxY);
        // A second wait, for the popover or palette to be drawn.
        QTimer::singleShot(500, [&] {
            QScreen* screen = QGuiApplication::primaryScreen();
            // Window 0 means the whole screen, so a popover that is a window of its own is in the
            // picture.
            screen->grabWindow(0).save(out);
            app.quit();
        });
    });
    return app.exec();
}
