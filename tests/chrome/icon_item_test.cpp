/*
 * Checks the figure cells of a palette: what a cell shows, how its colors follow its state, and
 * the enlarged preview that a held right button opens. The preview grows the cell's detail view
 * until it fills the palette and puts markers and labels on the figure's corners; the release
 * removes the markers at once and shrinks the picture over time. The lists of markers and labels
 * are static and so shared by all cells, which means a preview left open would show up in checks
 * on other cells. Since the preview is timed, tests wait through the event loop.
 */
#include "chrome/icon_item.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

bool waitFor(const std::function<bool()>& done, int milliseconds = 3000) {
    // qWait runs the event loop, so timers and animations advance between checks; the default
    // allows 300 rounds of 10 ms. done is called again after it has returned true, so it must have
    // no side effects.
    for (int waited = 0; !done() && waited < milliseconds; waited += 10) QTest::qWait(10);
    return done();
}

std::shared_ptr<const Figure> figureOf(Shapes kind) { return figures().pointer(kind); }

QColor textColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// A palette view wider than high, with one cell in its corner.
struct Palette {
    QWidget view;
    IconItem* item;
    explicit Palette(Shapes kind, QSize size = {400, 300}) {
        view.resize(size);
        item = makeItem(kind, {10, 10});
        view.show();
    }
    IconItem* makeItem(Shapes kind, QPoint at) {
        auto* cell = new IconItem(&view);
        cell->setGeometry(QRect(at, QSize(72, 80)));
        cell->setPaletteView(&view);
        cell->setFigure(figureOf(kind));
        // The pictures are made from the figure and sized for the palette view, so both are set
        // before this call.
        cell->configure();
        // A child added to a parent that is already shown stays hidden until it is shown itself,
        // as with the second cell of the double-click test.
        cell->show();
        return cell;
    }
    bool grown() const {
        ImageView* detail = item->detailView();
        // Being visible is not enough, since the picture is already visible while it grows.
        return detail->isVisible() && detail->geometry() == view.rect();
    }
    std::vector<QString> labels() const {
        std::vector<QString> texts;
        for (const auto& l : IconItem::markerLabels()) texts.push_back(l->text());
        return texts;
    }
    // QRect::center() rounds to whole pixels: for a 4 by 4 rectangle at the origin it gives (1,
    // 1), while QRectF gives the true middle (2, 2).
    QPointF markerCentre(size_t i) const { return QRectF(IconItem::markerLayers()[i]->geometry()).center(); }
};

TEST(IconItem, ConfigureShowsTheCornerCountNameAndPicture) {
    struct Row {
        Shapes kind;
        const char* cornerLabel;
    };
    for (const Row& row : {Row{Shapes::decagon, "10"}, Row{Shapes::triangle, "3"}, Row{Shapes::square, "4"}, Row{Shapes::bowtie, ""}}) {
        Palette palette(row.kind);
        EXPECT_EQ(palette.item->label->text(), row.cornerLabel) << shapes::caseName(row.kind);
        EXPECT_EQ(palette.item->textField->toolTip().toStdString(), figureOf(row.kind)->name);
        ASSERT_TRUE(palette.item->imageView->image());
        // The enlarged picture is made for the smaller side of the palette.
        ASSERT_TRUE(palette.item->detailView()->image());
        EXPECT_EQ(palette.item->detailView()->image()->size.width, 300);
    }
    Palette palette(Shapes::triangle);
    palette.item->setPlacedCount(2);
    EXPECT_EQ(palette.item->countLabel->text(), "2");
    palette.item->setPlacedCount(0);
    EXPECT_EQ(palette.item->countLabel->text(), "");
}

TEST(IconItem, AFreshCellShowsABareTriangle) {
    IconItem item;
    // figure() already answers before setFigure is called, with the triangle tool and an empty
    // name.
    EXPECT_EQ(item.figure().tool, Shapes::triangle);
    EXPECT_EQ(item.figure().name, "");
    EXPECT_EQ(item.status(), ItemStatus::unused);
}

