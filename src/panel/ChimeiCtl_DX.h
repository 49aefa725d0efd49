#pragma once
// The dot-matrix stop-name line: 8 cells of 18 x 18 dots at a 3-pixel pitch, 432 x 56
// pixels, with the optional "次は" prefix, and a scroll for names too long for the line.

#include "platform/Color.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace zarumina {

class ISleeper;

class ChimeiCtl_DX : public QWidget {
    Q_OBJECT
public:
    // sleeper: the pause before a long name re-enters, and the yields.
    explicit ChimeiCtl_DX(ISleeper& sleeper, QWidget* parent = nullptr);
    ~ChimeiCtl_DX() override;

    Bgr BackColor() const;
    void setBackColor(Bgr c);  // erases the line until the next SetChimei
    Bgr ForeColor() const;
    void setForeColor(Bgr c);
    int16_t Speed() const;
    void setSpeed(int16_t v);
    int32_t ScrollStartWait() const;
    void setScrollStartWait(int32_t ms);
    int16_t Mode() const;
    void setMode(int16_t v);
    int16_t Appearance() const;
    void setAppearance(int16_t v);
    int16_t FontMode() const;
    void setFontMode(int16_t v);
    bool FontBold() const;
    void setFontBold(bool v);
    int16_t TsugiwaMode() const;
    void setTsugiwaMode(int16_t v);  // outside 0..2 -> 0
    Bgr TsugiwaColor() const;
    void setTsugiwaColor(Bgr c);
    int16_t TsugiwaFontMode() const;
    void setTsugiwaFontMode(int16_t v);
    bool TsugiwaBold() const;
    void setTsugiwaBold(bool v);

    // Clears the line and shows text, with the prefix when TsugiwaMode() is not 0.
    // Returns at once; a name too long for the line scrolls from the event loop until the
    // next non-empty SetChimei.
    void SetChimei(QString& text);
    void Refresh();

    // The text of the last SetChimei (empty after the empty text).
    QString text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zarumina
