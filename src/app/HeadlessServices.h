#pragma once
// A set of services for running the program's windows without a desktop: the tools and
// the benchmarks build a run with it. Messages go to standard error, pauses cost
// nothing, there is no sound, no speech, no dialog and no file manager; the clock is
// the real one.

#include "app/Zarumina.h"
#include "platform/FolderOpener.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "windows/Companion.h"
#include "windows/SpeechSettingsDialog.h"

namespace zarumina {

// Prints each box's text to standard error and answers No or OK.
class StderrMessages final : public IMessageBox {
public:
    MsgResult show(QWidget* owner, const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
    int count = 0;
};

// Yields as the program does; sleeps return at once.
class NoPauseSleeper final : public ISleeper {
public:
    void sleepMs(int) override {}
    void yieldEvents() override;
};

class NoSpeech final : public ISpeech {
public:
    bool create() override { return false; }
    void release() override {}
    bool created() const override { return false; }
    void speak(const QString&) override {}
    void stop() override {}
    int32_t state() const override { return 0; }
};

class NoSpeechSettings final : public ISpeechSettingsUi {
public:
    void showSpeechSettings(QWidget*, const QString&, const RecordingsStatus&) override {}
};

// Dialogs are cancelled at once; tickets are drawn by the real library.
class HeadlessCompanion final : public ICompanion {
public:
    int32_t Call_dlg100(QWidget*, int16_t, int16_t&, int16_t&, int16_t&) override { return 0; }
    void Call_dlg110(QWidget*, int32_t, const QString&) override {}
    int32_t Call_dlg111(QWidget*, DialogDate&) override { return 0; }
    QString ZrwFileDlg(QWidget*, const std::vector<FileKind>&, const QString&,
                       const QString&) override {
        return {};
    }
    QString ZrwFolderDlg(QWidget*, const QString&, const QString&) override { return {}; }
    int32_t ZrwChooseColor(QWidget*, Bgr&, CustomColorTable&) override { return 0; }
    int32_t Zrv_GetPlgInfo(const QString& pluginFile, PluginInfo& info) override {
        return real_.Zrv_GetPlgInfo(pluginFile, info);
    }
    void Zrv_SetPlgComment(const QString& pluginFile, QString& comment) override {
        real_.Zrv_SetPlgComment(pluginFile, comment);
    }
    void Zrv_SetCorpAddList(const QString& pluginFile, QComboBox* list) override {
        real_.Zrv_SetCorpAddList(pluginFile, list);
    }
    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override;

private:
    Companion real_;
};

// No file manager: nothing is shown.
class NoFolderOpener final : public IFolderOpener {
public:
    bool openFolder(const QString&) override { return false; }
};

struct HeadlessServices {
    StderrMessages messages;
    NoPauseSleeper sleeper;
    SystemClock clock;
    NullSoundPlayer sound;
    NoSpeech speech;
    NoSpeechSettings speechSettings;
    HeadlessCompanion companion;
    NoFolderOpener folders;
    Services services() {
        return {&messages, &sleeper,        &clock,     &sound,
                &speech,   &speechSettings, &companion, &folders};
    }
};

}  // namespace zarumina
