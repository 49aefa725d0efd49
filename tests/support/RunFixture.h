#pragma once
// A whole run of the program on fakes: the three windows, headless and fast.

#include "support/Fakes.h"

#include "app/Zarumina.h"
#include "data/FareFile.h"
#include "operations/ApplyOptions.h"
#include "operations/Backlight.h"
#include "operations/ConsoleCommands.h"
#include "operations/PanelCommands.h"
#include "operations/PluginSelection.h"
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "operations/StopDisplay.h"
#include "operations/mdlK_Tape.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QTemporaryDir>

#include <memory>

namespace zarumina::test {

// The fakes of every service of a run, for a test that builds its run itself (on a
// settings file or with an access of its own).
struct FakeServices {
    FakeMessageBox messages;
    FakeSleeper sleeper;
    FakeClock clock;
    RecordingSoundPlayer sound;
    FakeSpeech speech;
    FakeSpeechSettings speechSettings;
    FakeCompanion companion;
    RecordingFolderOpener folders;
    Services services() {
        return {&messages, &sleeper,        &clock,     &sound,
                &speech,   &speechSettings, &companion, &folders};
    }
};

// The fakes are the fixture's own members (f.messages, f.sleeper, ...).
class RunFixture : public FakeServices {
public:
    enum class Start { Yes, No };
    // Builds a run whose fare folder is a fresh temporary folder and, unless told not to,
    // starts it (the panel's load). The run's settings file is settingsPath, by default
    // "zarumina.in4" in that folder (no file there at first: the defaults).
    explicit RunFixture(Start start = Start::Yes, const QString& settingsPath = {});
    ~RunFixture();

    Zarumina& run() { return *run_; }
    Form1& panel() { return run_->panel(); }
    frmCtl& ctl() { return run_->console(); }
    // The options window, and the options it shows.
    frmOption& opt() { return run_->optionsWindow(); }
    Options& options() { return run_->options(); }
    RunState& state() { return run_->state(); }
    Stepping& stepping() { return run_->stepping(); }
    StopDisplay& stopDisplay() { return run_->stopDisplay(); }
    ConsoleCommands& commands() { return run_->consoleCommands(); }
    QString fareDir() const { return dir_.path(); }
    QString settingsPath() const { return settingsPath_; }

    // Writes "<route>.zfd" into the fare folder.
    void writeRoute(const QString& route, const std::vector<RawFareRecord>& recs);
    void writeRouteBytes(const QString& route, const QByteArray& bytes);
    // Types route and section on the keypad and presses its "リセット".
    void setRoute(const QString& route, const QString& section);
    // What cell k (1..18) shows, exactly Keta characters.
    QString cell(int k);

    FakeSaveFileDialog saveFiles;
    bool ended = false;

private:
    QTemporaryDir dir_;
    QString settingsPath_;
    std::unique_ptr<Zarumina> run_;
};

}  // namespace zarumina::test