TEST(IconItem, ColoursFollowHighlightSelectionAndStatus) {
    IconItem item;
    const QPalette p = item.palette();
    QColor base = p.color(QPalette::Base);
    base.setAlphaF(0.8f);
    const QColor white = Qt::white, black = Qt::black;
    struct Row {
        HighlightState highlight;
        bool selected;
        ItemStatus status;
        QColor fill, border;
        int borderWidth;
        QColor text;
    };
    // Highlight goes before selection, and selection before status. A used but selected cell takes
    // the palette's highlight color, and a selected cell marked for deselection turns to the light
    // color with black text. Where the border width is 0 the border color is still compared, and
    // stays black.
    const Row rows[] = {
        {HighlightState::none, false, ItemStatus::unused, base, black, 0, black},
        {HighlightState::none, false, ItemStatus::used, QColor::fromRgbF(0.8662828f, 0.8662828f, 0.8662828f, 0.8f), black, 0, black},
        {HighlightState::none, false, ItemStatus::recent, QColor::fromRgbF(0.9333333f, 0.9333333f, 0.9333333f, 0.8f), black, 0, black},
        {HighlightState::none, true, ItemStatus::used, p.color(QPalette::Highlight), black, 0, white},
        {HighlightState::forSelection, false, ItemStatus::unused, p.color(QPalette::Highlight), QColor::fromRgbF(0, 0, 1, 0.5f), 1, white},
        {HighlightState::forDeselection, true, ItemStatus::unused, p.color(QPalette::Light), QColor::fromRgbF(1, 1, 1, 0.5f), 1, black},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(&row - rows));
        item.setStatus(row.status);
        item.setSelected(row.selected);
        item.setHighlightState(row.highlight);
        EXPECT_EQ(item.boxFillColor(), row.fill);
        EXPECT_EQ(item.boxBorderColor(), row.border);
        EXPECT_EQ(item.boxBorderWidth(), row.borderWidth);
        EXPECT_EQ(textColor(item.textField), row.text);
        EXPECT_EQ(textColor(item.countLabel), row.text);
        item.setHighlightState(HighlightState::none);
    }
    // As a drop target only the border changes.
    item.setSelected(false);
    item.setStatus(ItemStatus::used);
    const QColor fill = item.boxFillColor();
    item.setHighlightState(HighlightState::asDropTarget);
    EXPECT_EQ(item.boxBorderColor(), QColor::fromRgbF(0, 1, 0, 0.5f));
    EXPECT_EQ(item.boxBorderWidth(), 1);
    EXPECT_EQ(item.boxFillColor(), fill);
    EXPECT_EQ(textColor(item.textField), black);
}

TEST(IconItem, DegreeLabelsHaveAtMostOneDecimal) {
    EXPECT_EQ(degreeText(60), "60°");
    EXPECT_EQ(degreeText(-108), "-108°");
    EXPECT_EQ(degreeText(22.5), "22.5°");
    // 360 / 7 is 51.428..., which rounds to 51.4; the whole angles above get no decimal at all.
    EXPECT_EQ(degreeText(360.0 / 7), "51.4°");
}

struct MarkerRow {
    Shapes kind;
    std::vector<QString> labels;
};

