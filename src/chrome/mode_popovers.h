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

class LinesViewController : public PopOverViewController {
    Q_OBJECT
public:
    static constexpr const char* kSceneName = "Lines View Controller";
    explicit LinesViewController(QObject* parent = nullptr);

    QPointer<QWidget> stackView;
    QPointer<QLabel> angleTextField;  // the scene's, never touched here
    QPointer<QWidget> angle2view;

    virtual void update();
    void viewWillAppear() override;

protected:
    QWidget* loadView() override;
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
