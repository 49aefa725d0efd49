/*
 * Passes every primitive except the focus rectangle on to a base style of the application's kind,
 * and draws that one itself from the option's palette.
 */
#include "platform/FocusFrameStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace zarumina {

// QProxyStyle takes ownership of its base, so it gets a new instance by name instead of the
// application's own style object.
FocusFrameStyle::FocusFrameStyle(QObject* owner)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(owner);
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // As the style does: shown once the keyboard has moved the focus in the window.
    if (!(option->state & State_KeyboardFocusChange)) return;
    // A selected row has the highlight behind it, so its frame takes the text colour that goes
    // with that.
    const QPalette::ColorRole role = !qobject_cast<const QAbstractItemView*>(widget)
                                         ? QPalette::WindowText
                                     : option->state & State_Selected ? QPalette::HighlightedText
                                                                      : QPalette::Text;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(role), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom edges, hence the
    // -1.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace zarumina
