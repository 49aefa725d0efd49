#pragma once
// A scroll bar whose ends carry the values, in either order.
#include <QScrollBar>

namespace zarumina {

// A horizontal scroll bar whose two ends carry the given values, in either order. With
// the left end greater than the right one the value grows towards the left, and still
// the arrows and the track move the thumb towards the side they stand on, with the value
// following the thumb: left 2000, right 1 gives 2000 at the left end, and "▶" lowers it.
//
// Value() and setValue() speak in those values (setValue hides QScrollBar's, which
// counts positions from the left end); ValueChanged reports a change from the user or
// from code.
class EndsScrollBar : public QScrollBar {
    Q_OBJECT
public:
    EndsScrollBar(int leftValue, int rightValue, QWidget* parent = nullptr);
    int Value() const;
    void setValue(int v);  // clamped to the ends
    int leftValue() const { return left_; }
    int rightValue() const { return right_; }
signals:
    void ValueChanged(int value);

private:
    int toValue(int position) const;
    int toPosition(int value) const;
    int left_;
    int right_;
};

}  // namespace zarumina
