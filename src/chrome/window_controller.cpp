/*
 * Builds the window around the canvas view and passes commands and state between the document, the
 * canvas, the toolbar and the popovers. Toolbar callbacks and named actions come in here and act
 * on the document or canvas, which are looked up at the moment of use because the window holds no
 * document pointer of its own. State travelling the other way arrives through the setters, which
 * store it, push it to the toolbar and popovers and then emit a signal. The constructor has to
 * make the canvas, then the toolbar, then the popovers, since the later setters count on all
 * three. Closing goes through windowWillClose, whose work runs once.
 */
#include "chrome/window_controller.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"
#include "chrome/color_palette_view_controller.h"
#include "chrome/color_view_controller.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/mode_popovers.h"
#include "chrome/palette_scenes.h"
#include "chrome/popover_view_controller.h"
#include "chrome/press_and_hold.h"
#include "chrome/scenes.h"
#include "chrome/simple_popovers.h"
#include "chrome/window_scenes.h"
#include "document/document.h"
#include "document/document_actions.h"
#include "platform/check.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"

namespace tavrik {

using chrome::Popover;
using chrome::RectEdge;

WindowController::WindowController(std::unique_ptr<NeighborScheduler> scheduler, QWidget* parent) : QMainWindow(parent) {
    // With this off, closing only hides the window, so the canvas, toolbar and popovers live until
    // the owner deletes the object.
    setAttribute(Qt::WA_DeleteOnClose, false);  // the document owns its window
    view_ = new qt::View(this);
    view_->setWindowController(this);
    view_->makeController(std::move(scheduler));
    setCentralWidget(view_);
    resize(1000, 720);
    // One object serves all the popovers. It asks document() through the first callback rather
    // than storing a pointer, so it follows whatever document the canvas has at that moment.
    represented_ = new chrome::RepresentedDocument(
        [this] { return document(); },
        [this](QPoint global) -> std::optional<Point> {
            if (!view_->window()) return std::nullopt;
            return qt::windowPoint(view_->mapFromGlobal(QPointF(global)), view_->height());
        },
        this);
    installToolbar();
    instantiatePopovers();
    registerWindowActions();
    // Wide enough for the default toolbar where the screen allows it.
    if (QScreen* s = screen()) {
        // On a screen with 1280 × 800 points free the window becomes 1280 × 800; with 1920 × 1040
        // free it stops at 1440 × 860. Without a screen the 1000 × 720 set above stands.
        const QRect room = s->availableGeometry();
        resize(std::min(1440, room.width()), std::min(860, room.height()));
    }
}

// The close work runs first, while the canvas, toolbar and popovers still exist; after an accepted
// close event closed_ is already set and it returns at once. The colour binding goes before the
// toolbar because its callback holds a raw pointer to the colour well. The toolbar goes before its
// delegate, and before toolbarModel_, which it was also given as a raw pointer and which is freed
// with the members.
WindowController::~WindowController() {
    windowWillClose();
    colorWellBinding_.reset();
    // The toolbar gives its items back to the delegate, which frees them.
    delete toolbar_.data();
    delete toolbarDelegate_.data();
}

ViewController* WindowController::canvas() const { return view_->controller().get(); }

QWidget* WindowController::contentView() const { return view_; }

Document* WindowController::document() const {
    ViewController* c = canvas();
    return c ? c->document() : nullptr;
}

// A null document is ignored, so this call can replace a document but not remove one. The
// binding's callbacks capture doc and the well as raw pointers, so the old binding is dropped
// before a new one is made, and the document must live as long as the binding does.
void WindowController::setDocument(Document* doc) {
    ViewController* c = canvas();
    if (!c || !doc) return;
    // Dragging in the colour well sets the shape colour continuously.
    colorWellBinding_.reset();
    chrome::ColorWell* well = toolbarDelegate_->colorWell;
    if (well) {
        colorWellBinding_ = std::make_unique<Binding<Color>>(
            *doc, DocumentKey::shapeColor, [doc] { return doc->shapeColor(); },
            [doc](const Color& color) { doc->setShapeColor(color); },
            [well](const Color& color) {
                // Blocks colorChanged while the document's colour is put into the well. Otherwise
                // an update from the document could come back through controlChanged as if the
                // user had picked it, and be written to the document again.
                const QSignalBlocker quiet(well);
                well->setColor(qt::toQColor(color));
            });
    }
    // Giving the same document again skips the hand-over but still synchronises the canvas and
    // sets both labels, so a repeated call works as a refresh.
    if (c->document() != doc) c->setDocument(doc);
    c->syncFromDocument();
    // A document read before its window came up set no labels yet.
    setScaleToolLabel(scaleToolLabel(doc->scale()));
    setRotateToolLabel(rotateToolLabel(doc->rotation()));
}

// --- Building ------------------------------------------------------------

void WindowController::installToolbar() {
    // One configuration for every window's toolbar, kept in the user's settings.
    static chrome::AppSettings toolbarSettings;
    // Each window has its own model over the one settings object. That object is a function
    // static, so it outlives every window's model that points to it.
    toolbarModel_ = std::make_unique<toolbar::Model>(&toolbarSettings);
    toolbarDelegate_ = new chrome::ToolbarDelegate;
    // The callbacks are filled in before the toolbar is made from the delegate, so an item created
    // during that construction already finds them. The colour well is looked up only after the
    // toolbar exists.
    connectToolbarActions();
    toolbar_ = new chrome::Toolbar(toolbarDelegate_, toolbarModel_.get(), this);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    if (chrome::ColorWell* well = toolbarDelegate_->colorWell) {
        // Connected once for the life of the window. The lambda reads colorWellBinding_ at each
        // change, so it follows the binding when setDocument replaces it and does nothing before
        // the first document.
        connect(well, &chrome::ColorWell::colorChanged, this, [this](const QColor& color) {
            if (colorWellBinding_) colorWellBinding_->controlChanged(chrome::fromQColor(color));
        });
    }
}

// The callbacks capture only this and fetch the canvas or document when they run. A click
// therefore reaches the current document, and the tool and select callbacks do nothing when there
// is none.
void WindowController::connectToolbarActions() {
    chrome::ToolbarActions& a = toolbarDelegate_->actions;
    a.selectTool = [this](int tag, Qt::KeyboardModifiers modifiers) {
        if (ViewController* c = canvas()) c->selectTool(tag, qt::modifierFlags(modifiers));
    };
    a.share = [this](QWidget* button) {
        // The offers open below the button that was pressed.
        QAction sender;
        // The router passes on a QAction, so the pressed button travels as a property of it. The
        // action is a local of this lambda: a handler may use it during the call but must not keep
        // the pointer.
        sender.setProperty("tavrikAnchor", QVariant::fromValue<QObject*>(button));
        actions_.perform(QStringLiteral("share:"), &sender);
    };
    a.showIconMenu = [this](QWidget* sender) { showIconMenu(sender); };
    a.showCounts = [this](QWidget* sender) { showCounts(sender); };
    a.showScaleMenu = [this](QWidget* sender) { showScaleMenu(sender); };
    a.showRotateMenu = [this](QWidget* sender) { showRotateMenu(sender); };
    a.selectPattern = [this](QWidget*) {
        if (Document* doc = document()) document_actions::selectPattern(*doc);
    };
    a.selectLines = [this](QWidget*) {
        if (Document* doc = document()) document_actions::selectLines(*doc);
    };
    a.selectCircles = [this](QWidget*) {
        if (Document* doc = document()) document_actions::selectCircles(*doc);
    };
    a.showPatternMenu = [this](chrome::PressAndHold* g) { showPatternMenu(g); };
    a.showLinesMenu = [this](chrome::PressAndHold* g) { showLinesMenu(g); };
    a.showShapeMenu = [this](chrome::PressAndHold* g) { showShapeMenu(g); };
    a.selectColorWithGestureRecognizer = [this](chrome::PressAndHold* g) { selectColorWithGestureRecognizer(g); };
}

void WindowController::instantiatePopovers() {
    // The registry is shared by the whole program while this runs for each window, so the same
    // scenes are registered again whenever another window is made.
    chrome::SceneRegistry& scenes = chrome::SceneRegistry::main();
    chrome::registerWindowScenes(scenes);
    chrome::registerPaletteScenes(scenes);
    // A missing scene stops the program here, before any popover is made.
    for (std::string_view scene : chrome::kPopoverScenes) scenes.require({scene});
    // The same index i picks the scene name, the popover and the controller, so kPopoverScenes has
    // to keep the order of PopoverIndex. A swap of two scenes with different controller classes is
    // caught by the check after the loop.
    for (int i = 0; i < kPopoverCount; ++i) {
        auto* p = new Popover(this);
        p->setObjectName(QString::fromUtf8(chrome::kPopoverScenes[size_t(i)].data(),
                                           qsizetype(chrome::kPopoverScenes[size_t(i)].size())));
        popovers_[size_t(i)] = p;
        const std::string_view scene = chrome::kPopoverScenes[size_t(i)];
        // Every popover can be dragged off into a window of its own, titled by its scene.
        p->setDetachable(true);
        // Cuts the suffix off for the title: a scene called "Scale View Controller" gives "Scale".
        // When the suffix isn't found, find returns npos and substr keeps the whole name.
        const std::string_view title = scene.substr(0, scene.find(" View Controller"));
        p->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
        // controllers_ owns the controller; the popover is handed a plain pointer to it.
        controllers_[size_t(i)] = scenes.instantiateAs<chrome::ContentController>(scene);
        p->setContentController(controllers_[size_t(i)].get());
        // Export and change colours keep the popover's default behaviour because each goes with an
        // editing state on the canvas that lasts until the popover closes. The other nine are
        // transient.
        if (i != kExport && i != kChangeColors) p->setBehavior(Popover::Behavior::transient);
        connect(p, &Popover::didClose, this, &WindowController::popoverDidClose);
    }
    // The scenes made here are of the classes the window relies on.
    TAVRIK_CHECK(patternViewController() && linesViewController() && shapeViewController() && countViewController() &&
                     scaleViewController() && rotateViewController() && exportViewController() &&
                     changeColorsViewController() &&
                     qobject_cast<chrome::IconMenuViewController*>(iconMenuViewController()) &&
                     qobject_cast<chrome::ColorViewController*>(colorViewController()) &&
                     qobject_cast<chrome::ColorPaletteViewController*>(colorPaletteViewController()),
                 "the window's popover scenes are of the expected classes");
    connect(scaleViewController(), &chrome::ScaleViewController::resetRequested, this, &WindowController::resetScale);
    connect(rotateViewController(), &chrome::RotateViewController::resetRequested, this,
            &WindowController::resetRotation);
    connect(exportViewController(), &chrome::ExportViewController::closeRequested, this, &WindowController::closeExport);
    connect(exportViewController(), &chrome::ExportViewController::exportRequested, this, [this] {
        // The bitmap is drawn without the popover in front of the page.
        closeExport();
        actions_.perform(QStringLiteral("exportPNG:"), nullptr);
    });
    connect(changeColorsViewController(), &chrome::ChangeColorsViewController::closeRequested, this,
            &WindowController::closeChangeColors);
    connect(changeColorsViewController(), &chrome::ChangeColorsViewController::changeColorsRequested, this, [this] {
        closeChangeColors();
        actions_.perform(QStringLiteral("changeColors:"), nullptr);
    });
}

void WindowController::registerWindowActions() {
    // The actions marked s pass their sender on to an opener. A menu's QAction is not a button, so
    // openers that use showPopoverFromSender then place the popover at the content view.
    const struct {
        const char* name;
        std::function<void(QAction*)> perform;
    } rows[] = {
        {"selectColor:", [this](QAction*) { showColorPopover(); }},
        {"showColorPalette:", [this](QAction* s) { showColorPalette(s); }},
        {"showIconMenu:", [this](QAction* s) { showIconMenu(s); }},
        {"showScaleMenu:", [this](QAction* s) { showScaleMenu(s); }},
        {"showRotateMenu:", [this](QAction* s) { showRotateMenu(s); }},
        {"showCounts:", [this](QAction* s) { showCounts(s); }},
        {"showExport:", [this](QAction*) { showExportPopover(); }},
        {"closeExport:", [this](QAction*) { closeExport(); }},
        {"showChangeColors:", [this](QAction*) { showChangeColorsPopover(); }},
        {"closeChangeColors:", [this](QAction*) { closeChangeColors(); }},
        {"resetScale:", [this](QAction*) { resetScale(); }},
        {"resetRotation:", [this](QAction*) { resetRotation(); }},
        {"resetPatternAngle:", [this](QAction*) { resetPatternAngle(); }},
        {"resetPatternAngle2:", [this](QAction*) { resetPatternAngle2(); }},
    };
    for (const auto& row : rows) actions_.add(QString::fromUtf8(row.name), Responder::window, row.perform);
}

// Gives null when the slot is still empty or holds another class. The check in instantiatePopovers
// proves every typed getter once, which is why later code such as refreshModePopovers uses the
// results without testing them.
template <class T>
T* WindowController::typedController(int index) const {
    return dynamic_cast<T*>(controllers_[size_t(index)].get());
}

chrome::PatternViewController* WindowController::patternViewController() const {
    return typedController<chrome::PatternViewController>(kPattern);
}
chrome::LinesViewController* WindowController::linesViewController() const {
    return typedController<chrome::LinesViewController>(kLines);
}
chrome::ShapeViewController* WindowController::shapeViewController() const {
    return typedController<chrome::ShapeViewController>(kShape);
}
chrome::RotateViewController* WindowController::rotateViewController() const {
    return typedController<chrome::RotateViewController>(kRotate);
}
chrome::ScaleViewController* WindowController::scaleViewController() const {
    return typedController<chrome::ScaleViewController>(kScale);
}
chrome::ExportViewController* WindowController::exportViewController() const {
    return typedController<chrome::ExportViewController>(kExport);
}
chrome::ChangeColorsViewController* WindowController::changeColorsViewController() const {
    return typedController<chrome::ChangeColorsViewController>(kChangeColors);
}
chrome::CountViewController* WindowController::countViewController() const {
    return typedController<chrome::CountViewController>(kCount);
}

chrome::ToolbarItem* WindowController::toolbarItem(Shapes kind) const {
    return toolbarDelegate_ ? toolbarDelegate_->toolbarItem(kind) : nullptr;
}

// --- Tool state ------------------------------------------------------------

void WindowController::setSelectedTools(const std::vector<Shapes>& tools) {
    selectedTools_ = tools;
    selectedToolsDidChange();
}

// The highlight is cleared first and set again only for exactly one kind other than multi. With
// {decagon} the decagon's item is selected; with two kinds, with none or with {multi} no item is.
// The tile palette gets the full list in every case.
void WindowController::selectedToolsDidChange() {
    TAVRIK_CHECK(toolbar_ != nullptr, "the window has its toolbar");
    toolbar_->setSelectedItemIdentifier({});
    if (selectedTools_.size() == 1 && selectedTools_.front() != Shapes::multi)
        toolbar_->setSelectedItemIdentifier(figures()[selectedTools_.front()].name);
    auto* palette = qobject_cast<chrome::IconMenuViewController*>(iconMenuViewController());
    TAVRIK_CHECK(palette != nullptr, "the window has its tile palette");
    palette->tools = selectedTools_;
    palette->updateSelection();
    // The tool strip follows the signal.
    emit selectedToolsChanged();
}

void WindowController::setPatternMode(PatternMode mode) {
    patternMode_ = mode;
    patternModeDidChange();
}

void WindowController::refreshModePopovers() {
    patternViewController()->update();
    linesViewController()->update();
}

void WindowController::patternModeDidChange() {
    // The delegate must have the new mode before its images are updated. The signal comes last, so
    // listeners find the toolbar, canvas and mode popovers already told.
    toolbarDelegate_->patternMode = patternMode_;
    toolbarDelegate_->updatePatternToolImages();
    if (ViewController* c = canvas()) c->setPatternMode(patternMode_);
    refreshModePopovers();
    emit patternModeChanged();
}

void WindowController::setPatternAngle(double degrees) {
    patternAngle_ = degrees;
    patternAngleDidChange();
}

// Unlike the pattern mode, the angle is not sent to the canvas from here; only the toolbar
// pictures and the mode popovers are refreshed.
void WindowController::patternAngleDidChange() {
    // The pictures draw the shared angle pattern when shown, so they show
    // the new angle once the canvas has recomputed it.
    toolbarDelegate_->updateAngleToolImages();
    refreshModePopovers();
    emit patternAngleChanged();
}

void WindowController::setPatternAngle2(double degrees) {
    patternAngle2_ = degrees;
    patternAngle2DidChange();
}

void WindowController::patternAngle2DidChange() {
    toolbarDelegate_->updateAngleToolImages();
    refreshModePopovers();
    emit patternAngle2Changed();
}

// Only the toolbar is updated here. The shape popover is refreshed by a separate call to
// updateShapePopover.
void WindowController::setShapeMode(ShapeMode mode) {
    shapeMode_ = mode;
    toolbarDelegate_->shapeMode = mode;
    toolbarDelegate_->updateBallsToolImage();
    emit shapeModeChanged();
}

void WindowController::updateShapePopover() {
    shapeViewController()->update();
}

void WindowController::anglePatternDidChange(std::shared_ptr<Pattern> pattern) {
    // The canvas's own object, which it recomputes in place: the toolbar
    // draws it when shown, so it never holds an old angle.
    if (pattern) anglePattern_ = std::move(pattern);
    toolbarDelegate_->anglePattern = anglePattern_;
    toolbarDelegate_->updateAngleToolImages();
    emit anglePatternChanged();
}

// --- What the canvas tells the chrome --------------------------------------

void WindowController::setCountTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    // The canvas controller is made before the toolbar and popovers, so a title may come before
    // there is anything to show it. The tests let such a call pass, and listeners still get the
    // signal.
    if (toolbarDelegate_ && toolbarDelegate_->countButton) toolbarDelegate_->countButton->setText(text);
    if (countViewController()) countViewController()->refresh();
    emit countTitleChanged(text);
}

