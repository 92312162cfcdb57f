/*
 * Edits the nine colours and three widths of a document through wells, number fields and touch bar
 * pickers, set up from the tables kSlots and kWidths. A pick in the colour panel arrives at
 * wellPicked and one in a touch bar picker at the item's action; both end in colorAction, which
 * writes to the document. In the other direction, observers call showDocumentColor, which updates
 * the well and the picker of a slot. The observers exist only from viewWillAppear to
 * viewDidDisappear, so each appearance first shows all the colours afresh.
 */
#include "chrome/color_view_controller.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "chrome/color_panel.h"
#include "chrome/color_well.h"
#include "document/document.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::chrome {

namespace {

struct SlotRow {
    ColorSlot slot;
    const char* title;       // beside the well
    const char* key;         // the document's observable key
    const char* suffix;      // of the picker's identifier; null: no picker
    const char* pickerLabel;
    touch::ColorPickerItem::Kind kind;
};

using Kind = touch::ColorPickerItem::Kind;
// Row i has to hold the slot whose value is i: loadView stores the wells by row number, and
// showDocumentColor finds them by slot. Eight of the nine rows have a suffix, which is the size of
// the array in itemIdentifiers; a further suffix needs a larger array, or the loop there writes
// past its end.
const SlotRow kSlots[kColorSlotCount] = {
    {ColorSlot::shape, "Tiles", "shapeColor", ".shapeColor", "Shape Color", Kind::color},
    {ColorSlot::fill, "Fill", "fillColor", ".fillColor", "Fill Color", Kind::color},
    {ColorSlot::fill2, "Inner Fill", "fillColor2", ".fillColor2", "Inner Fill Color", Kind::color},
    {ColorSlot::stroke, "Lines", "strokeColor", ".strokeColor", "Line Color", Kind::strokeColor},
    {ColorSlot::stroke2, "Inner Lines", "strokeColor2", ".strokeColor2", "Inner Line Color", Kind::strokeColor},
    {ColorSlot::shadow, "Shadow", "shadowColor", ".shadowColor", "Shadow Color", Kind::strokeColor},
    {ColorSlot::shadow2, "Second Shadow", "shadowColor2", nullptr, nullptr, Kind::strokeColor},
    {ColorSlot::border, "Border", "borderColor", ".borderColor", "Border Color", Kind::strokeColor},
    {ColorSlot::background, "Background", "backgroundColor", ".backgroundColor", "Background Color", Kind::color},
};

// The widths, each beside the colour it goes with: the pattern lines, the
// outer lines of the double-line modes (with the double lines' inner colour,
// which only they use), the tile borders.
struct WidthRow {
    ColorSlot beside;
    const char* key;  // also the field's object name
    const char* tip;
    // The member pointers let one loop serve all the widths: loadView stores the new spin box
    // through field, and viewWillAppear binds it through get and set.
    double (Document::*get)() const;
    void (Document::*set)(double);
    QPointer<QDoubleSpinBox> ColorViewController::*field;
};
const WidthRow kWidths[] = {
    {ColorSlot::stroke, "lineWidth", "Width of the pattern lines", &Document::lineWidth, &Document::setLineWidth,
     &ColorViewController::lineWidthField},
    {ColorSlot::stroke2, "lineWidth2", "Width of each outer line of the double lines", &Document::lineWidth2,
     &Document::setLineWidth2, &ColorViewController::lineWidth2Field},
    {ColorSlot::border, "borderWidth", "Width of the tile borders", &Document::borderWidth, &Document::setBorderWidth,
     &ColorViewController::borderWidthField},
};

}  // namespace

// There is no default case, so a compiler can warn about a slot that is added to the enum but not
// here. The return after the switch serves values outside the enum.
Color documentColor(const Document& document, ColorSlot slot) {
    switch (slot) {
        case ColorSlot::shape: return document.shapeColor();
        case ColorSlot::fill: return document.fillColor();
        case ColorSlot::fill2: return document.fillColor2();
        case ColorSlot::stroke: return document.strokeColor();
        case ColorSlot::stroke2: return document.strokeColor2();
        case ColorSlot::shadow: return document.shadowColor();
        case ColorSlot::shadow2: return document.shadowColor2();
        case ColorSlot::border: return document.borderColor();
        case ColorSlot::background: return document.backgroundColor();
    }
    return {};
}

