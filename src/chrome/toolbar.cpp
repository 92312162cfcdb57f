/*
 * Builds the window's toolbar from a list of identifiers and lets the user rearrange it.
 * ToolbarDelegate makes one ToolbarItem per identifier on first request and remembers it, while
 * Toolbar places those items in slots in the model's order. A reload empties the bar, handing the
 * items back to the delegate first, and fills it again, so labels, pictures and selection survive.
 * Button signals run through the delegate's `actions`, looked up when they fire. The customization
 * dialog edits its own lists and writes to the model only when accepted.
 */
#include "chrome/toolbar.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <unordered_set>

#include "chrome/drawn_icon.h"
#include "chrome/tool_images.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {

namespace {

// The length is passed on both ways, so the text does not end at an embedded null character.
QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string utf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return {bytes.constData(), size_t(bytes.size())};
}

// Relies on the numeric order of PatternMode: the angle modes have to be numbered from 10 up.
// patternForTool() tests the same bound, so the two have to change together.
bool isAngleFamily(PatternMode mode) { return int(mode) >= 10; }

// A fixed gap or a stretch, for the toolbar's spacer identifiers.
QWidget* makeSpacer(bool flexible) {
    auto* spacer = new QWidget;
    spacer->setObjectName(flexible ? QStringLiteral("FlexibleSpace") : QStringLiteral("Space"));
    if (flexible)
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        spacer->setFixedWidth(32);
    return spacer;
}

// The toolbar's place for one remembered item. The toolbar owns the place;
// the item only sits in it, and is taken out before the place goes.
class ItemSlot : public QWidget {
public:
    explicit ItemSlot(ToolbarItem* item) : item_(item) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the item to the layout makes this slot its parent, which is why Toolbar::clear()
        // has to take it out before the slot is deleted.
        layout->addWidget(item);
        // clear() hides an item when it takes it off, so it has to be shown again here.
        item->show();
    }
    ToolbarItem* item() const { return item_; }

private:
    // Turns null by itself if the item is deleted elsewhere, so item() can return null.
    QPointer<ToolbarItem> item_;
};

}  // namespace

// ToolButton

ToolButton::ToolButton(QSize size, QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// A button without a hold gesture acts as soon as it is pressed. One with a gesture waits for the
// release, because only then is it known whether the press was a click or a hold.
void ToolButton::mousePressEvent(QMouseEvent* event) {
    QToolButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !hold_) emit action(this, event->modifiers());
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event) {
    // The gesture has seen this release already (it filters the button's
    // events), so held() tells whether its popover was opened.
    const bool act = event->button() == Qt::LeftButton && hold_ && isDown() && rect().contains(event->position().toPoint()) &&
                     !hold_->held();
    // The base handler lifts the button, so `act` has to be worked out before this call, while
    // isDown() still tells of the press. The action is sent afterwards, with the button already
    // up.
    QToolButton::mouseReleaseEvent(event);
    if (act) emit action(this, event->modifiers());
}

// ToolbarItem