TEST(IconItemPreview, HoldingTheRightButtonGrowsThePictureAndMarksCorners) {
    // The labels give each angle as a fraction of a full turn and then in degrees: 60 / 360 is
    // ¹⁄₆, 36 / 360 is ¹⁄₁₀ and -108 / 360 is ⁻³⁄₁₀. All fractions come first, then the degrees in
    // the same order.
    const MarkerRow rows[] = {
        {Shapes::triangle, {"¹⁄₆", "60°"}},
        {Shapes::square, {"¹⁄₄", "90°"}},
        // The star's reflex corner of 252° reads as -108°.
        {Shapes::star, {"¹⁄₁₀", "⁻³⁄₁₀", "36°", "-108°"}},
    };
    for (const MarkerRow& row : rows) {
        SCOPED_TRACE(std::string(shapes::caseName(row.kind)));
        Palette palette(row.kind);
        QTest::mousePress(palette.item, Qt::RightButton, {}, {36, 40});
        ASSERT_TRUE(waitFor([&] { return palette.grown() && !IconItem::markerLabels().empty(); }));
        EXPECT_EQ(palette.labels(), row.labels);
        const auto& markers = IconItem::markerLayers();
        ASSERT_EQ(markers.size(), row.labels.size());
        const int t = figureOf(row.kind)->variantCount;
        for (size_t k = 0; k < markers.size(); ++k) {
            const QColor fill = markers[k]->property("fillColor").value<QColor>();
            // Mint means full green with red below 200. The check is an equality, so the first t
            // markers must be mint and the later ones must not be.
            EXPECT_EQ(fill.green() == 255 && fill.red() < 200, int(k) < t) << "mint markers first, then yellow";
        }
        QTest::mouseRelease(palette.item, Qt::RightButton, {}, {36, 40});
        // The markers are gone as soon as the release is handled, while the picture still shrinks
        // and has to be waited for.
        EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
        EXPECT_THAT(IconItem::markerLabels(), IsEmpty());
        EXPECT_TRUE(waitFor([&] { return !palette.item->detailView()->isVisible(); }));
    }
}

TEST(IconItemPreview, MarkersLandOnThePictureCentredInAPaletteThatIsNotSquare) {
    // Both sizes have a smaller side of 300, so the picture keeps its size and only its middle
    // moves, from (200, 150) to (150, 210).
    for (QSize size : {QSize(400, 300), QSize(300, 420)}) {
        Palette palette(Shapes::square, size);
        QTest::mousePress(palette.item, Qt::RightButton, {}, {36, 40});
        ASSERT_TRUE(waitFor([&] { return IconItem::markerLayers().size() == 2; }));
        // The square's corners lie r · side · 8.5 / (20 r) from the middle of the palette,
        // and one edge apart from each other.
        const double side = std::min(size.width(), size.height());
        const QPointF middle(size.width() / 2.0, size.height() / 2.0);
        // The square roots cancel out: 300 · 8.5 / 20 gives a radius of 127.5. The edge checked
        // below is √2 times that, about 180.3.
        const double radius = std::sqrt(0.5) * side * 8.5 / (20 * std::sqrt(0.5));
        for (size_t k = 0; k < 2; ++k) {
            const QPointF d = palette.markerCentre(k) - middle;
            EXPECT_NEAR(std::hypot(d.x(), d.y()), radius, 1.0) << size.width() << "x" << size.height();
        }
        const QPointF edge = palette.markerCentre(1) - palette.markerCentre(0);
        EXPECT_NEAR(std::hypot(edge.x(), edge.y()), side * 8.5 / (20 * std::sqrt(0.5)), 1.0);
        // The labels sit on their markers.
        EXPECT_NEAR(QRectF(IconItem::markerLabels()[0]->geometry()).center().x(), palette.markerCentre(0).x(), 1.0);
        QTest::mouseRelease(palette.item, Qt::RightButton, {}, {36, 40});
    }
}

TEST(IconItemPreview, ADoubleClickOnlyClearsTheMarkers) {
    Palette palette(Shapes::square);
    IconItem* other = palette.makeItem(Shapes::triangle, {100, 10});
    QTest::mousePress(other, Qt::RightButton, {}, {36, 40});
    ASSERT_TRUE(waitFor([&] { return IconItem::markerLayers().size() == 2; }));
    // A press on another cell first clears the markers, whoever drew them.
    QTest::mouseDClick(palette.item, Qt::RightButton, {}, {36, 40});
    EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
    // Longer than a preview takes to open and grow, so one started by the double click would have
    // shown by now.
    QTest::qWait(IconItem::kOpenDuration + IconItem::kGrowDuration + 100);
    EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
    EXPECT_FALSE(palette.grown());
    QTest::mouseRelease(other, Qt::RightButton, {}, {36, 40});
}

