/*
 * Builds the popovers' views and connects their controls to the represented document. For the
 * bound popovers, loadView makes the widgets, viewWillAppear drops what an earlier showing left
 * and binds the controls to document keys, and viewDidDisappear drops the bindings. An edit goes
 * from the control's signal through its Binding to a document setter; values from the document are
 * shown with the control's signals blocked, so they start no second edit. The counts are read-only
 * and follow an observed key instead, and the colour change popover only sends requests.
 */
#include "chrome/simple_popovers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "document/document.h"
#include "platform/observable.h"

namespace tavrik::chrome {

namespace {

// A double, so that dividing an int position keeps the tenths: 123 gives 12.3, where int division
// would give 12.
constexpr double kSteps = 10;  // slider positions per unit

// Rounds to the nearest tenth: 12.34 becomes 123.4 and then position 123, which reads back as
// 12.3.
int position(double value) {
    const double p = std::round(value * kSteps);
    // True only for NaN, which would pass through the clamp and make the cast to int undefined.
    // The clamp below does the same duty for infinities and values too large for an int.
    if (!(p == p)) return 0;
    return int(std::clamp(p, double(std::numeric_limits<int>::min() / 2), double(std::numeric_limits<int>::max() / 2)));
}

// Shows a value on a control without the control announcing it.
template <class Control, class T>
void showQuietly(Control* control, T value) {
    if (!control) return;
    const QSignalBlocker quiet(control);
    control->setValue(value);
}

// The button starts without a parent. It gets one when the row is added to the view's layout, so a
// caller must not leave the row unattached.
QPushButton* addButton(QHBoxLayout* row, const QString& title, const char* name) {
    auto* button = new QPushButton(title);
    button->setObjectName(QString::fromUtf8(name));
    row->addWidget(button);
    return button;
}

}  // namespace

// With keyboard tracking off, typing 150 gives one valueChanged with 150 rather than one each for
// 1, 15 and 150.
void applyWhenEditingEnds(QAbstractSpinBox* field) {
    if (field) field->setKeyboardTracking(false);
}

// Binds a slider and a number field to one double key of the document, each
// with a binding of its own: a change from either shows on the other.
void bindDouble(Bindings& bindings, Document& doc, const char* key, double (Document::*get)() const,
                void (Document::*set)(double), DoubleSlider* slider, QDoubleSpinBox* field, QObject* context) {
    // The lambdas hold the document by reference, so the bindings must be cleared before the
    // document goes.
    const auto read = [&doc, get] { return (doc.*get)(); };
    const auto write = [&doc, set](const double& v) { (doc.*set)(v); };
    if (slider) {
        // A drag of the slider is one undo step: after the drag's first
        // change, the others register nothing, so undo goes back to where it
        // began and redo to where it ended.
        auto registered = std::make_shared<bool>(false);
        // The flag is shared with dragWrite and outlives this call. Each press of the handle
        // resets it, so the next drag registers an undo step of its own.
        QObject::connect(slider, &QSlider::sliderPressed, context, [registered] { *registered = false; });
        const auto dragWrite = [&doc, set, slider, registered](const double& v) {
            const bool dragging = slider->isSliderDown();
            UndoManager* undo = doc.undoManager();
            // In a drag from 100 over 100.1 to 103, the store of 100.1 registers and the later
            // ones are made with registration off. Moves by key or wheel are no drag and each
            // register as usual. Registration that is already off is left as it was found.
            const bool quiet = dragging && *registered && undo->isUndoRegistrationEnabled();
            if (quiet) undo->disableUndoRegistration();
            (doc.*set)(v);
            if (quiet) undo->enableUndoRegistration();
            if (dragging) *registered = true;
        };
        auto* binding = bindings.add(std::make_unique<Binding<double>>(
            doc, key, read, dragWrite, [slider](const double& v) { slider->setDoubleValue(v); }));
        // The lambda holds a raw binding pointer. Deleting the context cuts this connection, which
        // is why Bindings::clear deletes it before it frees the bindings.
        QObject::connect(slider, &DoubleSlider::doubleValueChanged, context,
                         [binding](double v) { binding->controlChanged(v); });
    }
    if (field) {
        // The field uses the plain write, so each value it applies is stored with undo
        // registration as it stands.
        auto* binding = bindings.add(
            std::make_unique<Binding<double>>(doc, key, read, write, [field](const double& v) { showQuietly(field, v); }));
        QObject::connect(field, &QDoubleSpinBox::valueChanged, context,
                         [binding](double v) { binding->controlChanged(v); });
    }
}

// --- DoubleSlider -------------------------------------------------------------

DoubleSlider::DoubleSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // The setters below block this slider's signals while they work, so what gets through here are
    // moves made on the slider itself.
    connect(this, &QSlider::valueChanged, this, [this](int p) { emit doubleValueChanged(p / kSteps); });
}

