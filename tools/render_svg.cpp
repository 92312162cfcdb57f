// Developer tool: renders an SVG file to PNG with Qt SVG, to look at contact
// sheets and exports. Usage: render-svg IN.svg OUT.png [WIDTH] [X Y W H]
// (the optional rectangle crops, in the SVG's own units).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-svg IN.svg OUT.png [WIDTH] [X Y W H]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-svg: cannot read %s\n", argv[1]);
        return 1;
    }
    QRectF view = renderer.viewBoxF();
    if (argc >= 8) view = QRectF(std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]));
    renderer.setViewBox(view);
    const int width = argc >= 4 ? std::atoi(argv[3]) : int(view.width());
    const int height = int(width * view.height() / view.width());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
