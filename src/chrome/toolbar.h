#pragma once

// The document window's toolbar on Qt Widgets: the delegate that makes one
// item per identifier (tile buttons and the tool items) and keeps their
// pictures in step with the window's modes, the items themselves, and the
// toolbar that shows the model's list with a customisation dialog.

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chrome/color_well.h"
#include "chrome/press_and_hold.h"
#include "chrome/toolbar_model.h"
#include "tiling/modes.h"
#include "tiling/pattern.h"
#include "tiling/shapes.h"

namespace tavrik::chrome {

// A toolbar button: it acts when the mouse button goes down. A button with
// a press-and-hold gesture acts on release instead, and only when the press
// was too short to begin the gesture, so a long press opens the popover
// without also running the button's own action.
class ToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolButton(QSize size, QWidget* parent = nullptr);
    void setHoldGesture(PressAndHold* gesture) { hold_ = gesture; }
    PressAndHold* holdGesture() const { return hold_; }

signals:
    void action(tavrik::chrome::ToolButton* sender, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<PressAndHold> hold_;
};

// One toolbar item: a holder widget with the item's view over its label, so
// that the view's parent is the item.
class ToolbarItem : public QWidget {
    Q_OBJECT
public:
    ToolbarItem(std::string identifier, QWidget* parent = nullptr);

    const std::string& identifier() const { return identifier_; }
    QString label() const { return label_->text(); }
    // The item never narrows for a shorter label (a count in place of a
    // kind's name), so the items beside it never move.
    void setLabel(const QString& label);
    QString paletteLabel() const { return paletteLabel_; }
    void setPaletteLabel(const QString& label) { paletteLabel_ = label; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int visibilityPriority() const { return visibilityPriority_; }
    void setVisibilityPriority(int priority) { visibilityPriority_ = priority; }

    // The item's image; a button view shows it.
    QIcon image() const { return image_; }
    void setImage(const QIcon& image);

    QWidget* view() const { return view_; }
    void setView(QWidget* view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string identifier_;
    QLabel* label_;
    QString paletteLabel_;
    int tag_ = 0;
    int visibilityPriority_ = 0;
    QIcon image_;
    QPointer<QWidget> view_;
    bool selected_ = false;
};

// What the toolbar's buttons and gestures ask for. They name no receiver:
// the window controller fills these in (tile and share actions go to the
// canvas, popovers to the window controller, modes to the document).
// Gesture callbacks come at "began" and again at "ended"; whoever opens a
// popover on them acts on "began" only.
struct ToolbarActions {
    std::function<void(int tag, Qt::KeyboardModifiers modifiers)> selectTool;
    std::function<void(QWidget* sender)> share;
    std::function<void(QWidget* sender)> showIconMenu;
    std::function<void(QWidget* sender)> showCounts;
    std::function<void(QWidget* sender)> showScaleMenu;
    std::function<void(QWidget* sender)> showRotateMenu;
    std::function<void(QWidget* sender)> selectPattern;
    std::function<void(QWidget* sender)> selectLines;
    std::function<void(QWidget* sender)> selectCircles;
    std::function<void(PressAndHold* gesture)> showPatternMenu;
    std::function<void(PressAndHold* gesture)> showLinesMenu;
    std::function<void(PressAndHold* gesture)> showShapeMenu;
    std::function<void(PressAndHold* gesture)> selectColorWithGestureRecognizer;
};

class ToolbarDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 200;       // Pattern, Lines, Shape
    static constexpr int kColorHoldMs = 400;  // the colour well

    explicit ToolbarDelegate(QObject* parent = nullptr);
    ~ToolbarDelegate() override;

    QSize imageSize{32, 32};
    QPointer<QToolButton> countButton;
    QPointer<ToolbarItem> patternTool;
    QPointer<ToolbarItem> linesTool;
    QPointer<ToolbarItem> ballsTool;
    QPointer<ToolbarItem> scaleTool;
    QPointer<ToolbarItem> rotateTool;
    PatternMode patternMode = PatternMode::shape;
    std::shared_ptr<Pattern> anglePattern = std::make_shared<Pattern>();
    ShapeMode shapeMode = ShapeMode::polygon;
    QPointer<ColorWell> colorWell;
    ToolbarActions actions;

    const std::vector<std::string>& identifiers() const { return toolbar::identifierLists().allowed; }

    // The item of an identifier, made on first request and the same ever
    // after; spacers are the toolbar's own and get none.
    ToolbarItem* item(const std::string& identifier);
    // The item of a tile kind, made when needed; none for the copied-group
    // kind, which the toolbar never offers.
    ToolbarItem* toolbarItem(Shapes kind);
    // The item made so far for an identifier, or none.
    ToolbarItem* existingItem(const std::string& identifier) const;

    std::shared_ptr<const Pattern> patternForTool() const;
    void updatePatternToolImages();
    void updateAngleToolImages();
    void updateBallsToolImage();

private:
    ToolbarItem* makeItem(const std::string& identifier);
    ToolButton* makeButton(ToolbarItem* item, QSize size);

    std::map<std::string, QPointer<ToolbarItem>, std::less<>> toolBarItems_;
};

// The toolbar's defaults in the application's QSettings (or the given ones),
// as UTF-8 strings in Unicode, so every identifier comes back as stored.
class AppSettings : public toolbar::Settings {
public:
    explicit AppSettings(QSettings* settings = nullptr) : settings_(settings) {}
    std::optional<std::vector<std::string>> stringList(std::string_view key) const override;
    void setStringList(std::string_view key, const std::vector<std::string>& value) override;

private:
    QSettings* settings_;
};

// The toolbar: shows the model's list, the delegate's items with text under
// the pictures, and offers the customisation dialog from its context menu.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    Toolbar(ToolbarDelegate* delegate, toolbar::Model* model, QWidget* parent = nullptr);
    ~Toolbar() override;

    ToolbarDelegate* delegate() const { return delegate_; }
    toolbar::Model* model() const { return model_; }

    // Shows the model's current list again.
    void reload();
    // The shown identifiers, spacers included, in order.
    std::vector<std::string> shownIdentifiers() const;

    void setSelectedItemIdentifier(const std::string& identifier);

    // The dialog that edits the shown list; accepting it stores the list.
    QDialog* makeCustomizationDialog();
    void runCustomizationPalette();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void clear();

    QPointer<ToolbarDelegate> delegate_;
    toolbar::Model* model_;
    std::vector<std::string> shown_;
};

}  // namespace tavrik::chrome
