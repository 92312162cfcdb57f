// The canvas view on 10,000-tile documents (a square grid, a hexagonal grid
// and a sparse comb), in a 1920 by 1080 window, tiles with their strapwork:
//   - a full repaint, beside the baseline of filling and stroking the same
//     paths with QPainter directly, with no layer tree in between, and
//     beside the same repaint with the containers' shadows off;
//   - a frame during an animation, beside the full repaint: the hover
//     highlight sliding to the next tile, the view easing to a new fit, and
//     every tile's face easing to a new colour;
//   - the frame after a zoom step (a scale not shown before), beside both;
//   - a frame that only moves the hover highlight from one tile to the next
//     (the pointer move and the repaint of what it damaged), beside the full repaint;
//   - a frame of a pointer move while zoomed in, which pans the view (the
//     move, the hover and the repaint), beside the full repaint;
//   - opening the document's text to its first frame, beside reading the text alone;
//   - closing the window (the whole tree taken down), beside opening it;
//   - taking 10,000 layers out of a container, beside putting them in;
//   - the first step of a drag of every tile (their layers move to the move
//     containers, all of the tiling damaged) and its repaint, beside the full repaint.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/default/bench/bench_view

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>
#include <memory>

#include "canvas/held_scheduler.h"
#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "document/document.h"
#include "document/tavrik.h"
#include "figures/registration.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

enum class Grid { square, hexagonal, sparse };

// Tiles glued as a tree, as a document reads them. Each child hangs from its
// parent's edge `parentEdge` by its own edge `childEdge`.
struct Builder {
    std::vector<std::shared_ptr<Shape>> tiles;
    std::shared_ptr<Shape> root(Shapes kind) {
        auto t = shapes::makeShape(kind);
        t->transformation = AffineTransform::scaling(20, 20);
        t->updateLayer();
        tiles.push_back(t);
        return t;
    }
    std::shared_ptr<Shape> glue(const std::shared_ptr<Shape>& parent, int parentEdge, Shapes kind, int childEdge) {
        auto t = shapes::makeShape(kind);
        parent->edges()[size_t(parentEdge)]->joinChild(t->edges()[size_t(childEdge)]);
        t->updateTransformation();
        t->updateLayer();
        tiles.push_back(t);
        return t;
    }
};

std::vector<std::shared_ptr<Shape>> makeTiles(Grid grid) {
    Builder b;
    switch (grid) {
    case Grid::square: {  // 100 by 100: a row, and a column up from each
        auto along = b.root(Shapes::square);
        for (int x = 0; x < 100; ++x) {
            if (x > 0) along = b.glue(along, 1, Shapes::square, 3);
            auto up = along;
            for (int y = 1; y < 100; ++y) up = b.glue(up, 2, Shapes::square, 0);
        }
        break;
    }
    case Grid::hexagonal: {  // 100 by 100 hexagons on two axes 60 degrees apart
        auto along = b.root(Shapes::honeycomb);
        for (int x = 0; x < 100; ++x) {
            if (x > 0) along = b.glue(along, 0, Shapes::honeycomb, 3);
            auto up = along;
            for (int y = 1; y < 100; ++y) up = b.glue(up, 1, Shapes::honeycomb, 4);
        }
        break;
    }
    case Grid::sparse: {  // a comb: 50 teeth of 199 squares on a spine of 100, a gap between teeth
        auto along = b.root(Shapes::square);
        for (int x = 0; x < 100; ++x) {
            if (x > 0) along = b.glue(along, 1, Shapes::square, 3);
            if (x % 2) continue;
            auto up = along;
            for (int y = 1; y < 200 && b.tiles.size() < 10000; ++y) up = b.glue(up, 2, Shapes::square, 0);
        }
        while (b.tiles.size() < 10000) along = b.glue(along, 1, Shapes::square, 3);
        break;
    }
    }
    for (size_t i = 0; i < b.tiles.size(); ++i) {
        b.tiles[i]->index = int64_t(i);
        b.tiles[i]->setShapeColor({0.95f, 0.9f, float(i % 100) / 100, 0.9f});
    }
    return b.tiles;
}

std::string documentTextOf(Grid grid) {
    const auto tiles = makeTiles(grid);
    auto container = Layer::make();
    for (const auto& t : tiles) container->addSublayer(t->layer());
    DocumentSettings settings;
    settings.patternMode = PatternMode::shapeAndPattern;
    return documentText(tiles, container.get(), settings);
}

