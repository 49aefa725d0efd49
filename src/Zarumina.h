#pragma once
// One run of the program: the three windows, the module state and the devices they use.
// Nothing of a run lives outside this object, so a test can build a fresh run.
//
// The road of a request: the operator enters a route and a section on the console
// (RouteEntry), "リセット" loads the route's fare file into the fare table and runs the
// lamp test (RouteSetting), and DispData (StopDisplay) puts the current stop onto the
// panel's cells, labels and stop-name line; "データ送り"/"データ戻し" (Stepping) move the
// current stop and call DispData again.

#include "core/RunState.h"

#include <QString>

#include <functional>
#include <memory>

namespace zarumina {

class Form1;
class frmCtl;
class frmOption;
class IMessageBox;
class ISleeper;
class IClock;
class ISoundPlayer;
class IBroadcast;
class ICompanion;

struct Services {
    IMessageBox* messages = nullptr;
    ISleeper* sleeper = nullptr;
    IClock* clock = nullptr;
    ISoundPlayer* sound = nullptr;
    IBroadcast* broadcast = nullptr;
    ICompanion* companion = nullptr;
};

class Zarumina {
public:
    // programPath: the executable; its base name is the model name.
    Zarumina(const Services& services, const QString& programPath);
    ~Zarumina();
    Zarumina(const Zarumina&) = delete;
    Zarumina& operator=(const Zarumina&) = delete;

    // The start-up sequence (the panel's load): cells, defaults, console, window
    // placement, outline. Shows the windows.
    void start();

    Form1& panel() { return *panel_; }
    frmCtl& console() { return *console_; }
    frmOption& options() { return *options_; }
    RunState& state() { return state_; }
    const Services& services() const { return services_; }
    IMessageBox& messages() { return *services_.messages; }
    ISleeper& sleeper() { return *services_.sleeper; }
    IClock& clock() { return *services_.clock; }
    ISoundPlayer& sound() { return *services_.sound; }
    IBroadcast& broadcast() { return *services_.broadcast; }
    ICompanion& companion() { return *services_.companion; }

    QString programPath() const { return programPath_; }
    // The program file's base name: the model name of the title and the version box.
    QString modelName() const;
    // "ザルミナケーション"
    static QString applicationTitle();

    // Ends the program with status 0; the console's confirmed close calls it. Defaults to
    // QCoreApplication::exit(0); tests replace it.
    std::function<void()> endProgram;

private:
    Services services_;
    QString programPath_;
    RunState state_;
    std::unique_ptr<Form1> panel_;
    std::unique_ptr<frmOption> options_;
    std::unique_ptr<frmCtl> console_;
};

}  // namespace zarumina
