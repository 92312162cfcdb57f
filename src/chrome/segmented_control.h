#pragma once

// A row of exclusive segments, each a tool button that may carry a menu:
// a click selects the segment, pressing and holding opens its menu.

#include <QButtonGroup>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace tavrik {

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    ~SegmentedControl() override;

    void setSegmentCount(int count);
    int segmentCount() const { return int(buttons_.size()); }
    void setLabel(int segment, const QString& label);
    void setToolTip(int segment, const QString& toolTip);
    void setImage(int segment, const QIcon& image);
    // Replaces the segment's menu (the control keeps it); null removes it.
    void setMenu(int segment, std::unique_ptr<QMenu> menu);
    QMenu* menu(int segment) const;
    QToolButton* button(int segment) const;

    // -1 when no segment is selected. Setting it emits selectedSegmentChanged
    // only, not activated.
    int selectedSegment() const;
    void setSelectedSegment(int segment);

signals:
    // A segment chosen by the user.
    void activated(int segment);
    // Any change of the selected segment, by the user or by code.
    void selectedSegmentChanged(int segment);

private:
    bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }
    void removeLastSegment();

    QButtonGroup group_;
    std::vector<QToolButton*> buttons_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    int selected_ = -1;
};

}  // namespace tavrik
