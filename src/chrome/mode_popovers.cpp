/*
 * Builds three popovers, each with a row of mode buttons, and keeps them in step with the
 * document. A click passes the button's tag to a document action, and update later reads the
 * document's modes back to set checked states, pictures and visibility. Each viewWillAppear loads
 * the view before updating, since the stack exists only after loadView. The lines popover also
 * binds its angle sliders and a degree text to the document while it is shown.
 */
#include "chrome/mode_popovers.h"

#include <QBoxLayout>
#include <QLayout>
#include <functional>
#include <iterator>
#include <span>

#include "canvas/view_controller.h"
#include "chrome/hover_button.h"
#include "chrome/tool_images.h"
#include "document/document.h"
#include "document/document_actions.h"
#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {

// Layout entries without a widget, such as spacers and nested layouts, are left out, so a position
// in the result can differ from the one in the layout. A null stack or one without a layout gives
// an empty list.
std::vector<QWidget*> arrangedSubviews(const QWidget* stack) {
    std::vector<QWidget*> out;
    if (!stack || !stack->layout()) return out;
    QLayout* layout = stack->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) out.push_back(w);
    return out;
}

// A null object or a missing property reads as 0, which no mode button carries, as their tags
// start at 1.
int tagOf(const QObject* object) { return object ? object->property("tag").toInt() : 0; }
void setTag(QObject* object, int tag) { object->setProperty("tag", tag); }

namespace {

// In tag order: the first text belongs to the button tagged 1, so moving an entry mislabels
// buttons.
const char* const kPatternModeNames[kPatternModeCount] = {
    "Tiles and Pattern", "Tiles and Star Pattern", "Pattern",        "Star Pattern",       "Tiles",
    "Tiles, No Star Pattern", "Tiles and Double Pattern", "Tiles and Double Star Pattern", "Double Pattern",
    "Double Star Pattern", "Tiles, No Angle Pattern", "Tiles and Angle Pattern", "Angle Pattern",
    "Double Angle Pattern", "Tiles and Double Angle Pattern",
};

// The canvas's angle pattern of the sample kind, made on first use.
std::shared_ptr<const Pattern> sampleAnglePattern(Document& document) {
    auto* canvas = dynamic_cast<ViewController*>(document.viewController());
    // The cast gives null both when the document has no view controller and when it has one of
    // another type; the check covers both.
    TAVRIK_CHECK(canvas != nullptr, "an angle preview needs the document's canvas");
    return canvas->anglePatterns().at(size_t(shapes::index(Shapes::pentagon)));
}

// The picture that goes with the button's hover look; any other style keeps it.
void showImageForStyle(Button& button) {
    if (button.backgroundStyle() == Button::BackgroundStyle::emphasized)
        button.setIcon(button.highlightImage);
    else if (button.backgroundStyle() == Button::BackgroundStyle::normal)
        button.setIcon(button.normalImage);
}

// Makes both pictures ahead, so that a hover change only swaps icons. The first call copies the
// shared pointer because the second moves it away. The icon is then set to match the present hover
// look, so an update under the pointer shows the right one at once.
void setPreviews(Button& button, std::shared_ptr<const Pattern> pattern, PatternMode mode, bool withShape, bool on) {
    button.normalImage = makeToolImage(pattern, mode, withShape, on, false);
    button.highlightImage = makeToolImage(std::move(pattern), mode, withShape, on, true);
    showImageForStyle(button);
}

Button* makeModeButton(QWidget* parent, int tag, const QString& tip) {
    auto* button = new Button(parent);
    setTag(button, tag);
    button->setToolTip(tip);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(QSize(44, 44));
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->awakeFromNib();
    return button;
}

QWidget* makeStack(QWidget* parent, QBoxLayout::Direction direction) {
    auto* stack = new QWidget(parent);
    auto* layout = new QBoxLayout(direction, stack);
    // The surrounding column already has a margin, so the stack adds none.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return stack;
}

// The popover's view: a column holding the stack of mode buttons, one per
// tip, tagged 1, 2, ... in order; `wire` finishes and connects each button
// before it joins the stack. Returns the column, for more rows below.
QVBoxLayout* makeModeView(QWidget* view, QPointer<QWidget>& stack, std::span<const char* const> tips,
                          const std::function<void(Button*, int)>& wire) {
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(4, 4, 4, 4);
    // `stack` refers to the controller's own member, which makes these buttons the ones update
    // walks through.
    stack = makeStack(view, QBoxLayout::LeftToRight);
    layout->addWidget(stack);
    for (int tag = 1; tag <= int(tips.size()); ++tag) {
        // Tags count from 1 and tips from 0: the button tagged 3 gets tips[2].
        Button* button = makeModeButton(stack, tag, QString::fromUtf8(tips[size_t(tag - 1)]));
        wire(button, tag);
        stack->layout()->addWidget(button);
    }
    return layout;
}

}  // namespace