const std::string& textOf(Grid grid) {
    static std::string texts[3];
    std::string& t = texts[int(grid)];
    if (t.empty()) t = documentTextOf(grid);
    return t;
}

// A 1920 by 1080 document window showing the grid, read from its text.
struct Phases {
    double read = 0, sync = 0, paint = 0;
};
Phases phases;

double since(std::chrono::steady_clock::time_point& t) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
}

struct Window {
    Document document;
    std::unique_ptr<WindowController> window;
    HeldScheduler* scheduler = nullptr;

    explicit Window(Grid grid) {
        auto held = std::make_unique<HeldScheduler>();
        scheduler = held.get();
        window = std::make_unique<WindowController>(std::move(held));
        window->resize(1920, 1080);
        window->view()->resize(1920, 1080);
        auto t = std::chrono::steady_clock::now();
        document.read(textOf(grid));
        phases.read += since(t);
        document.setWindowController(window.get());
        ViewController* canvas = window->canvas();
        canvas->setUndoManager(document.undoManager());
        canvas->setDocument(&document);
        canvas->syncFromDocument();
        canvas->updateTransform(false, 1);
        phases.sync += since(t);
        window->view()->renderNow();
        phases.paint += since(t);
    }
    ~Window() {
        document.setWindowController(nullptr);
        window->canvas()->setDocument(nullptr);
    }
    ViewController& canvas() { return *window->canvas(); }
    qt::View& view() { return *window->view(); }
};

// The paths of every visible shape layer, in drawing order, with what they need.
struct Drawn {
    QPainterPath path;
    QTransform transform;
    std::optional<QColor> fill;
    std::optional<QPen> pen;
};

void collect(const Layer& layer, const AffineTransform& toDevice, std::vector<Drawn>& out) {
    if (layer.hidden() || layer.opacity() <= 0) return;
    if (layer.isShapeLayer()) {
        const auto& s = static_cast<const ShapeLayer&>(layer);
        if (!s.path().isEmpty()) {
            Drawn d;
            d.path = qt::toQPainterPath(s.path(), s.fillRule());
            d.transform = QTransform(toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx, toDevice.ty);
            if (s.fillColor() && s.fillColor()->alpha > 0) d.fill = qt::toQColor(*s.fillColor());
            if (s.strokeColor() && s.lineWidth() > 0) {
                QPen pen(qt::toQColor(*s.strokeColor()));
                pen.setWidthF(s.lineWidth());
                d.pen = pen;
            }
            if (d.fill || d.pen) out.push_back(std::move(d));
        }
    }
    for (const Layer* sub : layer.drawingOrder()) collect(*sub, AffineTransform::concat(sub->toSuperlayer(), toDevice), out);
}

const Grid kGrids[] = {Grid::square, Grid::hexagonal, Grid::sparse};
const char* kGridNames[] = {"square", "hexagonal", "sparse"};

void BM_FillPathsDirectly(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    std::vector<Drawn> drawn;
    collect(*w.canvas().rootLayer(), qt::flipInto(w.view().contentRect(), 1), drawn);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Drawn& d : drawn) {
            p.setTransform(d.transform);
            if (d.fill) p.fillPath(d.path, *d.fill);
            if (d.pen) p.strokePath(d.path, *d.pen);
        }
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(kGridNames[state.range(0)]);
    state.counters["paths"] = double(drawn.size());
}

enum class Kept { forgotten, kept };

// The whole window painted again each iteration, with the layers' kept
// pictures forgotten first (everything drawn) or kept.
void repaintWhole(benchmark::State& state, Window& w, Kept kept) {
    for (auto _ : state) {
        if (kept == Kept::forgotten)
            w.view().forgetLayerPictures();
        else
            w.view().invalidateCache();
        w.view().renderNow();
        benchmark::DoNotOptimize(w.view().cachedImage().constBits());
    }
    state.SetLabel(kGridNames[state.range(0)]);
}

void BM_FullRepaint(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    repaintWhole(state, w, Kept::forgotten);
}

// The whole window painted again with nothing changed beneath (a window
// uncovered, thousands of tiles installed): the shadowed layers' kept
// pictures are composed; beside the full repaint above.
void BM_RepaintWithKeptPictures(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    repaintWhole(state, w, Kept::kept);
}