void WindowController::setToolbarItemLabel(Shapes kind, const std::string& label) {
    const QString text = QString::fromStdString(label);
    // The signal goes out even when the kind has no toolbar item, so other listeners don't depend
    // on the toolbar.
    if (chrome::ToolbarItem* item = toolbarItem(kind)) item->setLabel(text);
    emit toolbarItemLabelChanged(shapes::rawValue(kind), text);
}

void WindowController::updatePalette() { emit paletteNeedsUpdate(); }

bool WindowController::isColorWellActive() const {
    return toolbarDelegate_ && toolbarDelegate_->colorWell && toolbarDelegate_->colorWell->isActive();
}

void WindowController::setScaleToolLabel(const std::string& label) {
    // A label that arrives while there is no scale item is dropped, not stored. setDocument works
    // both tool labels out again from the document.
    if (toolbarDelegate_ && toolbarDelegate_->scaleTool) toolbarDelegate_->scaleTool->setLabel(QString::fromStdString(label));
}

void WindowController::setRotateToolLabel(const std::string& label) {
    if (toolbarDelegate_ && toolbarDelegate_->rotateTool) toolbarDelegate_->rotateTool->setLabel(QString::fromStdString(label));
}

int64_t WindowController::toolCategory() const {
    const auto* palette = qobject_cast<const chrome::IconMenuViewController*>(iconMenuViewController());
    return palette ? palette->category() : int64_t(Category::tavrik);
}