void setDocumentColor(Document& document, ColorSlot slot, const Color& color) {
    switch (slot) {
        case ColorSlot::shape: document.setShapeColor(color); break;
        case ColorSlot::fill: document.setFillColor(color); break;
        case ColorSlot::fill2: document.setFillColor2(color); break;
        case ColorSlot::stroke: document.setStrokeColor(color); break;
        case ColorSlot::stroke2: document.setStrokeColor2(color); break;
        case ColorSlot::shadow: document.setShadowColor(color); break;
        case ColorSlot::shadow2: document.setShadowColor2(color); break;
        case ColorSlot::border: document.setBorderColor(color); break;
        case ColorSlot::background: document.setBackgroundColor(color); break;
    }
}

const std::string& ColorViewController::colorsIdentifier() {
    static const std::string id = touch::bundleIdentifier(".Colors");
    return id;
}

const std::array<std::string, 8>& ColorViewController::itemIdentifiers() {
    static const std::array<std::string, 8> ids = [] {
        std::array<std::string, 8> made;
        // Advances only for rows with a suffix, so the identifiers after the second shadow move up
        // by one: the border is row 7 but identifier 6.
        size_t i = 0;
        for (const SlotRow& row : kSlots)
            if (row.suffix) made[i++] = touch::bundleIdentifier(row.suffix);
        return made;
    }();
    return ids;
}

// The panel announces the picks of all attached wells, so a controller also hears of wells that
// are not its own; wellPicked sorts them out.
ColorViewController::ColorViewController(QObject* parent) : PopOverViewController(parent) {
    connect(&ColorPanel::shared(), &ColorPanel::picked, this, &ColorViewController::wellPicked);
}

ColorViewController::~ColorViewController() = default;

QWidget* ColorViewController::loadView() {
    auto* root = new QWidget;
    auto* grid = new QGridLayout(root);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < kColorSlotCount; ++i) {
        const SlotRow& row = kSlots[i];
        auto* well = new ColorWell(root);
        well->setObjectName(QString::fromUtf8(row.title));
        well->setToolTip(QString::fromUtf8(row.title));
        wells_[size_t(i)] = well;
        // The document is asked for at each use and not fixed here, so the panel follows a
        // controller whose document changes.
        ColorPanel::shared().attach(well, [this] { return document(); });
        auto* title = new QLabel(QString::fromUtf8(row.title), root);
        title->setBuddy(well);
        // Five rows to a block of three columns: well, title, width. The border has i = 7, so its
        // well and title go to row 2, columns 3 and 4, and its width field to column 5. The
        // buttons take row 5, below both blocks.
        const int r = i % 5;
        const int c = (i / 5) * 3;
        grid->addWidget(well, r, c);
        grid->addWidget(title, r, c + 1);
        for (const WidthRow& width : kWidths) {
            if (width.beside != row.slot) continue;
            auto* field = new QDoubleSpinBox(root);
            field->setObjectName(QString::fromUtf8(width.key));
            field->setToolTip(QString::fromUtf8(width.tip));
            field->setRange(0, 100);
            field->setDecimals(2);
            field->setSingleStep(0.5);
            field->setSuffix(tr(" pt"));
            applyWhenEditingEnds(field);
            grid->addWidget(field, r, c + 2);
            this->*width.field = field;
        }
    }
    auto* border = new QPushButton(QStringLiteral("Border On/Off"), root);
    auto* background = new QPushButton(QStringLiteral("Background Clear/Opaque"), root);
    connect(border, &QPushButton::clicked, this, [this] { toogleBorderWidth(); });
    connect(background, &QPushButton::clicked, this, [this] { toogleBackgroundAlpha(); });
    grid->addWidget(border, 5, 0, 1, 3);
    grid->addWidget(background, 5, 3, 1, 3);
    showDocumentColors();
    return root;
}

// Without a document the controls keep what they show. Either control may be missing: the well
// before the view is loaded, the picker when its item was never made or is gone, as pickers_ does
// not keep items alive.
void ColorViewController::showDocumentColor(ColorSlot slot) {
    const Document* doc = document();
    if (!doc) return;
    const Color color = documentColor(*doc, slot);
    if (ColorWell* own = wells_[size_t(slot)]) own->setColor(qt::toQColor(color));
    if (const auto picker = pickers_[size_t(slot)].lock()) picker->showColor(color);
}

void ColorViewController::showDocumentColors() {
    for (int i = 0; i < kColorSlotCount; ++i) showDocumentColor(ColorSlot(i));
}