double DoubleSlider::minValue() const { return minimum() / kSteps; }
double DoubleSlider::maxValue() const { return maximum() / kSteps; }

// A new range may clamp the position; that clamp is the slider's own and
// never a value for the model.
void DoubleSlider::setMinValue(double value) {
    const QSignalBlocker quiet(this);
    setMinimum(position(value));
}

void DoubleSlider::setMaxValue(double value) {
    const QSignalBlocker quiet(this);
    setMaximum(position(value));
}

double DoubleSlider::doubleValue() const { return value() / kSteps; }

void DoubleSlider::setDoubleValue(double value) {
    // The blocker stops the signals but not the repaint, so the handle still moves. A value beyond
    // the range puts the handle at the end without changing the document.
    const QSignalBlocker quiet(this);
    setValue(position(value));
}

// --- Scale and Rotate -----------------------------------------------------

SliderKeyViewController::SliderKeyViewController(Controls controls, QObject* parent)
    : PopOverViewController(parent), controls_(std::move(controls)) {}

QWidget* SliderKeyViewController::loadView() {
    auto* view = new PopOverView;
    auto* layout = new QVBoxLayout(view);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(controls_.label));
    slider = new DoubleSlider;
    slider->setObjectName(QString::fromUtf8(controls_.sliderName));
    // For the scale slider the range is 10 to 2000 in positions. Raising the minimum moves a new
    // slider from 0 to 10, and this is not announced.
    slider->setMinValue(controls_.sliderMin);
    slider->setMaxValue(controls_.sliderMax);
    slider->setMinimumWidth(200);
    row->addWidget(slider, 1);
    field = new QDoubleSpinBox;
    field->setObjectName(QString::fromUtf8(controls_.fieldName));
    field->setRange(controls_.fieldMin, controls_.fieldMax);
    // One decimal matches the slider's step of a tenth, so both controls can show the same value.
    field->setDecimals(1);
    applyWhenEditingEnds(field);
    if (!controls_.suffix.isEmpty()) field->setSuffix(controls_.suffix);
    row->addWidget(field);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Reset writes nothing here; it only sends the request on.
    connect(addButton(buttons, tr("Reset"), "reset"), &QPushButton::clicked, this,
            &SliderKeyViewController::resetRequested);
    layout->addLayout(buttons);
    return view;
}

void SliderKeyViewController::viewWillAppear() {
    PopOverViewController::viewWillAppear();
    // Loads the view if need be, so that slider and field are set before they are bound.
    view();
    // Done before the document check, so bindings of an earlier showing end even when there is no
    // document now.
    bindings_.clear();
    Document* doc = document();
    if (!doc) return;
    // freshContext clears the bindings before it makes the context. As an argument it runs before
    // bindDouble adds any, so the new ones are kept.
    bindDouble(bindings_, *doc, controls_.key, controls_.get, controls_.set, slider, field,
               bindings_.freshContext(this));
}

void SliderKeyViewController::viewDidDisappear() {
    bindings_.clear();
    PopOverViewController::viewDidDisappear();
}

// The slider covers the common range and the field a wider one: a scale of 500 shows as 500 in the
// field, while the slider rests at 200.
ScaleViewController::ScaleViewController(QObject* parent)
    : SliderKeyViewController({tr("Scale:"), "scaleSlider", 1, 200, "scaleField", 0.1, 10000, QString(), "scale",
                               &Document::scale, &Document::setScale},
                              parent) {}