std::string WindowController::selectedToolbarItem() const {
    return toolbar_ && toolbar_->model() ? toolbar_->model()->selectedItemIdentifier() : std::string();
}

void WindowController::setSelectedToolbarItem(const std::string& identifier) {
    if (!toolbar_ || !toolbar_->model()) return;
    // The identifier is looked up among the selectable ones before the toolbar sees it. This
    // method does not write selectedTools_ itself.
    const auto& selectable = toolbar_->model()->selectable();
    if (std::find(selectable.begin(), selectable.end(), identifier) == selectable.end()) return;
    toolbar_->setSelectedItemIdentifier(identifier);
}

void WindowController::setToolCategory(int64_t category) {
    if (auto* palette = qobject_cast<chrome::IconMenuViewController*>(iconMenuViewController()))
        palette->setCategory(int(category));
}

// --- Popovers -------------------------------------------------------------

void WindowController::showPopover(Popover* p, QWidget* anchor, RectEdge edge) {
    // All the tests come before any effect, so a refused call neither raises the window nor
    // touches the popover's content.
    if (!p || p->isShown()) return;
    if (!anchor || !anchor->parentWidget()) return;
    chrome::ContentController* content = p->contentController();
    if (!content) return;
    // Set before the popover opens, so its content has the document from the start;
    // popoverDidClose clears it again.
    content->setRepresentedObject(document() ? represented_ : nullptr);
    raise();
    activateWindow();
    // Beside an item: the item's holder. For the content view: the window,
    // inside the content area under the toolbar (the canvas view may sit in
    // a container of its own, with the tool strip).
    QWidget* positioning = anchor == contentView() ? this : anchor->parentWidget();
    // For the canvas view the positioning widget is the window, so the rectangle is the canvas in
    // global coordinates: a 1440 × 780 canvas whose corner is at (100, 180) gives (100, 180, 1440,
    // 780). A button inside a holder gives an empty rectangle, and the holder alone sets the
    // place.
    const QRect rect = positioning->isWindow() ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
    p->showRelativeTo(rect, positioning, edge);
    // Pointer moves over the popover reach its controller.
    p->setMouseTracking(true);
    // The loaded test comes first because calling view() would itself load the view.
    if (content->isViewLoaded()) content->view()->setMouseTracking(true);
}

