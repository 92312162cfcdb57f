#pragma once

// The controller of a document window: the window itself, with the canvas
// view as its content, and the window's tool state — the selected tile
// kinds, the pattern mode, the two pattern angles, the angle pattern and the
// shape mode. Every store of that state is pushed on at once (also when the
// value did not change): into the canvas where the canvas draws it, and to
// the chrome (toolbar, palette, popovers) through the signals below.

#include <QMainWindow>

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "canvas/canvas_types.h"
#include "document/document_links.h"
#include "document/qt/menus.h"
#include "tiling/modes.h"
#include "tiling/pattern.h"
#include "tiling/shapes.h"

namespace tavrik {

namespace qt {
class View;
}

class WindowController : public QMainWindow, public WindowControllerInterface, public DocumentWindowController {
    Q_OBJECT

public:
    // Makes the window with its canvas view and the canvas controller; the
    // scheduler defaults to the canvas's own neighbour queue.
    explicit WindowController(std::unique_ptr<NeighborScheduler> scheduler = nullptr, QWidget* parent = nullptr);
    ~WindowController() override;

    qt::View* view() const { return view_; }
    ViewController* canvas() const;

    // --- Tool state ------------------------------------------------------
    std::vector<Shapes> selectedTools() const override { return selectedTools_; }
    void setSelectedTools(const std::vector<Shapes>& tools) override;
    void selectedToolsDidChange();

    PatternMode patternMode() const override { return patternMode_; }
    void setPatternMode(PatternMode mode) override;
    void patternModeDidChange() override;

    double patternAngle() const override { return patternAngle_; }
    void setPatternAngle(double degrees) override;
    void patternAngleDidChange() override;
    double patternAngle2() const override { return patternAngle2_; }
    void setPatternAngle2(double degrees) override;
    void patternAngle2DidChange() override;

    ShapeMode shapeMode() const override { return shapeMode_; }
    void setShapeMode(ShapeMode mode) override;
    void updateShapePopover() override;

    // The preview angle pattern, shared with the toolbar.
    const std::shared_ptr<Pattern>& anglePattern() const { return anglePattern_; }
    void anglePatternDidChange(const Pattern& pattern) override;

    // --- What the canvas tells the chrome ----------------------------------
    void setCountTitle(const std::string& title) override;
    void setToolbarItemLabel(Shapes kind, const std::string& label) override;
    void updatePalette() override;
    bool isColorWellActive() const override { return colorWellActive_; }
    void setColorWellActive(bool active) { colorWellActive_ = active; }
    void setTouchBarItem(std::any item) override { touchBarItem_ = std::move(item); }
    const std::any& touchBarItem() const { return touchBarItem_; }
    // Until the window has its colour popover, a colour dialog stands in for it.
    void showColorPopover() override;
    QWidget* colorChooser() const { return colorChooser_; }
    std::string documentDisplayName() const override;
    void setScaleToolLabel(const std::string& label) override;
    void setRotateToolLabel(const std::string& label) override;

    // --- Restorable state --------------------------------------------------
    std::vector<Shapes> selectedToolKinds() const override { return selectedTools_; }
    // The tile palette's category (0 to 8), kept here so that a restored
    // value waits for the palette; the palette follows toolCategoryChanged.
    int64_t toolCategory() const override { return toolCategory_; }
    void setToolCategory(int64_t category) override;

    // The window's actions: its menus, toolbar and canvas send them here.
    ActionRouter& actions() { return actions_; }
    const ActionRouter& actions() const { return actions_; }

    // Asked when the user closes the window; false keeps it open. Without a
    // hook the window closes.
    void setCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // The window is going: stop the canvas's background search.
    void windowWillClose();

signals:
    // For the toolbar, the tile palette and the popovers.
    void selectedToolsChanged();
    void patternModeChanged();
    void patternAngleChanged();
    void patternAngle2Changed();
    void anglePatternChanged();
    void shapeModeChanged();
    void shapePopoverNeedsUpdate();
    void countTitleChanged(const QString& title);
    void toolbarItemLabelChanged(int kindRawValue, const QString& label);
    void paletteNeedsUpdate();
    void scaleToolLabelChanged(const QString& label);
    void rotateToolLabelChanged(const QString& label);
    void toolCategoryChanged();
    void windowClosing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ActionRouter actions_;
    qt::View* view_ = nullptr;
    std::vector<Shapes> selectedTools_{Shapes::decagon};
    PatternMode patternMode_ = PatternMode::shape;
    double patternAngle_ = 90;
    double patternAngle2_ = 0;
    ShapeMode shapeMode_ = ShapeMode::polygon;
    int64_t toolCategory_ = 1;  // the Tavrik tiles
    std::shared_ptr<Pattern> anglePattern_ = std::make_shared<Pattern>();
    std::any touchBarItem_;
    bool colorWellActive_ = false;
    bool closed_ = false;
    std::function<bool()> closeHandler_;
    QWidget* colorChooser_ = nullptr;
};

}  // namespace tavrik
