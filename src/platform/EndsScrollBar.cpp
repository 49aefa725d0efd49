/*
 * Leaves QScrollBar counting positions upwards from 0 at the left end and converts to and from the
 * caller's values only at the edges, so a falling range needs no special drawing or input.
 */
#include "platform/EndsScrollBar.h"

#include <algorithm>

namespace zarumina {

EndsScrollBar::EndsScrollBar(int leftValue, int rightValue, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), left_(leftValue), right_(rightValue) {
    setRange(0, std::abs(right_ - left_));
    connect(this, &QScrollBar::valueChanged, this,
            [this](int position) { emit ValueChanged(toValue(position)); });
}

int EndsScrollBar::Value() const { return toValue(QScrollBar::value()); }

void EndsScrollBar::setValue(int v) { QScrollBar::setValue(toPosition(v)); }

int EndsScrollBar::toValue(int position) const {
    return right_ >= left_ ? left_ + position : left_ - position;
}

int EndsScrollBar::toPosition(int value) const {
    // With ends 2000 and 1, value 1500 gives position 500; 2500 gives -500, clamped to 0.
    const int position = right_ >= left_ ? value - left_ : left_ - value;
    return std::clamp(position, 0, maximum());
}

}  // namespace zarumina