void WindowController::showPopoverFromSender(QObject* sender, Popover* p, RectEdge edge) {
    // The cast gives null for a null sender as well as for a QAction, so both end up at the
    // content view.
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        showPopover(p, button, edge);
    else
        showPopover(p, contentView(), edge);
}

void WindowController::showIconMenu(QObject* sender) { showPopoverFromSender(sender, popover(kIconMenu), RectEdge::minX); }
void WindowController::showColorPalette(QObject* sender) {
    showPopoverFromSender(sender, popover(kColorPalette), RectEdge::minX);
}
void WindowController::showScaleMenu(QObject* sender) { showPopoverFromSender(sender, popover(kScale), RectEdge::maxY); }

void WindowController::showCounts(QObject* sender) {
    // There is no fallback to the content view here: without a button nothing opens.
    if (auto* button = qobject_cast<QAbstractButton*>(sender)) showPopover(popover(kCount), button, RectEdge::maxY);
}

void WindowController::showRotateMenu(QObject* sender) { showRotatePopover(sender); }

void WindowController::showGesturePopover(chrome::PressAndHold* gesture, int index) {
    if (!gesture || !gesture->view()) return;
    // A held press reports more than one state. Acting on began alone opens the popover once per
    // press.
    if (popover(index)->isShown() || gesture->state() != chrome::PressAndHold::State::began) return;
    showPopover(popover(index), gesture->view(), RectEdge::maxY);
}

