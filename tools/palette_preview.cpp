// Shows the tile palette's building blocks with the real catalogue: the
// category segments, the collection view of cells under section headers, and
// on request the enlarged preview of one kind, as if its right button were
// held. For looking at them; the palette controller itself lives elsewhere.
//
//   palette-preview [--category N] [--preview CASE_INDEX] [--shot FILE.png] [--size WxH]

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chrome/angle_fraction.h"
#include "chrome/collection_view.h"
#include "chrome/icon_item.h"
#include "chrome/palette_categories.h"
#include "chrome/segmented_control.h"
#include "figures/registration.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

// Indexed by category number, in step with SegmentedControl's segments: main reads one title for
// each i below kCategoryCount, so a new category needs a title here at the same position.
const char* const kSegmentTitles[] = {"Used", "Tavrik", "Regular", "Penrose", "Angle", "Edges", "Convex", "Families", "Symmetry"};

// Feeds the grid from the catalogue's kinds, sorted into sections once in the constructor. The
// public category picks which set of sections is answered with; changing it tells the grid
// nothing, so the caller must follow with reloadData, as main's segment handler does.
class PaletteSource : public CollectionViewDataSource {
public:
    PaletteSource(QWidget* paletteView, std::vector<int> counts, std::vector<Shapes> recent)
        : paletteView_(paletteView), counts_(std::move(counts)), recent_(std::move(recent)), kinds_(kindMeasures(catalogueMeasureRows())) {
        // Reads the members, not the parameters of the same content, because the parameters have
        // been moved from by now.
        const Usage usage{counts_, recent_};
        categories_.updateItems(kinds_, &usage);
        categories_.updateSectionNames(kinds_, &usage);
    }
    // Used unchecked as an index into the category arrays, so it must lie between 0 and
    // kCategoryCount - 1. main clamps the command line value before setting it.
    int category = 1;