// The same with no layer casting a shadow.
void BM_FullRepaintNoShadows(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    ViewController& canvas = w.canvas();
    for (Layer* l : {canvas.layers().tiles().get(), canvas.layers().pattern().get(), canvas.layers().star().get(),
                     canvas.layers().angle().get(), static_cast<Layer*>(canvas.layers().marks().get())})
        l->setShadowOpacity(0);
    repaintWhole(state, w, Kept::forgotten);
}

// The frame after a zoom step: every iteration a scale not shown before, so
// the painter's masks of the tiles are all made again, which the repeated
// full repaint above is spared; beside it.
void BM_ZoomRepaint(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    ViewController& canvas = w.canvas();
    const double base = canvas.layout().scale();
    int step = 0;
    for (auto _ : state) {
        canvas.setScale(base * (1 + 0.0007 * (++step % 1000)));
        w.view().renderNow();
        benchmark::DoNotOptimize(w.view().cachedImage().constBits());
    }
    state.SetLabel(kGridNames[state.range(0)]);
}

// With every tile marked, the mark outline (one path of all their
// outlines) lies under every repaint.
void highlightMove(benchmark::State& state, bool allMarked) {
    Window w(kGrids[state.range(0)]);
    ViewController& canvas = w.canvas();
    if (allMarked) {
        canvas.selectAll(0);
        w.view().renderNow();
    }
    // Two neighbouring tiles near the middle of the window: the highlight
    // goes from one to the other and back.
    const auto& tiles = canvas.tiles();
    const auto& a = tiles[tiles.size() / 2];
    const auto& b = tiles[tiles.size() / 2 + 1];
    const Point pa = canvas.layers().tiles()->toRoot().apply({a->center().x, a->center().y});
    const Point pb = canvas.layers().tiles()->toRoot().apply({b->center().x, b->center().y});
    canvas.selectTools({Shapes::square});
    bool toB = false;
    double moveT = 0, paintT = 0;
    for (auto _ : state) {
        toB = !toB;
        auto t0 = std::chrono::steady_clock::now();
        canvas.mouseMoved(MouseEvent{toB ? pb : pa, 0, 0, w.view().windowId()});
        auto t1 = std::chrono::steady_clock::now();
        w.view().renderNow();
        auto t2 = std::chrono::steady_clock::now();
        moveT += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintT += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        w.scheduler->cancelAllOperations();  // the search runs elsewhere; keep the held list short
        state.ResumeTiming();
    }
    if (canvas.hovered() == nullptr) state.SkipWithError("no tile under the pointer");
    state.counters["move"] = moveT / state.iterations();
    state.counters["paint"] = paintT / state.iterations();
    state.SetLabel(kGridNames[state.range(0)]);
}

void BM_HighlightMove(benchmark::State& state) { highlightMove(state, false); }
void BM_HighlightMoveAllMarked(benchmark::State& state) { highlightMove(state, true); }

// A whole repaint with every tile marked, beside BM_FullRepaint.
void BM_FullRepaintAllMarked(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    w.canvas().selectAll(0);
    repaintWhole(state, w, Kept::forgotten);
}

