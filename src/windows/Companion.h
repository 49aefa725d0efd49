#pragma once
// The companion library: dialogs and the ticket-plugin bridge that the windows call.
// Behind an interface so that tests answer dialogs without opening a window.

#include "controls/K_Degit.h"

#include <QString>

#include <cstdint>

class QWidget;
class QPaintDevice;

namespace zarumina {

// Call_dlg100, the digit settings dialog, is the digit control's own interface.
class ICompanion : public IDigitSettingsDialog {
public:
    // A modal box showing text (lines split by CR LF); returns when it is closed.
    virtual void Call_dlg110(QWidget* owner, int32_t kind, const QString& text) = 0;

    // Draws the numbered ticket of a stop onto target with the plugin in pluginFile.
    // stopName and dateText may be changed by the plugin; the caller takes them back.
    virtual void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target,
                                  QString& stopName, QString& dateText, const QString& timeText,
                                  int32_t routeNumber, int16_t ticketNumber, int16_t row,
                                  int16_t companyIndex) = 0;
};

// The real library: Qt dialogs of our own. The ticket plugins are not here yet: drawing
// a ticket leaves the preview as it is.
class Companion final : public ICompanion {
public:
    int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override;
    void Call_dlg110(QWidget* owner, int32_t kind, const QString& text) override;
    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override;
};

}  // namespace zarumina
