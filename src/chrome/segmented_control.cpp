/*
 * Keeps a row of tool buttons, their menus and the selected index in step. Buttons and menus sit
 * in two vectors of equal length, and a button's id in the exclusive group is its index there.
 * User clicks arrive through the group and changes by code through setSelectedSegment; both store
 * the selection before they emit, so a handler reads the new one.
 */
#include "chrome/segmented_control.h"

#include <QHBoxLayout>

namespace tavrik {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        // Clicking the segment that is already selected emits activated alone, so its action can
        // be repeated without a selection change.
        const bool changed = id != selected_;
        selected_ = id;
        if (changed) emit selectedSegmentChanged(id);
        emit activated(id);
    });
}

// Each menu goes before its button, which is its parent.
SegmentedControl::~SegmentedControl() {
    while (!buttons_.empty()) removeLastSegment();
}

void SegmentedControl::removeLastSegment() {
    QToolButton* button = buttons_.back();
    // The button lets go of the menu before pop_back destroys it, and the menu goes before the
    // button, whose deletion would otherwise delete it as a child while menus_ still owned it.
    button->setMenu(nullptr);
    menus_.pop_back();
    group_.removeButton(button);
    delete button;
    buttons_.pop_back();
}

void SegmentedControl::setSegmentCount(int count) {
    count = std::max(0, count);
    while (segmentCount() > count) removeLastSegment();
    while (segmentCount() < count) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setPopupMode(QToolButton::DelayedPopup);
        // The id is the count before push_back, so three segments get 0, 1 and 2. Removing from
        // the end only keeps ids and indexes equal.
        group_.addButton(button, segmentCount());
        layout()->addWidget(button);
        buttons_.push_back(button);
        menus_.push_back(nullptr);
    }
    // Shrinking from 4 to 2 with segment 3 selected leaves -1. With nothing selected, -1 is below
    // any count and nothing is emitted.
    if (selected_ >= count) {
        selected_ = -1;
        emit selectedSegmentChanged(-1);
    }
}

void SegmentedControl::setLabel(int segment, const QString& label) {
    if (valid(segment)) buttons_[size_t(segment)]->setText(label);
}

void SegmentedControl::setToolTip(int segment, const QString& toolTip) {
    if (valid(segment)) buttons_[size_t(segment)]->setToolTip(toolTip);
}

void SegmentedControl::setImage(int segment, const QIcon& image) {
    if (!valid(segment)) return;
    QToolButton* button = buttons_[size_t(segment)];
    button->setIcon(image);
    // The style follows the text present now, so a label meant to show beside the icon is set
    // before the image.
    button->setToolButtonStyle(image.isNull() ? Qt::ToolButtonTextOnly
                                              : (button->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon));
}

void SegmentedControl::setMenu(int segment, std::unique_ptr<QMenu> menu) {
    if (!valid(segment)) return;
    // A menu of the control's own: a popover holding the control counts a
    // press in it as a press inside. The control still owns it.
    if (menu) menu->setParent(buttons_[size_t(segment)], menu->windowFlags());
    // The button takes the new menu first; the next assignment then destroys the old one.
    buttons_[size_t(segment)]->setMenu(menu.get());
    menus_[size_t(segment)] = std::move(menu);
}

QMenu* SegmentedControl::menu(int segment) const { return valid(segment) ? menus_[size_t(segment)].get() : nullptr; }

QToolButton* SegmentedControl::button(int segment) const { return valid(segment) ? buttons_[size_t(segment)] : nullptr; }

int SegmentedControl::selectedSegment() const { return selected_; }

void SegmentedControl::setSelectedSegment(int segment) {
    if (!valid(segment)) segment = -1;
    if (segment == selected_) return;
    if (segment < 0) {
        // An exclusive group cannot uncheck its last button directly.
        group_.setExclusive(false);
        if (QAbstractButton* checked = group_.checkedButton()) checked->setChecked(false);
        group_.setExclusive(true);
    } else {
        // setChecked sends no click, so the idClicked handler does not run and activated is not
        // emitted.
        buttons_[size_t(segment)]->setChecked(true);
    }
    selected_ = segment;
    emit selectedSegmentChanged(segment);
}

}  // namespace tavrik
