#pragma once

// The three popovers that switch a document's display modes. Each is a
// stack of buttons whose tags name the modes; the controllers keep the
// buttons' on states, visibility and preview pictures in step with the
// represented document, and a button's click is the document's own action
// for its tag. The stack's arranged subviews are the widgets of its layout,
// in order; a button's tag is its "tag" property.

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <vector>

#include "chrome/popover_view_controller.h"
#include "chrome/simple_popovers.h"

namespace tavrik::chrome {

// The widgets of a stack's layout, in order; empty without a layout.
std::vector<QWidget*> arrangedSubviews(const QWidget* stack);
int tagOf(const QObject* object);
void setTag(QObject* object, int tag);

class PatternViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Pattern View Controller";
    explicit PatternViewController(QObject* parent = nullptr);

    QPointer<QWidget> stackView;  // may be unconnected

    virtual void update();
    void viewWillAppear() override;

protected:
    QWidget* loadView() override;
};

// Also the angle family's control: a slider of the first pattern angle with
// the angle's degree text beside it, bound to the document while shown and
// enabled while the document shows the angle family. The second angle's
// view is kept hidden.
class LinesViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Lines View Controller";
    explicit LinesViewController(QObject* parent = nullptr);

    QPointer<QWidget> stackView;
    QPointer<QLabel> angleTextField;  // shows the document's degree text
    QPointer<QWidget> angle2view;
    QPointer<DoubleSlider> angleSlider;
    QPointer<DoubleSlider> angle2Slider;

    virtual void update();
    void viewWillAppear() override;
    void viewDidDisappear() override;

protected:
    QWidget* loadView() override;

private:
    QPointer<QWidget> angleView_;
    Bindings bindings_;
};

class ShapeViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Shape View Controller";
    explicit ShapeViewController(QObject* parent = nullptr);

    QPointer<QWidget> stackView;

    virtual void update();
    void viewWillAppear() override;

protected:
    QWidget* loadView() override;
};

}  // namespace tavrik::chrome