// The pointer moves to and fro by a few pixels at five times the fitted
// scale: every move pans the tiling, and the hover follows.
void BM_PanFrame(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    ViewController& canvas = w.canvas();
    canvas.selectTools({Shapes::square});
    canvas.setScale(100);
    w.view().renderNow();
    const QPointF a(960, 540), b(966, 543);
    bool toB = false;
    const double before = canvas.layers().content()->transform().tx;
    double moveT = 0, paintT = 0;
    for (auto _ : state) {
        toB = !toB;
        const QPointF at = toB ? b : a;
        QMouseEvent move(QEvent::MouseMove, at, w.view().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        auto t0 = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(&w.view(), &move);
        auto t1 = std::chrono::steady_clock::now();
        w.view().renderNow();
        auto t2 = std::chrono::steady_clock::now();
        moveT += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintT += std::chrono::duration<double, std::milli>(t2 - t1).count();
        benchmark::DoNotOptimize(w.view().cachedImage().constBits());
        state.PauseTiming();
        w.scheduler->cancelAllOperations();
        state.ResumeTiming();
    }
    if (canvas.layers().content()->transform().tx == before) state.SkipWithError("the view did not pan");
    state.counters["move"] = moveT / double(state.iterations());
    state.counters["paint"] = paintT / double(state.iterations());
    state.SetLabel(kGridNames[state.range(0)]);
}

// The time, set by hand: each iteration is a frame 1/60 s after the last.
class FrameClock : public AnimationClock {
public:
    double now() const override { return t; }
    double t = 1000;
};

// A frame in the middle of an animation: the clock moves on by a frame and
// the view paints what the animation changed; for the view's fit, which
// changes no pixel of the picture, the frame composed on screen (the picture
// moved and the strips it leaves bare), which the other two leave to the
// widget's small update. An animation that ends is started again, untimed.
void BM_AnimationFrame(benchmark::State& state) {
    Window w(kGrids[state.range(0) % 3]);
    ViewController& canvas = w.canvas();
    auto clock = std::make_shared<FrameClock>();
    w.view().setAnimationClock(clock);
    canvas.selectTools({Shapes::square});
    const int kind = int(state.range(0) / 3);  // 0 the highlight, 1 the view's fit, 2 the tiles' colour
    const auto& tiles = canvas.tiles();
    const auto& a = tiles[tiles.size() / 2];
    const auto& b = tiles[tiles.size() / 2 + 1];
    const Point pa = canvas.layers().tiles()->toRoot().apply({a->center().x, a->center().y});
    const Point pb = canvas.layers().tiles()->toRoot().apply({b->center().x, b->center().y});
    // A tile beyond the tiling's top right, placed and taken away again: each refits the view.
    Rect box = Rect::null();
    for (const auto& t : tiles) box = box.united(t->layer()->paintedBounds());
    bool flip = false;
    const auto start = [&] {
        flip = !flip;
        switch (kind) {
        case 0: canvas.mouseMoved(MouseEvent{flip ? pb : pa, 0, 0, w.view().windowId()}); break;
        case 1:
            if (flip) {
                auto t = shapes::makeShape(Shapes::square);
                t->transformation = AffineTransform::concat(AffineTransform::scaling(20, 20),
                                                            AffineTransform::translation(box.maxX() + 20, box.maxY() + 20));
                t->updateLayer();
                canvas.place(t);
                canvas.commitAddedTiles();
            } else {
                canvas.removeTiles({int64_t(canvas.tiles().size() - 1)});
            }
            break;
        case 2:
            for (const auto& t : tiles) t->setShapeColor(flip ? Color{0.4f, 0.8f, 0.9f, 0.9f} : Color{0.95f, 0.9f, 0.5f, 0.9f});
            break;
        }
        w.view().renderNow();
        w.scheduler->cancelAllOperations();
    };
    start();
    int frames = 0;
    for (auto _ : state) {
        clock->t += 1.0 / 60;
        if (kind == 1) {
            const QImage frame = w.view().renderFrame();
            benchmark::DoNotOptimize(frame.constBits());
        } else {
            w.view().renderNow();
            benchmark::DoNotOptimize(w.view().cachedImage().constBits());
        }
        ++frames;
        if (!canvas.rootLayer()->hasRunningAnimations()) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    static const char* kinds[] = {"highlight", "fit", "colour"};
    state.SetLabel(std::string(kinds[kind]) + " " + kGridNames[state.range(0) % 3]);
}

// Opening is timed elsewhere; here only what closing the window takes.
void BM_CloseWindow(benchmark::State& state) {
    textOf(kGrids[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(kGrids[state.range(0)]);
        state.ResumeTiming();
        w.reset();
    }
    state.SetLabel(kGridNames[state.range(0)]);
}

void BM_AddLayers(benchmark::State& state) {
    std::vector<std::shared_ptr<Layer>> layers;
    for (int i = 0; i < 10000; ++i) layers.push_back(ShapeLayer::make());
    for (auto _ : state) {
        auto container = Layer::make();
        for (const auto& l : layers) container->addSublayer(l);
        benchmark::DoNotOptimize(container.get());
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}

// Taking the layers out one by one in a given order, or all at once.
void BM_RemoveLayers(benchmark::State& state) {
    std::vector<std::shared_ptr<Layer>> layers;
    for (int i = 0; i < 10000; ++i) layers.push_back(ShapeLayer::make());
    for (auto _ : state) {
        state.PauseTiming();
        auto container = Layer::make();
        for (const auto& l : layers) container->addSublayer(l);
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0: for (const auto& l : layers) l->removeFromSuperlayer(); break;          // first to last
        case 1: for (auto it = layers.rbegin(); it != layers.rend(); ++it) (*it)->removeFromSuperlayer(); break;
        case 2: container->removeAllSublayers(); break;
        }
        benchmark::DoNotOptimize(container.get());
    }
    state.SetLabel(state.range(0) == 0 ? "first to last" : state.range(0) == 1 ? "last to first" : "all at once");
}

// Select All, press on a tile, and the first drag step: the step (every
// tile's layers into the move containers) and the frame that follows; and,
// untimed, the next step with its frame ("next"). Time is held by hand, a
// frame's worth at each frame: each press comes after the last drop's
// animations are over, as a person's next drag does, and not in the middle
// of the view's refit that the program's clock would leave running from
// one iteration to the next.
void BM_FirstDragFrame(benchmark::State& state) {
    Window w(kGrids[state.range(0)]);
    ViewController& canvas = w.canvas();
    canvas.selectAll(0);
    w.document.undoManager()->closeEventGroup();
    const auto& tile = canvas.tiles()[canvas.tiles().size() / 2];
    const Point at = canvas.layers().tiles()->toRoot().apply({tile->center().x, tile->center().y});
    const Point to{at.x + 7, at.y + 3};
    const WindowId id = w.view().windowId();
    auto clock = std::make_shared<FrameClock>();
    w.view().setAnimationClock(clock);
    w.view().renderNow();
    double stepT = 0, paintT = 0, nextT = 0;
    size_t grabbed = canvas.tiles().size();
    for (auto _ : state) {
        state.PauseTiming();
        clock->t += 10;  // the last drop's animations are over
        w.view().renderNow();
        canvas.mouseMoved(MouseEvent{at, 0, 0, id});
        canvas.mouseDown(MouseEvent{at, 0, 1, id});
        clock->t += 1.0 / 60;
        w.view().renderNow();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        canvas.mouseDragged(MouseEvent{to, 0, 1, id});
        auto t1 = std::chrono::steady_clock::now();
        clock->t += 1.0 / 60;
        w.view().renderNow();
        auto t2 = std::chrono::steady_clock::now();
        stepT += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintT += std::chrono::duration<double, std::milli>(t2 - t1).count();
        benchmark::DoNotOptimize(w.view().cachedImage().constBits());
        state.PauseTiming();
        grabbed = std::min(grabbed, canvas.marks().moving().size());
        // The frame after: the tiles move on with the pointer.
        auto t3 = std::chrono::steady_clock::now();
        canvas.mouseDragged(MouseEvent{{to.x + 1, to.y + 1}, 0, 1, id});  // in the same zone
        clock->t += 1.0 / 60;
        w.view().renderNow();
        nextT += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t3).count();
        canvas.mouseUp(MouseEvent{at, 0, 1, id});  // dropped where it started: nothing changes
        w.document.undoManager()->closeEventGroup();
        w.view().renderNow();
        w.scheduler->cancelAllOperations();
        state.ResumeTiming();
    }
    if (grabbed != canvas.tiles().size()) state.SkipWithError("not every tile grabbed");
    state.counters["step"] = stepT / double(state.iterations());
    state.counters["paint"] = paintT / double(state.iterations());
    state.counters["next"] = nextT / double(state.iterations());
    state.SetLabel(kGridNames[state.range(0)]);
}

void BM_ReadTextOnly(benchmark::State& state) {
    const std::string& text = textOf(kGrids[state.range(0)]);
    for (auto _ : state) {
        Tavrik model;
        model.read(text);
        benchmark::DoNotOptimize(model.shapes.data());
        state.PauseTiming();
        model.shapes.clear();
        state.ResumeTiming();
    }
    state.SetLabel(kGridNames[state.range(0)]);
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    textOf(kGrids[state.range(0)]);
    phases = {};
    for (auto _ : state) {
        auto w = std::make_unique<Window>(kGrids[state.range(0)]);
        benchmark::DoNotOptimize(w->view().cachedImage().constBits());
        state.PauseTiming();
        w.reset();  // closing the window is not opening it
        state.ResumeTiming();
    }
    // Where the time goes: reading the text, installing the tiles, the first paint.
    state.counters["read"] = phases.read / double(state.iterations());
    state.counters["install"] = phases.sync / double(state.iterations());
    state.counters["paint"] = phases.paint / double(state.iterations());
    state.SetLabel(kGridNames[state.range(0)]);
}

BENCHMARK(BM_FillPathsDirectly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRepaintNoShadows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintWithKeptPictures)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimationFrame)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightMove)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightMoveAllMarked)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintAllMarked)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstDragFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTextOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CloseWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AddLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLayers)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
