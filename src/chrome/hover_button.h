#pragma once

// The push button of the mode popovers: it lights up while the pointer is
// over it, with the selection colour behind it and its highlighted image,
// and goes back to a clear background and its normal image on leaving.

#include <QIcon>
#include <QPushButton>

namespace tavrik::chrome {

class Button : public QPushButton {
    Q_OBJECT
public:
    enum class BackgroundStyle { normal = 0, emphasized = 1 };

    explicit Button(QWidget* parent = nullptr);

    // Plain stored images: setting one changes nothing shown; a null icon
    // stands for none.
    QIcon normalImage;
    QIcon highlightImage;

    // Starts reacting to the pointer, with rounded corners; controllers call
    // it once the button is set up, as a loaded scene would.
    void awakeFromNib();

    // The hover step: background style and colour, then the image that goes
    // with the style, when there is one.
    void setHover(BackgroundStyle style, const QColor& color);
    BackgroundStyle backgroundStyle() const { return style_; }
    QColor hoverColor() const { return color_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool tracking_ = false;
    double cornerRadius_ = 0;
    BackgroundStyle style_ = BackgroundStyle::normal;
    QColor color_ = Qt::transparent;
};

}  // namespace tavrik::chrome