ToolbarItem::ToolbarItem(std::string identifier, QWidget* parent)
    : QWidget(parent), identifier_(std::move(identifier)), label_(new QLabel) {
    setObjectName(qstr(identifier_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label is made without a parent and gets one here. setView() later inserts the view above
    // it, at index 0.
    layout->addWidget(label_, 0, Qt::AlignHCenter);
}

// The minimum width only grows, so a shorter text does not shrink the item and shift its
// neighbours. If a label 60 wide gives way to one of 40, the minimum becomes 60. The old text has
// to be measured before it is replaced; an empty one counts as 0.
void ToolbarItem::setLabel(const QString& label) {
    // Measured as shown now, in the font the toolbar gave it.
    const int shown = label_->text().isEmpty() ? 0 : label_->sizeHint().width();
    label_->setText(label);
    if (shown > label_->minimumWidth()) label_->setMinimumWidth(shown);
}

void ToolbarItem::setView(QWidget* view) {
    // The first view stays for good; a later call changes nothing and does not take over the view
    // passed in.
    if (view_) return;
    view_ = view;
    view->setParent(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, view, 0, Qt::AlignHCenter);
}

void ToolbarItem::setImage(const QIcon& image) {
    // Kept even when the view is no button, since the customization dialog reads the picture from
    // here.
    image_ = image;
    if (auto* button = qobject_cast<QAbstractButton*>(view_.data())) button->setIcon(image);
}

void ToolbarItem::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void ToolbarItem::paintEvent(QPaintEvent* event) {
    // Qt paints a widget before its children, so this rounded backdrop lies behind the button and
    // label.
    if (selected_) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = palette().color(QPalette::Mid);
        c.setAlphaF(0.35f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.fillPath(path, c);
    }
    QWidget::paintEvent(event);
}

// ToolbarDelegate

ToolbarDelegate::ToolbarDelegate(QObject* parent) : QObject(parent), colorWell(new ColorWell) {
    toolbar::identifierLists();  // builds the figure table on first use
}

ToolbarDelegate::~ToolbarDelegate() {
    // Items still without a parent (never shown, or taken off the toolbar)
    // belong to the delegate.
    for (auto& [id, item] : toolBarItems_)
        if (item && !item->parentWidget()) delete item.data();
    // This has to follow the loop: a colour well sitting in an item deleted there went with it as
    // its child, and only one without a parent is left to delete.
    if (colorWell && !colorWell->parentWidget()) delete colorWell.data();
}

// Only looks up, so asking about an item that has not been shown does not create it.
ToolbarItem* ToolbarDelegate::existingItem(const std::string& identifier) const {
    const auto found = toolBarItems_.find(identifier);
    return found == toolBarItems_.end() ? nullptr : found->second.data();
}

// The same identifier gives the same item each time, so changes made to it while it is off the
// toolbar are still there when it returns.
ToolbarItem* ToolbarDelegate::item(const std::string& identifier) {
    if (const auto found = toolBarItems_.find(identifier); found != toolBarItems_.end()) return found->second;
    ToolbarItem* made = makeItem(identifier);
    toolBarItems_.emplace(identifier, made);
    return made;
}

ToolbarItem* ToolbarDelegate::toolbarItem(Shapes kind) {
    // Kinds outside the catalogue have no figure to look up and give null. For the others the
    // figure's name serves as the item's identifier.
    if (int(kind) < 0 || int(kind) >= kCatalogueCount) return nullptr;
    return item(figures()[kind].name);
}

ToolButton* ToolbarDelegate::makeButton(ToolbarItem* owner, QSize size) {
    auto* button = new ToolButton(size);
    owner->setView(button);
    return button;
}

// Gives each item its identifier as label, then adds the view, picture and signals that go with
// it. item() stores the result, so a direct call would make a second, unremembered item.
ToolbarItem* ToolbarDelegate::makeItem(const std::string& identifier) {
    namespace tb = toolbar;
    auto* made = new ToolbarItem(identifier);
    made->setLabel(qstr(identifier));
    made->setPaletteLabel(qstr(identifier));
    const QSize square(32, 32);

    // Connects a button to one of the actions, read when it fires so that
    // actions filled in later are the ones that run.
    auto send = [this](ToolButton* button, std::function<void(QWidget*)> ToolbarActions::* which) {
        connect(button, &ToolButton::action, this, [this, which](ToolButton* sender, Qt::KeyboardModifiers) {
            if (actions.*which) (actions.*which)(sender);
        });
    };
    // Makes a press-and-hold gesture on a view and connects it in the same late-bound way as
    // `send`. Giving the result to a button also moves that button's click from press to release.
    auto hold = [this](QWidget* view, int ms, std::function<void(PressAndHold*)> ToolbarActions::* which) {
        auto* gesture = new PressAndHold(view, ms);
        connect(gesture, &PressAndHold::action, this, [this, which](PressAndHold* g) {
            if (actions.*which) (actions.*which)(g);
        });
        return gesture;
    };

    if (const auto kind = tb::kindFor(identifier)) {
        made->setTag(shapes::rawValue(*kind));
        ToolButton* button = makeButton(made, square);
        const Figure& figure = figures()[*kind];
        made->setImage(makeDrawnIcon(figure.toolbarImage()));
        // The tag carries the kind's raw value, and it is read from the item when the button
        // fires, together with the modifiers held at that moment.
        connect(button, &ToolButton::action, this, [this, made](ToolButton*, Qt::KeyboardModifiers modifiers) {
            if (actions.selectTool) actions.selectTool(made->tag(), modifiers);
        });
    } else if (identifier == tb::kShapes) {
        ToolButton* button = makeButton(made, square);
        made->setImage(namedImage("Tools"));
        made->setVisibilityPriority(2);
        send(button, &ToolbarActions::showIconMenu);
    } else if (identifier == tb::kCount) {
        ToolButton* button = makeButton(made, QSize(84, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(QStringLiteral("0"));
        QFont font = button->font();
        font.setPointSizeF(16);
        button->setFont(font);
        // Remembered so that the count can be written to the button later; it starts at 0.
        countButton = button;
        send(button, &ToolbarActions::showCounts);
    } else if (identifier == tb::kShare) {
        ToolButton* button = makeButton(made, square);
        made->setImage(namedImage("Share"));
        made->setVisibilityPriority(1);
        send(button, &ToolbarActions::share);
    } else if (identifier == tb::kPattern || identifier == tb::kLines || identifier == tb::kShape) {
        ToolButton* button = makeButton(made, square);
        if (identifier == tb::kShape) {
            made->setImage(namedImage("NoPattern"));
            send(button, &ToolbarActions::selectCircles);
            button->setHoldGesture(hold(button, kHoldMs, &ToolbarActions::showShapeMenu));
            ballsTool = made;
        } else {
            // The pattern and lines items differ in this flag, which picks the picture, the click
            // action and the hold menu. The lines item leaves the outline out wherever there are
            // lines to draw.
            const bool withShape = identifier == tb::kPattern;
            made->setImage(makeToolImage(patternForTool(), patternMode, withShape, false, false));
            send(button, withShape ? &ToolbarActions::selectPattern : &ToolbarActions::selectLines);
            button->setHoldGesture(
                hold(button, kHoldMs, withShape ? &ToolbarActions::showPatternMenu : &ToolbarActions::showLinesMenu));
            (withShape ? patternTool : linesTool) = made;
        }
    } else if (identifier == tb::kScale || identifier == tb::kRotate) {
        const bool scale = identifier == tb::kScale;
        ToolButton* button = makeButton(made, square);
        made->setImage(namedImage(scale ? "Scale" : "Rotate"));
        made->setMinimumSize(scale ? QSize(50, 32) : QSize(75, 32));
        send(button, scale ? &ToolbarActions::showScaleMenu : &ToolbarActions::showRotateMenu);
        (scale ? scaleTool : rotateTool) = made;
    } else if (identifier == tb::kColor && colorWell) {
        made->setView(colorWell);
        colorWell->setHoldGesture(hold(colorWell, kColorHoldMs, &ToolbarActions::selectColorWithGestureRecognizer));
    }
    // Anything else keeps its label alone.
    return made;
}

// Modes from 10 up use the current angle pattern. Below that the pentagon's pattern is taken, with
// the second argument true for odd values: 3 gives true and 4 gives false. It has to be the
// pentagon because tool_images.cpp fits the lines to that figure.
std::shared_ptr<const Pattern> ToolbarDelegate::patternForTool() const {
    const int i = int(patternMode);
    if (i >= 10) return anglePattern;
    return figures().pattern(Shapes::pentagon, i % 2 != 0);
}

void ToolbarDelegate::updatePatternToolImages() {
    const std::shared_ptr<const Pattern> p = patternForTool();
    // Each tool is null until its item has been made. makeItem() draws the current mode itself, so
    // nothing is lost by skipping it here.
    if (patternTool) patternTool->setImage(makeToolImage(p, patternMode, true, false, false));
    if (linesTool) linesTool->setImage(makeToolImage(p, patternMode, false, false, false));
}

void ToolbarDelegate::updateAngleToolImages() {
    // For use when the angle pattern changes. Modes below 10 do not draw it, and shapeNoAngle
    // shows only the outline, so their pictures stay as they are.
    if (!isAngleFamily(patternMode) || patternMode == PatternMode::shapeNoAngle) return;
    if (patternTool) patternTool->setImage(makeToolImage(anglePattern, patternMode, true, false, false));
    if (linesTool) linesTool->setImage(makeToolImage(anglePattern, patternMode, false, false, false));
}

void ToolbarDelegate::updateBallsToolImage() {
    if (ballsTool) ballsTool->setImage(namedImage(shapeModeImageName(shapeMode)));
}

// AppSettings

std::optional<std::vector<std::string>> AppSettings::stringList(std::string_view key) const {
    // Used when no settings object was given; a default QSettings takes its place from the
    // application's and organization's names.
    QSettings fallback;
    QSettings& settings = settings_ ? *settings_ : fallback;
    const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
    // A missing key gives no value, so a caller can tell "never stored" from a list that is merely
    // empty.
    if (!settings.contains(k)) return std::nullopt;
    std::vector<std::string> out;
    for (const QString& s : settings.value(k).toStringList()) out.push_back(utf8(s));
    return out;
}

void AppSettings::setStringList(std::string_view key, const std::vector<std::string>& value) {
    QSettings fallback;
    QSettings& settings = settings_ ? *settings_ : fallback;
    QStringList list;
    for (const std::string& s : value) list.push_back(qstr(s));
    settings.setValue(QString::fromUtf8(key.data(), qsizetype(key.size())), list);
}

// Toolbar

Toolbar::Toolbar(ToolbarDelegate* delegate, toolbar::Model* model, QWidget* parent)
    : QToolBar(parent), delegate_(delegate), model_(model) {
    setObjectName(QString::fromUtf8(toolbar::kToolbarName.data(), qsizetype(toolbar::kToolbarName.size())));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // The model calls this toolbar back through `changed`, so the destructor has to reset it
    // before the toolbar goes.
    if (model_) model_->changed = [this] { reload(); };
    reload();
}

Toolbar::~Toolbar() {
    if (model_) model_->changed = nullptr;
    clear();
}

void Toolbar::clear() {
    // Items go back to the delegate, which keeps them for as long as it
    // lives; without it they go with their places.
    for (QAction* action : actions()) {
        // Spacers are plain widgets and fail this cast, so they are deleted with their action.
        if (auto* slot = dynamic_cast<ItemSlot*>(widgetForAction(action)); slot && slot->item() && delegate_) {
            // Hidden first, because a widget without a parent counts as a window of its own.
            slot->item()->hide();
            slot->item()->setParent(nullptr);
        }
        removeAction(action);
        // Deleting the action also deletes the slot it holds, with whatever is still inside. This
        // is why the item has to be detached beforehand.
        delete action;
    }
}

void Toolbar::reload() {
    clear();
    shown_.clear();
    // Without a delegate the toolbar stays empty, and `shown_` has already been cleared to match.
    if (!delegate_) return;
    for (const std::string& id : model_->current()) {
        if (toolbar::isSpacer(id)) {
            addWidget(makeSpacer(id == toolbar::kFlexibleSpace));
        } else {
            ToolbarItem* made = delegate_->item(id);
            // The selection is set again on each reload, since the model may have changed it while
            // the item was off the toolbar.
            made->setSelected(id == model_->selectedItemIdentifier());
            addWidget(new ItemSlot(made));
        }
        shown_.push_back(id);
    }
}

std::vector<std::string> Toolbar::shownIdentifiers() const { return shown_; }

void Toolbar::setSelectedItemIdentifier(const std::string& identifier) {
    if (!delegate_) return;
    // The old identifier has to be read before the model takes the new one, or the previous
    // highlight would stay on. Items not made yet are skipped; reload() marks them when they first
    // appear.
    if (auto* old = delegate_->existingItem(model_->selectedItemIdentifier())) old->setSelected(false);
    model_->setSelectedItemIdentifier(identifier);
    if (auto* now = delegate_->existingItem(identifier)) now->setSelected(true);
}

QDialog* Toolbar::makeCustomizationDialog() {
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("CustomizeToolbar"));
    dialog->setWindowTitle(tr("Customize Toolbar"));
    auto* available = new QListWidget;
    available->setObjectName(QStringLiteral("available"));
    auto* shown = new QListWidget;
    shown->setObjectName(QStringLiteral("shown"));
    for (QListWidget* list : {available, shown}) {
        list->setIconSize(QSize(32, 32));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    shown->setDragDropMode(QAbstractItemView::InternalMove);

    // Rows are drawn from the items' models: palette label and picture.
    auto row = [this](const std::string& id) {
        auto* r = new QListWidgetItem;
        r->setData(Qt::UserRole, qstr(id));
        if (id == toolbar::kSpace) {
            r->setText(tr("Space"));
        } else if (id == toolbar::kFlexibleSpace) {
            r->setText(tr("Flexible Space"));
        } else {
            ToolbarItem* made = delegate_->item(id);
            r->setText(made->paletteLabel());
            // An item without a picture of its own (the colour well) shows its view.
            r->setIcon(!made->image().isNull() || !made->view() ? made->image() : QIcon(made->view()->grab()));
        }
        return r;
    };
    // Rebuilds the left list from all the allowed identifiers, less those on the right. Spacers
    // are offered every time, as they may be used more than once.
    auto fillAvailable = [available, shown, row] {
        available->clear();
        std::unordered_set<std::string> used;
        for (int i = 0; i < shown->count(); ++i) used.insert(utf8(shown->item(i)->data(Qt::UserRole).toString()));
        for (const std::string& id : toolbar::identifierLists().allowed)
            if (toolbar::isSpacer(id) || !used.contains(id)) available->addItem(row(id));
    };
    auto fillShown = [shown, row](const std::vector<std::string>& ids) {
        shown->clear();
        for (const std::string& id : ids) shown->addItem(row(id));
    };
    fillShown(model_->current());
    fillAvailable();

    auto* add = new QPushButton(tr("Add"));
    add->setObjectName(QStringLiteral("add"));
    auto* remove = new QPushButton(tr("Remove"));
    remove->setObjectName(QStringLiteral("remove"));
    auto* defaults = new QPushButton(tr("Use Default Set"));
    defaults->setObjectName(QStringLiteral("defaults"));
    // New rows are made from the identifiers instead of moving the old ones. The refill has to
    // wait until the loop is done, because it deletes the very rows being read.
    connect(add, &QPushButton::clicked, dialog, [available, shown, row, fillAvailable] {
        for (QListWidgetItem* r : available->selectedItems())
            shown->addItem(row(utf8(r->data(Qt::UserRole).toString())));
        fillAvailable();
    });
    connect(remove, &QPushButton::clicked, dialog, [shown, fillAvailable] {
        // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is
        // needed.
        qDeleteAll(shown->selectedItems());
        fillAvailable();
    });
    connect(defaults, &QPushButton::clicked, dialog, [this, fillShown, fillAvailable] {
        // Fills only the dialog's list; the toolbar keeps its present items until OK is pressed.
        fillShown(model_->defaults());
        fillAvailable();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The rows are read from top to bottom, so the order the user dragged them into becomes the
    // toolbar's order. Cancel does not get here and leaves the model untouched.
    connect(dialog, &QDialog::accepted, this, [this, shown] {
        std::vector<std::string> ids;
        for (int i = 0; i < shown->count(); ++i) ids.push_back(utf8(shown->item(i)->data(Qt::UserRole).toString()));
        model_->setCurrent(ids);
        reload();
    });

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    middle->addWidget(defaults);
    auto* lists = new QHBoxLayout;
    lists->addWidget(available, 1);
    lists->addLayout(middle);
    lists->addWidget(shown, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(tr("Drag to reorder the toolbar, or add and remove items.")));
    layout->addLayout(lists);
    layout->addWidget(buttons);
    dialog->resize(640, 480);
    return dialog;
}

void Toolbar::runCustomizationPalette() {
    QDialog* dialog = makeCustomizationDialog();
    // open() returns at once, so the dialog cannot live on the stack; with this attribute it
    // deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void Toolbar::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Customize Toolbar…"), this, &Toolbar::runCustomizationPalette);
    // Blocks until the menu closes. The menu can still be a local object, because the chosen entry
    // only opens the dialog and does not wait for it.
    menu.exec(event->globalPos());
}

}  // namespace tavrik::chrome