// --- Pattern ----------------------------------------------------------------

PatternViewController::PatternViewController(QObject* parent) : PopOverViewController(parent) {}

QWidget* PatternViewController::loadView() {
    auto* view = new PopOverView;
    makeModeView(view, stackView, kPatternModeNames, [this](Button* button, int tag) {
        connect(button, &QAbstractButton::clicked, this, [this, tag] {
            // The document is looked up at each click, so the button acts on the one represented
            // at that moment and does nothing without one.
            if (Document* doc = document()) document_actions::selectPatternMode(*doc, tag);
        });
    });
    return view;
}

void PatternViewController::viewWillAppear() {
    PopOverViewController::viewWillAppear();
    view();  // the stack is the view's
    update();
}

void PatternViewController::update() {
    Document* doc = document();
    if (!doc || !stackView) return;
    const LinesMode family = doc->patternLineKind();
    for (QWidget* subview : arrangedSubviews(stackView)) {
        auto* button = qobject_cast<Button*>(subview);
        if (!button) continue;
        const std::optional<PatternMode> mode = pattern_mode::fromRawValue(tagOf(button));
        TAVRIK_CHECK(mode.has_value(), "a pattern button's tag names a pattern mode");
        const bool on = *mode == doc->patternMode();
        button->setCheckable(true);
        button->setChecked(on);
        // The stack holds a button for each mode, but only those of the document's line family are
        // visible. Hidden buttons are updated all the same, so after a change of family another
        // update is enough.
        button->setHidden(pattern_mode::lineFamily(*mode) != family);
        const int i = pattern_mode::index(*mode);
        // Indexes from 10 up are previewed with the canvas's angle pattern. Below that, parity
        // chooses the figure's pattern: index 6 passes false, index 7 true.
        std::shared_ptr<const Pattern> preview =
            i >= 10 ? sampleAnglePattern(*doc) : figures().pattern(Shapes::pentagon, i % 2 != 0);
        setPreviews(*button, std::move(preview), *mode, true, on);
    }
}

// --- Lines ------------------------------------------------------------------

LinesViewController::LinesViewController(QObject* parent) : PopOverViewController(parent) {}

QWidget* LinesViewController::loadView() {
    auto* view = new PopOverView;
    static const char* const tips[] = {"Pattern", "Star Pattern", "Angle Pattern"};
    QVBoxLayout* layout = makeModeView(view, stackView, tips, [this](Button* button, int tag) {
        connect(button, &QAbstractButton::clicked, this, [this, tag] {
            if (Document* doc = document()) document_actions::selectLinesMode(*doc, tag);
            update();  // a click toggles the button itself; the document's mode decides
        });
    });
    // The degree text is the angle between the two rays that leave an edge's
    // midpoint, which grows as the pattern angle shrinks: the slider grows to
    // the right with the text.
    auto angleRow = [view, layout](const QString& title, const char* name, QWidget*& row) {
        row = new QWidget(view);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(title, row));
        auto* slider = new DoubleSlider(row);
        slider->setObjectName(QString::fromUtf8(name));
        slider->setMinValue(0);
        slider->setMaxValue(180);
        // Inversion puts 0 at the right end, so moving right lowers the pattern angle. The
        // controls are inverted too, so that the right arrow key still moves the handle to the
        // right.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setMinimumWidth(160);
        line->addWidget(slider, 1);
        layout->addWidget(row);
        return slider;
    };
    // Each angleRow call overwrites `row`, so the first row is stored and given its degree label
    // before the second call.
    QWidget* row = nullptr;
    angleSlider = angleRow(tr("Angle:"), "patternAngleSlider", row);
    angleView_ = row;
    angleTextField = new QLabel(row);
    angleTextField->setObjectName(QStringLiteral("patternAngleDegrees"));
    // Reserves room for a wide text, so that the slider beside it does not change width as the
    // digits change.
    angleTextField->setMinimumWidth(angleTextField->fontMetrics().horizontalAdvance(QStringLiteral("-180.88°")));
    angleTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->layout()->addWidget(angleTextField);
    angle2Slider = angleRow(tr("Second angle:"), "patternAngle2Slider", row);
    angle2view = row;
    return view;
}

