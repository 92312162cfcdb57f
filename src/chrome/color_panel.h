#pragma once

// The one colour panel of the process: a non-modal colour dialog with alpha
// that edits the colour of the active colour well. Only one well is active
// at a time; activating a well lets go of the previous one, and closing the
// panel lets go of the active well. A pick goes to
// the active well, then `picked` names it. A press and drag inside the panel
// is one drag and makes one undo step: after the drag's first pick, the
// well's document takes no undo registrations while the pick is applied, so
// undo goes back to where the drag began and redo to where it ended. Each
// of those picks still counts as a change of the document, and the drag is
// a gesture of its document: no autosave writes a colour of its middle.

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QColorDialog;

namespace tavrik {
class Document;
}

namespace tavrik::chrome {

class ColorWell;

class ColorPanel : public QObject {
    Q_OBJECT
public:
    static ColorPanel& shared();

    // The wells the panel manages: activating one deactivates the others.
    // `document` names the document the well's picks change, if any.
    void attach(ColorWell* well, std::function<Document*()> document = {});
    ColorWell* activeWell() const { return active_; }

    // Shows the panel with `color` for a receiver that is not a well (a tool
    // strip picker); a later activation of a well replaces it.
    void edit(const QColor& color, std::function<void(const QColor&)> receiver);

    QColorDialog* dialog();
    bool isShown() const;
    void close();

    // What the user does in the panel; tests call these too.
    void setCurrentColor(const QColor& color);
    void beginDrag();
    void endDrag();

signals:
    void picked(tavrik::chrome::ColorWell* well, const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorPanel();
    void wellActiveChanged(ColorWell* well, bool active);
    void panelClosed();
    void colorChosen(const QColor& color);

    QPointer<QColorDialog> dialog_;
    QPointer<ColorWell> active_;
    std::function<void(const QColor&)> receiver_;
    Document* documentOf(const ColorWell* well) const;
    // The drag's gesture ends on the document of the well it began on.
    void endGesture();

    std::map<const ColorWell*, std::function<Document*()>> documents_;
    QPointer<ColorWell> gestureWell_;
    unsigned coalescedDrag_ = 0;
    bool settingColor_ = false;
    bool dragging_ = false;
    // Counts the drags begun, so a pick can tell whether it is its drag's first.
    unsigned dragNumber_ = 0;
};

}  // namespace tavrik::chrome
