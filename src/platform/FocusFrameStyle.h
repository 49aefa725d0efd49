#pragma once
// A focus frame that shows on any colours.
#include <QProxyStyle>

namespace zarumina {

// The application's style with a focus frame that shows on any colours: a dotted
// rectangle in the text colour of what has the focus (a check box's caption, a list's
// current item), where the style's own frame is a faint tint. Given to the controls that
// have no drawing of their own.
class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FocusFrameStyle(QObject* owner);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace zarumina