    int numberOfSections(CollectionView&) override { return int(sections().size()); }
    int numberOfItems(CollectionView&, int section) override { return int(sections()[size_t(section)].size()); }
    CollectionViewItem* item(CollectionView& view, IndexPath path) override {
        auto* cell = static_cast<IconItem*>(view.makeItem("IconItem", path));
        const Shapes kind = sections()[size_t(path.section)][size_t(path.item)];
        // The count of a kind sits one slot above its enum value: a kind with value 5 is read from
        // counts_[6]. main fills the vector with the same offset.
        const int count = counts_[size_t(int(kind)) + 1];
        cell->setPaletteView(paletteView_);
        cell->setPlacedCount(count);
        cell->setFigure(figures().pointer(kind));
        cell->configure();
        // A placed count wins over the recent list. With main's data the pentagon is in both, with
        // 12 placed, and shows as used; the hexagon is only in the list and shows as recent.
        cell->setStatus(count > 0 ? ItemStatus::used
                        : std::find(recent_.begin(), recent_.end(), kind) != recent_.end() ? ItemStatus::recent
                                                                                         : ItemStatus::unused);
        return cell;
    }
    QWidget* sectionHeader(CollectionView& view, int section) override {
        auto* header = static_cast<IconSectionHeader*>(view.makeHeader("IconSectionHeader", section));
        if (Category(category) == Category::angle) {
            const double angle = categories_.sectionAngles[size_t(section)];
            header->setAngle(angle);
            header->label2->setText(QString::fromStdString(fractionText(turnFraction(angle))));
        } else {
            header->label->setText(QString::fromStdString(categories_.sectionNames[size_t(category)][size_t(section)]));
            // Empties the second label, which only the angle category fills, so a header that held
            // a fraction does not keep it.
            header->label2->clear();
        }
        header->setCount(long(sections()[size_t(section)].size()));
        return header;
    }

private:
    // Section counts, cells and headers all go through here, so they agree on the current
    // category.
    const Sections& sections() const { return categories_.items[size_t(category)]; }
    QWidget* paletteView_;
    std::vector<int> counts_;
    std::vector<Shapes> recent_;
    std::vector<KindMeasure> kinds_;
    PaletteCategories categories_;
};

}  // namespace

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    QApplication app(argc, argv);
    // A preview of -1 means none was asked for; the press is sent only for 0 and above.
    int category = 1, preview = -1;
    QSize size(640, 480);
    QString shot;
    // Takes the arguments as pairs of option and value. An unknown option is skipped with its
    // value, and a last option without a value is ignored: in "--category 3 --shot" the loop stops
    // before --shot.
    for (int i = 1; i + 1 < argc; i += 2) {
        // Text that is not a number becomes 0 and picks the first category; a number past the end
        // picks the last.
        if (!std::strcmp(argv[i], "--category")) category = std::clamp(std::atoi(argv[i + 1]), 0, kCategoryCount - 1);
        else if (!std::strcmp(argv[i], "--preview")) preview = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shot")) shot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &size.rwidth(), &size.rheight());
    }

    QWidget window;
    window.setWindowTitle("Palette preview");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* segments = new SegmentedControl(&window);
    segments->setSegmentCount(kCategoryCount);
    for (int i = 0; i < kCategoryCount; ++i) segments->setLabel(i, kSegmentTitles[i]);
    auto* grid = new CollectionView(&window);
    layout->addWidget(segments);
    layout->addWidget(grid, 1);

    // A few tiles placed and one kind placed before, so that the three cell colours show.
    std::vector<int> counts(334, 0);
    // Same offset of one as in PaletteSource::item.
    counts[size_t(int(Shapes::pentagon)) + 1] = 12;
    counts[size_t(int(Shapes::rhombus)) + 1] = 3;
    PaletteSource source(&window, counts, {Shapes::hexagon, Shapes::pentagon});
    source.category = category;
    // The names must match those PaletteSource asks for, and the factories must make these very
    // types, because item and sectionHeader cast the results with static_cast.
    grid->registerItem("IconItem", [] { return new IconItem; });
    grid->registerHeader("IconSectionHeader", [] { return new IconSectionHeader; });
    grid->setCollectionLayout({{76, 84}, 24, 4, 4, QMargins(8, 4, 8, 8)});
    grid->setDataSource(&source);
    segments->setSelectedSegment(category);
    QObject::connect(segments, &SegmentedControl::activated, grid, [&](int segment) {
        source.category = segment;
        // The category has to be set first, since the reload asks the source for its sections
        // again.
        grid->reloadData();
    });
    IndexPathSet selected;
    selected.insert({0, 0});
    grid->setSelectionIndexPaths(selected);

    window.resize(size);
    window.show();

    if (preview >= 0) {
        // Timers fire only once app.exec runs, after the window is shown. This one comes before
        // the screenshot's 1200 ms, so with both options the press is sent before the picture is
        // taken.
        QTimer::singleShot(200, [&] {
            // Only visible cells are searched: a kind that is scrolled out of view or belongs to
            // another category ends in the message below.
            for (IndexPath path : grid->indexPathsForVisibleItems()) {
                auto* cell = static_cast<IconItem*>(grid->itemAt(path));
                if (int(cell->figure().tool) != preview) continue;
                const QPointF at(cell->width() / 2.0, cell->height() / 2.0);
                QMouseEvent press(QEvent::MouseButtonPress, at, cell->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
                QCoreApplication::sendEvent(cell, &press);
                // No release follows, so the cell stays as if the button were still held.
                return;
            }
            std::fprintf(stderr, "kind %d is not among the visible cells\n", preview);
        });
    }
    if (!shot.isEmpty()) {
        QTimer::singleShot(1200, [&] {
            window.grab().save(shot);
            // Only a screenshot run ends by itself; without --shot the window stays open until it
            // is closed.
            app.quit();
        });
    }
    return app.exec();
}
