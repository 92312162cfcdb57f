#pragma once

// The controller of a document window: the window itself, with its toolbar
// above the canvas view, the eleven popovers of the toolbar and menus, and
// the window's tool state — the selected tile kinds, the pattern mode, the
// two pattern angles, the angle pattern and the shape mode. Every store of
// that state is pushed on at once (also when the value did not change): to
// the toolbar, the canvas, the mode popovers and the tile palette, and
// through the signals below to anyone else who listens.

#include <QMainWindow>
#include <QPointer>

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "chrome/popover.h"
#include "chrome/toolbar.h"
#include "chrome/toolbar_model.h"
#include "platform/observable.h"

#include "canvas/canvas_types.h"
#include "document/document_links.h"
#include "platform/qt/action_router.h"
#include "tiling/modes.h"
#include "tiling/pattern.h"
#include "tiling/shapes.h"

namespace tavrik {

class Document;

namespace qt {
class View;
}

namespace chrome {
class ChangeColorsViewController;
class CountViewController;
class ExportViewController;
class LinesViewController;
class PatternViewController;
class RepresentedDocument;
class RotateViewController;
class ScaleViewController;
class ShapeViewController;
class PressAndHold;
}  // namespace chrome

class WindowController : public QMainWindow, public WindowControllerInterface, public DocumentWindowController {
    Q_OBJECT

public:
    // Makes the window with its canvas view and the canvas controller; the
    // scheduler defaults to the canvas's own neighbour queue.
    explicit WindowController(std::unique_ptr<NeighborScheduler> scheduler = nullptr, QWidget* parent = nullptr);
    ~WindowController() override;

    qt::View* view() const { return view_; }
    ViewController* canvas() const;

    // The document is the canvas's: setting it binds the colour well to its
    // shape colour, hands it to the canvas and synchronises the canvas.
    Document* document() const;
    void setDocument(Document* document);

    // --- Chrome ------------------------------------------------------------
    chrome::ToolbarDelegate* toolbarDelegate() const { return toolbarDelegate_; }
    chrome::Toolbar* toolbar() const { return toolbar_; }
    // The toolbar item of a tile kind, made when needed (none for the group kind).
    chrome::ToolbarItem* toolbarItem(Shapes kind) const;

    // The popovers, in the window's table order.
    enum PopoverIndex {
        kColor, kCount, kIconMenu, kShape, kLines, kPattern, kScale, kRotate, kExport, kChangeColors, kColorPalette,
    };
    static constexpr int kPopoverCount = 11;
    chrome::Popover* popover(int index) const { return popovers_[size_t(index)]; }
    chrome::ContentController* contentController(int index) const { return controllers_[size_t(index)].get(); }
    chrome::Popover* colorPopOver() const { return popover(kColor); }
    chrome::Popover* exportPopOver() const { return popover(kExport); }
    chrome::Popover* changeColorsPopOver() const { return popover(kChangeColors); }
    chrome::PatternViewController* patternViewController() const;
    chrome::LinesViewController* linesViewController() const;
    chrome::ShapeViewController* shapeViewController() const;
    chrome::RotateViewController* rotateViewController() const;
    chrome::ScaleViewController* scaleViewController() const;
    chrome::ExportViewController* exportViewController() const;
    chrome::ChangeColorsViewController* changeColorsViewController() const;
    chrome::CountViewController* countViewController() const;
    chrome::ContentController* iconMenuViewController() const { return contentController(kIconMenu); }
    chrome::ContentController* colorViewController() const { return contentController(kColor); }
    chrome::ContentController* colorPaletteViewController() const { return contentController(kColorPalette); }

    // The shared presenter: nothing when the popover is shown already, when
    // the anchor has no parent or the popover no content; otherwise the
    // popover shows the document, beside the anchor's parent.
    void showPopover(chrome::Popover* popover, QWidget* anchor, chrome::RectEdge preferredEdge);
    // At the sender when it is a button, else at the window's content.
    void showPopoverFromSender(QObject* sender, chrome::Popover* popover, chrome::RectEdge edge);
    // The window's content view: the canvas view.
    QWidget* contentView() const;

    // Openers; gesture openers act on "began" only.
    void showIconMenu(QObject* sender);
    void showColorPalette(QObject* sender);
    void showScaleMenu(QObject* sender);
    void showCounts(QObject* sender);
    void showRotateMenu(QObject* sender);
    void showPatternMenu(chrome::PressAndHold* gesture);
    void showLinesMenu(chrome::PressAndHold* gesture);
    void showShapeMenu(chrome::PressAndHold* gesture);
    void selectColorWithGestureRecognizer(chrome::PressAndHold* gesture);
    void showColorPopover() override;
    void showRotatePopover(QObject* sender);
    void showExportPopover();
    void closeExport();
    void showChangeColorsPopover();
    void closeChangeColors();
    void popoverDidClose(chrome::Popover* popover);