// The field takes angles of more than a full turn. These slider limits hold until the window sets
// others.
RotateViewController::RotateViewController(QObject* parent)
    : SliderKeyViewController({tr("Rotate:"), "rotateSlider", -180, 180, "rotateField", -100000, 100000,
                               QStringLiteral("°"), "rotation", &Document::rotation, &Document::setRotation},
                              parent) {}

// --- Export ---------------------------------------------------------------

ExportViewController::ExportViewController(QObject* parent) : PopOverViewController(parent) {}

QWidget* ExportViewController::loadView() {
    auto* view = new PopOverView;
    auto* layout = new QVBoxLayout(view);
    auto* form = new QFormLayout;
    widthField = new QSpinBox;
    widthField->setObjectName(QStringLiteral("exportWidth"));
    heightField = new QSpinBox;
    heightField->setObjectName(QStringLiteral("exportHeight"));
    for (QSpinBox* box : {widthField.data(), heightField.data()}) {
        // The same limits are used in viewWillAppear to clamp what is shown; change both together.
        box->setRange(0, 100000);
        box->setSuffix(tr(" px"));
        // Width, height and scale follow one another: a number half typed
        // would move the other two.
        applyWhenEditingEnds(box);
    }
    scaleField = new QDoubleSpinBox;
    scaleField->setObjectName(QStringLiteral("exportScale"));
    scaleField->setRange(0.01, 1000);
    scaleField->setDecimals(2);
    applyWhenEditingEnds(scaleField);
    alphaBox = new QCheckBox(tr("Transparent background"));
    alphaBox->setObjectName(QStringLiteral("exportAlpha"));
    form->addRow(tr("Width:"), widthField);
    form->addRow(tr("Height:"), heightField);
    form->addRow(tr("Scale:"), scaleField);
    form->addRow(QString(), alphaBox);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(addButton(buttons, tr("Cancel"), "cancel"), &QPushButton::clicked, this,
            &ExportViewController::closeRequested);
    QPushButton* exportButton = addButton(buttons, tr("Export"), "export");
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, &ExportViewController::exportRequested);
    layout->addLayout(buttons);
    return view;
}

void ExportViewController::viewWillAppear() {
    PopOverViewController::viewWillAppear();
    view();
    bindings_.clear();
    Document* doc = document();
    if (!doc) return;
    // Must come before the first add, because freshContext clears the bindings and the connections
    // below keep raw pointers to them.
    QObject* context = bindings_.freshContext(this);
    // Width, height and scale follow one another through the document; each
    // field only shows what the document keeps.
    const struct {
        const char* key;
        int64_t (Document::*get)() const;
        void (Document::*set)(int64_t);
        QSpinBox* field;
    } sizes[] = {{"exportWidth", &Document::exportWidth, &Document::setExportWidth, widthField},
                 {"exportHeight", &Document::exportHeight, &Document::setExportHeight, heightField}};
    for (const auto& s : sizes) {
        QSpinBox* field = s.field;
        // The lambdas copy the getter, setter and field, since the table ends with this function
        // while the binding lives on. The 64-bit value is clamped before it is narrowed to int:
        // 150000 shows as 100000, and being shown quietly it is not written back.
        auto* binding = bindings_.add(std::make_unique<Binding<int64_t>>(
            *doc, s.key, [doc, get = s.get] { return (doc->*get)(); },
            [doc, set = s.set](const int64_t& v) { (doc->*set)(v); },
            [field](const int64_t& v) { showQuietly(field, int(std::clamp<int64_t>(v, 0, 100000))); }));
        connect(field, &QSpinBox::valueChanged, context, [binding](int v) { binding->controlChanged(v); });
    }
    // The null slider leaves just the field's half of the binding.
    bindDouble(bindings_, *doc, "exportScale", &Document::exportScale, &Document::setExportScale, nullptr, scaleField,
               context);
    QCheckBox* box = alphaBox;
    auto* alpha = bindings_.add(std::make_unique<Binding<bool>>(
        *doc, "exportAlpha", [doc] { return doc->exportAlpha(); }, [doc](const bool& v) { doc->setExportAlpha(v); },
        [box](const bool& v) {
            const QSignalBlocker quiet(box);
            box->setChecked(v);
        }));
    // toggled is also emitted when code changes the box, so the blocker in the show function is
    // what keeps a shown value from coming back as an edit.
    connect(box, &QCheckBox::toggled, context, [alpha](bool v) { alpha->controlChanged(v); });
}