TEST(IconItemPreview, AnEarlyReleaseShrinksWithoutMarkers) {
    Palette palette(Shapes::square);
    QTest::mousePress(palette.item, Qt::RightButton, {}, {36, 40});
    // Released once the picture has begun to grow out of its cell.
    ImageView* detail = palette.item->detailView();
    // The release has to fall between the first growth step and the markers; a picture wider than
    // the cell's own is an early sign that growth has begun.
    ASSERT_TRUE(waitFor([&] { return detail->isVisible() && detail->width() > palette.item->imageView->width(); }))
        << "the preview never started";
    QTest::mouseRelease(palette.item, Qt::RightButton, {}, {36, 40});
    ASSERT_TRUE(waitFor([&] { return !detail->isVisible(); }));
    QTest::qWait(IconItem::kGrowDuration);
    EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
    EXPECT_FALSE(palette.item->detailView()->isVisible());
}

TEST(IconItemPreview, WithoutAPaletteNothingOpens) {
    QWidget window;
    auto* item = new IconItem(&window);
    item->setGeometry(0, 0, 72, 80);
    item->setFigure(figureOf(Shapes::square));
    // This cell has a figure and is configured but was given no palette view, so the preview has
    // nothing to grow into.
    item->configure();
    window.show();
    QTest::mousePress(item, Qt::RightButton, {}, {36, 40});
    QTest::qWait(IconItem::kOpenDuration + IconItem::kGrowDuration + 100);
    EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
    EXPECT_FALSE(item->detailView()->isVisible());
    QTest::mouseRelease(item, Qt::RightButton, {}, {36, 40});
}

// Cells in a grid: the left button selects through the cell's picture and
// labels, the right button previews and leaves the selection alone.
struct KindGrid : CollectionViewDataSource {
    std::vector<Shapes> kinds = {Shapes::triangle, Shapes::square, Shapes::pentagon};
    QWidget palette;
    CollectionView* view = new CollectionView(&palette);
    KindGrid() {
        palette.resize(420, 320);
        view->setGeometry(palette.rect());
        view->registerItem("IconItem", [] { return new IconItem; });
        view->setDataSource(this);
        palette.show();
    }
    // The palette member is destroyed after this body and deletes the view with it, so the view
    // lets go of its data source while the KindGrid is still whole.
    ~KindGrid() override { view->setDataSource(nullptr); }
    int numberOfSections(CollectionView&) override { return 1; }
    int numberOfItems(CollectionView&, int) override { return int(kinds.size()); }
    CollectionViewItem* item(CollectionView& v, IndexPath path) override {
        // The view may hand back a cell that served another kind, so the figure is set and the
        // cell configured each time. The cast holds because the constructor registers a maker of
        // IconItem under this name.
        auto* cell = static_cast<IconItem*>(v.makeItem("IconItem", path));
        cell->setPaletteView(&palette);
        cell->setFigure(figureOf(kinds[size_t(path.item)]));
        cell->configure();
        return cell;
    }
    IconItem* cell(int item) { return static_cast<IconItem*>(view->itemAt({0, item})); }
};

