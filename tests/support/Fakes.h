#pragma once
// Fakes of every boundary of a run: message boxes, sleeper and clock, sound, speech, the
// speech settings dialog and the companion library.

#include "support/ControlFakes.h"
#include "support/PlatformFakes.h"
#include "support/SoundFakes.h"
#include "windows/Companion.h"
#include "windows/SpeechSettingsDialog.h"

namespace zarumina::test {

class FakeSpeechSettings final : public ISpeechSettingsUi {
public:
    void showSpeechSettings(QWidget* owner, const QString& title) override {
        dialogOwner = owner;
        dialogTitle = title;
        ++shows;
    }
    QWidget* dialogOwner = nullptr;
    QString dialogTitle;
    int shows = 0;
};

// Answers the digit settings dialog with preset values; records the other calls.
class FakeCompanion final : public ICompanion, public DigitDialogAnswer {
public:
    int32_t Call_dlg100(QWidget*, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override {
        return answer(keta, zeroMode, shift, fillZero);
    }
    void Call_dlg110(QWidget*, int32_t, const QString& text) override {
        versionTexts.push_back(text);
    }
    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice*, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override {
        draws.push_back({pluginFile, stopName, dateText, timeText, routeNumber, ticketNumber, row,
                         companyIndex});
    }

    QStringList versionTexts;
    struct Draw {
        QString plugin, stopName, date, time;
        int32_t route;
        int16_t ticket, row, company;
    };
    std::vector<Draw> draws;
};

}  // namespace zarumina::test