    // Fixed values through the document's setters: 20, 0, 90 and 0.
    void resetScale();
    void resetRotation();
    void resetPatternAngle();
    void resetPatternAngle2();

    // --- Tool state ------------------------------------------------------
    std::vector<Shapes> selectedTools() const override { return selectedTools_; }
    void setSelectedTools(const std::vector<Shapes>& tools) override;
    void selectedToolsDidChange();

    // Each store pushes, also when the value is unchanged.
    PatternMode patternMode() const override { return patternMode_; }
    void setPatternMode(PatternMode mode) override;
    void patternModeDidChange();

    double patternAngle() const override { return patternAngle_; }
    void setPatternAngle(double degrees) override;
    void patternAngleDidChange();
    double patternAngle2() const override { return patternAngle2_; }
    void setPatternAngle2(double degrees) override;
    void patternAngle2DidChange();

    ShapeMode shapeMode() const override { return shapeMode_; }
    void setShapeMode(ShapeMode mode) override;
    void updateShapePopover() override;

    // The preview angle pattern: the canvas's own object, shared with the toolbar.
    const std::shared_ptr<Pattern>& anglePattern() const { return anglePattern_; }
    void anglePatternDidChange(std::shared_ptr<Pattern> pattern) override;

    // --- What the canvas tells the chrome ----------------------------------
    void setCountTitle(const std::string& title) override;
    void setToolbarItemLabel(Shapes kind, const std::string& label) override;
    void updatePalette() override;
    bool isColorWellActive() const override;
    void setTouchBarItem(std::any item) override { touchBarItem_ = std::move(item); }
    const std::any& touchBarItem() const { return touchBarItem_; }
    std::string documentDisplayName() const override;
    void setScaleToolLabel(const std::string& label) override;
    void setRotateToolLabel(const std::string& label) override;

    // --- Restorable state --------------------------------------------------
    std::vector<Shapes> selectedToolKinds() const override { return selectedTools_; }
    // The tile palette's category (0 to 8); a restored one is stored in the
    // palette before its view exists.
    int64_t toolCategory() const override;
    std::string selectedToolbarItem() const override;
    // An identifier of no item the toolbar can select is ignored.
    void setSelectedToolbarItem(const std::string& identifier) override;
    void setToolCategory(int64_t category) override;

    // The window's actions: its menus, toolbar and canvas send them here.
    ActionRouter& actions() { return actions_; }
    const ActionRouter& actions() const { return actions_; }

    // Asked when the user closes the window; false keeps it open. Without a
    // hook the window closes.
    void setCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // The window is going: stop the canvas's background search, close the
    // shown popovers (their close effects run) and stop hearing from them.
    void windowWillClose();

signals:
    // For the toolbar, the tile palette and the popovers.
    void selectedToolsChanged();
    void patternModeChanged();
    void patternAngleChanged();
    void patternAngle2Changed();
    void anglePatternChanged();
    void shapeModeChanged();
    void countTitleChanged(const QString& title);
    void toolbarItemLabelChanged(int kindRawValue, const QString& label);
    void paletteNeedsUpdate();
    void windowClosing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void installToolbar();
    void instantiatePopovers();
    void registerWindowActions();
    void connectToolbarActions();
    void showGesturePopover(chrome::PressAndHold* gesture, int index);
    void refreshModePopovers();
    template <class T>
    T* typedController(int index) const;

    ActionRouter actions_;
    qt::View* view_ = nullptr;
    std::unique_ptr<toolbar::Model> toolbarModel_;
    QPointer<chrome::ToolbarDelegate> toolbarDelegate_;
    QPointer<chrome::Toolbar> toolbar_;
    std::array<chrome::Popover*, kPopoverCount> popovers_{};
    std::array<std::unique_ptr<chrome::ContentController>, kPopoverCount> controllers_;
    chrome::RepresentedDocument* represented_ = nullptr;
    std::unique_ptr<Binding<Color>> colorWellBinding_;
    std::vector<Shapes> selectedTools_{Shapes::decagon};
    PatternMode patternMode_ = PatternMode::shape;
    double patternAngle_ = 90;
    double patternAngle2_ = 0;
    ShapeMode shapeMode_ = ShapeMode::polygon;
    std::shared_ptr<Pattern> anglePattern_ = std::make_shared<Pattern>();
    std::any touchBarItem_;
    bool closed_ = false;
    std::function<bool()> closeHandler_;
};

}  // namespace tavrik