void LinesViewController::viewWillAppear() {
    PopOverViewController::viewWillAppear();
    view();
    TAVRIK_CHECK(angle2view != nullptr, "the lines popover has its second-angle view");
    angle2view->hide();
    // Bindings of an earlier opening go first; otherwise the sliders could be bound twice, or
    // still to a document represented before.
    bindings_.clear();
    if (Document* doc = document()) {
        QObject* context = bindings_.freshContext(this);
        bindDouble(bindings_, *doc, "patternAngle", &Document::patternAngle, &Document::setPatternAngle, angleSlider,
                   nullptr, context);
        bindDouble(bindings_, *doc, "patternAngle2", &Document::patternAngle2, &Document::setPatternAngle2,
                   angle2Slider, nullptr, context);
        QLabel* text = angleTextField;
        // This binding runs one way: its setter is empty because a label edits nothing. It
        // captures the document as a plain pointer and so must not outlive it; viewDidDisappear
        // clears it.
        bindings_.add(std::make_unique<Binding<std::string>>(
            *doc, "patternAngleDegrees", [doc] { return doc->patternAngleDegrees(); }, [](const std::string&) {},
            [text](const std::string& degrees) {
                if (text) text->setText(QString::fromStdString(degrees));
            }));
    }
    update();
}

void LinesViewController::viewDidDisappear() {
    // From here on, document changes no longer reach the widgets of the closed popover.
    bindings_.clear();
    PopOverViewController::viewDidDisappear();
}

void LinesViewController::update() {
    Document* doc = document();
    if (!doc) return;
    TAVRIK_CHECK(stackView != nullptr, "the lines popover has its stack");
    const int family = int(doc->patternLineKind());
    // The first angle's row can be used only while the document draws the angle family.
    if (angleView_) angleView_->setEnabled(doc->patternLineKind() == LinesMode::angle);
    int k = 0;
    for (QWidget* subview : arrangedSubviews(stackView)) {
        auto* button = qobject_cast<Button*>(subview);
        if (!button) continue;
        // The buttons stand for the families by their order in the stack.
        const bool on = k == family;
        // k counts buttons only, as it moves on after the cast has succeeded. The three buttons
        // get 0, 1 and 2, so a family value of 1 checks the second one.
        k = (k + 1) % 3;
        std::shared_ptr<const Pattern> preview;
        PatternMode mode = PatternMode::pattern;
        // The picture follows the tag while the checked state follows the position, so a change in
        // the buttons' order must keep the two in step.
        switch (tagOf(button)) {
        case 1: preview = figures().pattern(Shapes::pentagon, false), mode = PatternMode::pattern; break;
        case 2: preview = figures().pattern(Shapes::pentagon, true), mode = PatternMode::starPattern; break;
        case 3: preview = sampleAnglePattern(*doc), mode = PatternMode::angle; break;
        default: TAVRIK_CHECK(false, "a lines button's tag is 1, 2 or 3");
        }
        button->setCheckable(true);
        button->setChecked(on);
        setPreviews(*button, std::move(preview), mode, false, on);
    }
}

// --- Shape ------------------------------------------------------------------

ShapeViewController::ShapeViewController(QObject* parent) : PopOverViewController(parent) {}

QWidget* ShapeViewController::loadView() {
    auto* view = new PopOverView;
    static const char* const tips[] = {"Tiles", "Circles", "Circles and Tiles", "Circles, Lines and Tiles",
                                       "Smaller Circles, Lines and Tiles"};
    // A tip added or removed without its mode stops the build; the cast of tag - 1 to ShapeMode
    // below relies on this match.
    static_assert(std::size(tips) == size_t(kShapeModeCount));
    makeModeView(view, stackView, tips, [this](Button* button, int tag) {
        button->setCheckable(true);
        // Tag 3 gives ShapeMode(2). The icons do not depend on the document, so they are set once
        // here and update only changes the checked state.
        button->setIcon(namedImage(shapeModeImageName(ShapeMode(tag - 1))));
        connect(button, &QAbstractButton::clicked, this, [this, tag] {
            if (Document* doc = document()) document_actions::selectShapeMode(*doc, tag);
            update();  // a click toggles the button itself; the document's mode decides
        });
    });
    return view;
}

void ShapeViewController::viewWillAppear() {
    PopOverViewController::viewWillAppear();
    view();
    update();
}

void ShapeViewController::update() {
    Document* doc = document();
    if (!doc) return;
    TAVRIK_CHECK(stackView != nullptr, "the shape popover has its stack");
    for (QWidget* subview : arrangedSubviews(stackView)) {
        auto* button = qobject_cast<QAbstractButton*>(subview);
        if (!button) continue;
        const int tag = tagOf(button);
        // Modes count from 0 and tags from 1, so mode 2 checks the button tagged 3. A button
        // without a tag reads 0, falls outside the range and stays unchecked.
        const bool on = tag >= 1 && tag <= kShapeModeCount && int(doc->shapeMode()) == tag - 1;
        button->setCheckable(true);
        button->setChecked(on);
    }
}

}  // namespace tavrik::chrome
