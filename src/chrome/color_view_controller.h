#pragma once

// The colour popover's controller: nine colour wells, one per document
// colour, whose picks go to the document's undoable colour setters; fields of
// the line, outer line and border widths beside their colours; two toggles
// (tile border on and off, page background clear or opaque); and, while
// shown, a tool strip of eight colour pickers that act like the wells. While
// shown, the wells, fields and pickers follow the document.

#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "chrome/color_well.h"
#include "chrome/drawn_icon.h"
#include "chrome/popover_view_controller.h"
#include "chrome/simple_popovers.h"
#include "platform/color.h"
#include "platform/touch_bar.h"

class QColor;

namespace tavrik {
class Document;
}

namespace tavrik::chrome {

// The document colours, in the order of the wells.
enum class ColorSlot { shape, fill, fill2, stroke, stroke2, shadow, shadow2, border, background };
inline constexpr int kColorSlotCount = 9;

class ColorViewController : public PopOverViewController, public touch::TouchBarProvider, public touch::TouchBarDelegate {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Color View Controller";

    explicit ColorViewController(QObject* parent = nullptr);
    ~ColorViewController() override;

    // The well of a colour; null until the view loads.
    ColorWell* well(ColorSlot slot) const { return wells_[size_t(slot)]; }
    // The width fields; null until the view loads.
    QPointer<QDoubleSpinBox> lineWidthField, lineWidth2Field, borderWidthField;

    // The action of a well or picker: the well takes the sender's colour, then
    // the represented document's setter applies it. The second shadow colour
    // has a well and no picker; its well sets the document's second shadow.
    void colorAction(ColorSlot slot, const Color& senderColor);
    // Border width above 0 becomes 0, anything else 2.
    void toogleBorderWidth();
    // Background alpha above 0 becomes 0, anything else 1, keeping red, green and blue.
    void toogleBackgroundAlpha();

    // The wells show the document's colours each time the popover opens.
    void viewWillAppear() override;
    void viewDidDisappear() override;

    // The tool strip's bar and its items (eight pickers; none without a document).
    std::shared_ptr<touch::TouchBar> touchBar() override;
    std::shared_ptr<touch::TouchBar> makeTouchBar();
    std::shared_ptr<touch::Item> makeItem(touch::TouchBar& bar, const std::string& identifier) override;

    // The customization identifier and the eight item identifiers, in bar order.
    static const std::string& colorsIdentifier();
    static const std::array<std::string, 8>& itemIdentifiers();

protected:
    QWidget* loadView() override;

private:
    void wellPicked(ColorWell* well, const QColor& color);
    void showDocumentColors();
    void showDocumentColor(ColorSlot slot);

    std::array<QPointer<ColorWell>, kColorSlotCount> wells_{};
    std::array<std::weak_ptr<touch::ColorPickerItem>, kColorSlotCount> pickers_{};
    std::shared_ptr<touch::TouchBar> bar_;
    Bindings bindings_;
};

// The colour a document holds for a slot, and its setter (undoable).
Color documentColor(const Document& document, ColorSlot slot);
void setDocumentColor(Document& document, ColorSlot slot, const Color& color);

}  // namespace tavrik::chrome
