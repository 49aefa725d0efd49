#pragma once
// A ticket-number label of the panel that draws at the panel's zoom: its font, text and
// colour stay those of the 1x label (what the numbering and the options set), and at
// zoom k the text is drawn k times as large into its k-times place, as sharp as text of
// that size.

#include <QLabel>

namespace zarumina {

class ZoomLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZoomLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    int zoom() const { return zoom_; }
    void setZoom(int k);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int zoom_ = 1;
};

}  // namespace zarumina