void WindowController::showPatternMenu(chrome::PressAndHold* gesture) { showGesturePopover(gesture, kPattern); }
void WindowController::showLinesMenu(chrome::PressAndHold* gesture) { showGesturePopover(gesture, kLines); }
void WindowController::showShapeMenu(chrome::PressAndHold* gesture) { showGesturePopover(gesture, kShape); }
void WindowController::selectColorWithGestureRecognizer(chrome::PressAndHold* gesture) {
    showGesturePopover(gesture, kColor);
}

void WindowController::showColorPopover() { showPopover(popover(kColor), contentView(), RectEdge::maxX); }

void WindowController::showRotatePopover(QObject* sender) {
    ViewController* c = canvas();
    if (!c) return;
    double theta = 0;
    for (const auto& tile : c->tiles()) {
        if (!tile || !tile->marked) continue;
        // Reads the turn of the first marked tile from its matrix, with the sign reversed. For a =
        // 0 and b = 1, atan2 gives 90 degrees, so theta is -90 and the slider runs from -270 to
        // 90. With no marked tile theta stays 0 and the range is -180 to 180.
        theta = -std::atan2(tile->transformation.b, tile->transformation.a) * 180 / std::numbers::pi;
        break;
    }
    // Setting the range never moves the rotation: a clamped slider position
    // is not sent back to the document.
    // The slider exists once the view is loaded: load it, or the first
    // showing would keep the default range.
    rotateViewController()->view();
    if (chrome::DoubleSlider* slider = rotateViewController()->slider) {
        slider->setMinValue(theta - 180);
        slider->setMaxValue(theta + 180);
    }
    showPopoverFromSender(sender, popover(kRotate), RectEdge::maxY);
}

