#pragma once
// The ticket preview picture: a white image that a ticket plugin draws on, kept so that
// it can be copied to the clipboard as it is.

#include <QImage>
#include <QWidget>

namespace zarumina {

class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent);
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void clear();  // to the background colour (white), at the widget's size
signals:
    void rightPressed(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QImage image_;
};

}  // namespace zarumina