void ExportViewController::viewDidDisappear() {
    bindings_.clear();
    PopOverViewController::viewDidDisappear();
}

// --- Change colours -----------------------------------------------------------

ChangeColorsViewController::ChangeColorsViewController(QObject* parent) : PopOverViewController(parent) {}

// Nothing here is bound to a document key, so this controller needs no clean-up when it closes;
// both buttons only emit requests.
QWidget* ChangeColorsViewController::loadView() {
    auto* view = new PopOverView;
    auto* layout = new QVBoxLayout(view);
    auto* text = new QLabel(tr("Colour every tile with the colour of the background image under its centre."));
    text->setWordWrap(true);
    text->setMaximumWidth(280);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(addButton(buttons, tr("Cancel"), "cancel"), &QPushButton::clicked, this,
            &ChangeColorsViewController::closeRequested);
    QPushButton* change = addButton(buttons, tr("Change Colors"), "changeColors");
    change->setDefault(true);
    connect(change, &QPushButton::clicked, this, &ChangeColorsViewController::changeColorsRequested);
    layout->addLayout(buttons);
    return view;
}

// --- Counts ---------------------------------------------------------------

CountViewController::CountViewController(QObject* parent) : ContentController(parent) {}

QWidget* CountViewController::loadView() {
    auto* view = new QWidget;
    auto* form = new QFormLayout(view);
    // Each count reads 0 until the first refresh with a document.
    auto label = [](const char* name) {
        auto* l = new QLabel(QStringLiteral("0"));
        l->setObjectName(QString::fromUtf8(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    shapeCountLabel = label("shapeCount");
    selectedShapeCountLabel = label("selectedShapeCount");
    edgeCountLabel = label("edgeCount");
    vertexCountLabel = label("vertexCount");
    perimeterLabel = label("perimeter");
    form->addRow(tr("Tiles:"), shapeCountLabel);
    form->addRow(tr("Selected:"), selectedShapeCountLabel);
    // This is the number's label alone; refresh finds the row's title through the form layout.
    selectedRow = selectedShapeCountLabel;
    form->addRow(tr("Edges:"), edgeCountLabel);
    form->addRow(tr("Vertices:"), vertexCountLabel);
    form->addRow(tr("Perimeter:"), perimeterLabel);
    return view;
}

void CountViewController::viewWillAppear() {
    // Loaded first, because refresh does nothing while there is no view.
    view();
    refresh();
    marks_.reset();
    // One key is observed, but its callback reads all the counts again. The observation is dropped
    // when the popover closes, so a closed one does no work.
    if (Document* doc = representedDocument(*this)) marks_ = doc->observe("selectedShapeCount", [this] { refresh(); });
}

void CountViewController::viewDidDisappear() {
    marks_.reset();
    ContentController::viewDidDisappear();
}

void CountViewController::refresh() {
    Document* doc = representedDocument(*this);
    // The labels are null until loadView has run, and asking for view() further down would load
    // it.
    if (!doc || !isViewLoaded()) return;
    shapeCountLabel->setText(QString::number(doc->shapeCount()));
    selectedShapeCountLabel->setText(QString::number(doc->selectedShapeCount()));
    edgeCountLabel->setText(QString::number(doc->edgeCount()));
    vertexCountLabel->setText(QString::number(doc->vertexCount()));
    perimeterLabel->setText(QString::number(doc->perimeter()));
    const bool hide = doc->hideSelectedShapeCount();
    selectedShapeCountLabel->setHidden(hide);
    // The title is a separate widget that the form made from the row's text. It is hidden and
    // shown with the number, or a lone title would remain.
    if (auto* form = qobject_cast<QFormLayout*>(view()->layout()))
        if (QWidget* title = form->labelForField(selectedShapeCountLabel)) title->setHidden(hide);
}

}  // namespace tavrik::chrome
