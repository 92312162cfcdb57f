#pragma once

// The popovers whose controls only work on the represented document: scale,
// rotate, bitmap export, colouring from the background image, and the counts.
// Their controls are bound to the document's keys while the popover is
// shown; a control shows every store of its key, and a value shown by the
// binding is never sent back (no feedback). Requests that belong to the
// window (reset, close, export) are signals the window controller answers.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <memory>
#include <vector>

#include "chrome/popover_view_controller.h"
#include "platform/observable.h"

namespace tavrik {
class Document;
}

namespace tavrik::chrome {

// A slider of doubles in steps of a tenth. Only the user's moves are
// announced: a value shown from the model, or clamped by a new range, is not.
class DoubleSlider : public QSlider {
    Q_OBJECT
public:
    explicit DoubleSlider(QWidget* parent = nullptr);
    double minValue() const;
    double maxValue() const;
    void setMinValue(double value);
    void setMaxValue(double value);
    double doubleValue() const;
    void setDoubleValue(double value);  // shows it; announces nothing

signals:
    void doubleValueChanged(double value);
};

// A number field applies what is typed when editing ends (Return, Enter or
// leaving the field), not at every key; its arrows still step at once.
void applyWhenEditingEnds(QAbstractSpinBox* field);

// Bindings of one showing; dropped when the popover closes.
class Bindings {
public:
    template <class B>
    B* add(std::unique_ptr<B> binding) {
        B* raw = binding.get();
        held_.push_back(std::shared_ptr<void>(std::move(binding)));
        return raw;
    }
    // The owner of the controls' connections of this showing.
    QObject* freshContext(QObject* owner) {
        clear();
        context_ = new QObject(owner);
        return context_;
    }
    void clear() {
        delete context_.data();
        held_.clear();
    }
    bool empty() const { return held_.empty(); }

private:
    std::vector<std::shared_ptr<void>> held_;
    QPointer<QObject> context_;
};

// Binds a slider and a number field (either may be null) to a double key of
// the document for one showing; the controls' connections belong to `context`.
void bindDouble(Bindings& bindings, Document& doc, const char* key, double (Document::*get)() const,
                void (Document::*set)(double), DoubleSlider* slider, QDoubleSpinBox* field, QObject* context);

// A popover with one slider and number field bound to a double key of the
// document, and a Reset button the window answers.
class SliderKeyViewController : public PopOverViewController {
    Q_OBJECT
public:
    // May be unconnected.
    QPointer<DoubleSlider> slider;
    QPointer<QDoubleSpinBox> field;

    void viewWillAppear() override;
    void viewDidDisappear() override;

signals:
    void resetRequested();

protected:
    struct Controls {
        QString label;
        const char* sliderName;
        double sliderMin, sliderMax;
        const char* fieldName;
        double fieldMin, fieldMax;
        QString suffix;
        const char* key;
        double (Document::*get)() const;
        void (Document::*set)(double);
    };
    SliderKeyViewController(Controls controls, QObject* parent);
    QWidget* loadView() override;

private:
    Controls controls_;
    Bindings bindings_;
};

class ScaleViewController : public SliderKeyViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Scale View Controller";
    explicit ScaleViewController(QObject* parent = nullptr);
};

// The window sets the slider's range before every showing.
class RotateViewController : public SliderKeyViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Rotate View Controller";
    explicit RotateViewController(QObject* parent = nullptr);
};

class ExportViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Export View Controller";
    explicit ExportViewController(QObject* parent = nullptr);

    QPointer<QSpinBox> widthField;
    QPointer<QSpinBox> heightField;
    QPointer<QDoubleSpinBox> scaleField;
    QPointer<QCheckBox> alphaBox;

    void viewWillAppear() override;
    void viewDidDisappear() override;

signals:
    void exportRequested();  // the document's bitmap export
    void closeRequested();

protected:
    QWidget* loadView() override;

private:
    Bindings bindings_;
};

class ChangeColorsViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Change Colors View Controller";
    explicit ChangeColorsViewController(QObject* parent = nullptr);

signals:
    void changeColorsRequested();  // the canvas colours its tiles from the image
    void closeRequested();

protected:
    QWidget* loadView() override;
};

// A plain controller: it forwards no pointer moves.
class CountViewController : public ContentController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Count View Controller";
    explicit CountViewController(QObject* parent = nullptr);

    // Reads the document's counts again; nothing without one. While shown
    // it also follows the marks.
    void refresh();
    void viewWillAppear() override;
    void viewDidDisappear() override;

    QPointer<QLabel> shapeCountLabel, selectedShapeCountLabel, edgeCountLabel, vertexCountLabel, perimeterLabel;
    QPointer<QWidget> selectedRow;

protected:
    QWidget* loadView() override;

private:
    Observation marks_;
};

}  // namespace tavrik::chrome