TEST(IconItemInAGrid, LeftClicksSelectRightPressesPreview) {
    KindGrid grid;
    IconItem* square = grid.cell(1);
    ASSERT_NE(square, nullptr);
    const QPoint onPicture = square->imageView->geometry().center();
    QTest::mouseClick(square, Qt::LeftButton, {}, onPicture);
    EXPECT_THAT(grid.view->selectionIndexPaths(), ElementsAre(IndexPath{0, 1}));
    EXPECT_TRUE(square->isSelected());
    EXPECT_EQ(square->boxFillColor(), square->palette().color(QPalette::Highlight));

    IconItem* triangle = grid.cell(0);
    QTest::mousePress(triangle, Qt::RightButton, {}, onPicture);
    ASSERT_TRUE(waitFor([&] { return IconItem::markerLabels().size() == 2; }));
    EXPECT_EQ(IconItem::markerLabels()[0]->text(), "¹⁄₆");
    QTest::mouseRelease(triangle, Qt::RightButton, {}, onPicture);
    EXPECT_THAT(grid.view->selectionIndexPaths(), ElementsAre(IndexPath{0, 1}));
    EXPECT_TRUE(waitFor([&] { return !triangle->detailView()->isVisible(); }));
}

TEST(IconSectionHeader, ShowsAnglesAndCounts) {
    IconSectionHeader header;
    header.setAngle(360.0 / 7);
    header.setCount(12);
    // The header keeps two decimals where degreeText keeps one: 360 / 7 is 51.43° here and 51.4°
    // there.
    EXPECT_EQ(header.label->text(), "51.43°");
    EXPECT_EQ(header.label3->text(), "12");
    header.setAngle(36);
    EXPECT_EQ(header.label->text(), "36°");
}

// Turning the wheel while the right button is held scrolls the grid under
// the preview and hands the held cell to another kind; the release, which
// then reaches whatever lies under the pointer, still ends the preview.
TEST(IconItemInAGrid, TheReleaseEndsThePreviewWhateverScrolledUnderIt) {
    KindGrid grid;
    // The three default kinds give way to a longer list, so that there is something to scroll. The
    // view has already loaded the old list, hence the reloadData below.
    grid.kinds = shapes::all();
    grid.kinds.pop_back();  // the copied group
    grid.view->reloadData();
    IconItem* first = grid.cell(0);
    ASSERT_NE(first, nullptr);
    const QPoint onPicture = first->imageView->geometry().center();
    // Taken before the scrolling, because the cell will move and the pointer will not: the wheel
    // turns and the release both happen at this place in the palette.
    const QPoint inPalette = first->mapTo(&grid.palette, onPicture);
    QTest::mousePress(first, Qt::RightButton, {}, onPicture);
    ASSERT_TRUE(waitFor([&] { return !IconItem::markerLabels().empty(); }));
    ImageView* detail = first->detailView();

    // The wheel turns until the held cell has left the view and serves another kind.
    for (int turn = 0; turn < 200 && (grid.cell(0) == first || !first->isVisible()); ++turn) {
        QWheelEvent wheel(QPointF(inPalette), grid.palette.mapToGlobal(QPointF(inPalette)), QPoint(), QPoint(0, -120),
                          Qt::RightButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.view->viewport(), &wheel);
    }
    ASSERT_NE(grid.cell(0), first) << "the grid scrolled the held cell away";
    ASSERT_TRUE(first->isVisible()) << "and the cell shows another kind";
    ASSERT_NE(&first->figure(), figureOf(Shapes::triangle).get());
    // Held, the preview keeps showing the kind it opened with.
    EXPECT_TRUE(detail->isVisible());
    ASSERT_TRUE(detail->image());
    QWidget* under = grid.palette.childAt(inPalette);
    // The open preview can cover the point, so the grid's content widget takes the release
    // instead; what matters is that it is not the cell that was pressed.
    if (under == detail || !under) under = grid.view->contentWidget();
    ASSERT_NE(under, first);
    QTest::mouseRelease(under, Qt::RightButton, {}, under->mapFrom(&grid.palette, inPalette));
    EXPECT_THAT(IconItem::markerLayers(), IsEmpty());
    EXPECT_TRUE(waitFor([&] { return !detail->isVisible(); }));
    // Closing and showing the palette again brings no preview back.
    grid.palette.hide();
    grid.palette.show();
    QTest::qWait(IconItem::kShrinkDuration + 50);
    EXPECT_FALSE(detail->isVisible());
}

}  // namespace
}  // namespace tavrik