void ColorViewController::viewWillAppear() {
    // The view loads before it appears, also when the popover asks for it only afterwards.
    view();
    PopOverViewController::viewWillAppear();
    // Dropping the old observers first keeps a repeated appearance from observing the same keys
    // twice.
    bindings_.clear();
    showDocumentColors();
    Document* doc = document();
    if (!doc) return;
    QObject* context = bindings_.freshContext(this);
    // Undo, the toggles and other controls change the colours too.
    for (const SlotRow& row : kSlots) {
        const ColorSlot slot = row.slot;
        bindings_.add(std::make_unique<Observation>(doc->observe(row.key, [this, slot] { showDocumentColor(slot); })));
    }
    for (const WidthRow& width : kWidths)
        bindDouble(bindings_, *doc, width.key, width.get, width.set, nullptr, this->*width.field, context);
}

void ColorViewController::viewDidDisappear() {
    bindings_.clear();
    PopOverViewController::viewDidDisappear();
    // A closed popover's wells no longer receive the panel's colour.
    for (const auto& well : wells_)
        if (well) well->setActive(false);
}

// A well of another controller matches no entry, so its pick changes nothing here.
void ColorViewController::wellPicked(ColorWell* picked, const QColor& color) {
    for (int i = 0; i < kColorSlotCount; ++i)
        if (wells_[size_t(i)] == picked) colorAction(ColorSlot(i), fromQColor(color));
}

// After a panel pick the well has the colour already and is left alone; after a touch bar pick it
// is brought up to date here, even when there is no document to write to.
void ColorViewController::colorAction(ColorSlot slot, const Color& senderColor) {
    if (ColorWell* own = well(slot)) {
        const QColor shown = qt::toQColor(senderColor);
        if (own->color() != shown) own->setColor(shown);
    }
    Document* doc = document();
    if (!doc) return;
    // A drag in the colour panel registers one undo step: the panel holds
    // back the registrations of its later picks.
    setDocumentColor(*doc, slot, senderColor);
}

void ColorViewController::toogleBorderWidth() {
    Document* doc = document();
    if (!doc) return;
    const double width = doc->borderWidth();
    // The old width is not remembered: 3.5 goes to 0, and the next click gives 2.
    doc->setBorderWidth(width > 0 ? 0 : 2);
}

void ColorViewController::toogleBackgroundAlpha() {
    Document* doc = document();
    if (!doc) return;
    Color color = doc->backgroundColor();
    // Only the alpha changes, so the colour itself survives being cleared: an alpha of 0.4 becomes
    // 0, and the next click gives 1, not 0.4.
    color.alpha = color.alpha > 0 ? 0.f : 1.f;
    doc->setBackgroundColor(color);
}

std::shared_ptr<touch::TouchBar> ColorViewController::makeTouchBar() {
    auto bar = std::make_shared<touch::TouchBar>();
    bar->delegate = this;
    bar->customizationIdentifier = colorsIdentifier();
    const auto& ids = itemIdentifiers();
    bar->defaultItemIdentifiers.assign(ids.begin(), ids.end());
    bar->customizationAllowedItemIdentifiers = bar->defaultItemIdentifiers;
    return bar;
}

// Made on first use and then kept, so callers share one bar.
std::shared_ptr<touch::TouchBar> ColorViewController::touchBar() {
    if (!bar_) bar_ = makeTouchBar();
    return bar_;
}

std::shared_ptr<touch::Item> ColorViewController::makeItem(touch::TouchBar&, const std::string& identifier) {
    const Document* doc = document();
    if (!doc) return nullptr;
    for (const SlotRow& row : kSlots) {
        // The test for a null suffix has to come first: the second shadow has none to build an
        // identifier from.
        if (!row.suffix || identifier != touch::bundleIdentifier(row.suffix)) continue;
        auto item = row.kind == Kind::color ? touch::ColorPickerItem::colorPicker(identifier)
                                            : touch::ColorPickerItem::strokeColorPicker(identifier);
        item->customizationLabel = row.pickerLabel;
        item->color = documentColor(*doc, row.slot);
        // The action may be called after the controller is gone; the guarded pointer is then null
        // and the pick is dropped.
        QPointer<ColorViewController> target = this;
        const ColorSlot slot = row.slot;
        item->action = [target, slot](touch::ColorPickerItem& sender) {
            if (target) target->colorAction(slot, sender.color);
        };
        // From now on showDocumentColor reaches this item; an earlier one made for the same slot
        // no longer gets its updates.
        pickers_[size_t(row.slot)] = item;
        return item;
    }
    return nullptr;
}

}  // namespace tavrik::chrome