void WindowController::showExportPopover() {
    ViewController* c = canvas();
    if (!c) return;
    // Ended by endPageEditing in popoverDidClose rather than in closeExport, so it ends however
    // the popover is closed. beginImageEditing and endImageEditing pair up in the same way.
    c->beginPageEditing();
    showPopover(popover(kExport), contentView(), RectEdge::maxY);
}

void WindowController::closeExport() { popover(kExport)->performClose(); }

void WindowController::showChangeColorsPopover() {
    ViewController* c = canvas();
    if (!c || !c->hasImage()) return;
    c->beginImageEditing();
    showPopover(popover(kChangeColors), contentView(), RectEdge::maxY);
}

void WindowController::closeChangeColors() { popover(kChangeColors)->performClose(); }

// Finds the popover's slot by pointer and ignores one that isn't in the table. The document is
// taken from the content first, then the effects of that particular popover run; the canvas may be
// gone by then, hence the null tests.
void WindowController::popoverDidClose(Popover* p) {
    int index = -1;
    for (int i = 0; i < kPopoverCount; ++i)
        if (popovers_[size_t(i)] == p) index = i;
    if (index < 0) return;
    if (chrome::ContentController* content = p->contentController()) content->setRepresentedObject(nullptr);
    ViewController* c = canvas();
    if (index == kColor) {
        if (QWidget* panel = Popover::sharedColorPanel()) panel->close();
    } else if (index == kExport) {
        if (c) c->endPageEditing();
    } else if (index == kChangeColors) {
        if (c) c->endImageEditing();
    }
}

// --- Resets ---------------------------------------------------------------

void WindowController::resetScale() {
    if (Document* doc = document()) doc->setScale(20);
}
void WindowController::resetRotation() {
    if (Document* doc = document()) doc->setRotation(0);
}
void WindowController::resetPatternAngle() {
    // Goes to the document, not to setPatternAngle, which would change only the window's copy and
    // its pictures.
    if (Document* doc = document()) doc->setPatternAngle(90);
}
void WindowController::resetPatternAngle2() {
    if (Document* doc = document()) doc->setPatternAngle2(0);
}

// --- Closing ----------------------------------------------------------------

void WindowController::windowWillClose() {
    if (closed_) return;
    // Set before any work, so a call that comes back in from a closing popover or a windowClosing
    // listener returns at once, as does the destructor's call after a close event.
    closed_ = true;
    if (ViewController* c = canvas()) c->windowWillClose();
    // In the order colour, palette, count, shape, lines, pattern, scale,
    // rotate, export, change colours, colour palette.
    static constexpr int kCloseOrder[kPopoverCount] = {kColor,  kIconMenu, kCount,  kShape,        kLines,       kPattern,
                                                       kScale, kRotate,   kExport, kChangeColors, kColorPalette};
    // kCloseOrder must name every popover. If kPopoverCount grew without a new entry, the gap
    // would be filled with 0, which is kColor, and the new popover would not be closed here.
    for (int i : kCloseOrder)
        if (popovers_[size_t(i)] && popovers_[size_t(i)]->isShown()) popovers_[size_t(i)]->performClose();
    // Must follow the closing loop: popoverDidClose has to hear those closes to end page or image
    // editing and release the document. Afterwards no popover signal can reach a window that is
    // being destroyed.
    for (Popover* p : popovers_)
        if (p) disconnect(p, nullptr, this, nullptr);
    emit windowClosing();
}

void WindowController::closeEvent(QCloseEvent* event) {
    // The handler is asked only for a close event; deleting the window goes straight to
    // windowWillClose. When it returns false nothing has been torn down yet, so the window stays
    // fully usable.
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    event->accept();
    windowWillClose();
}

}  // namespace tavrik
