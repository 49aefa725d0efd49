#pragma once
// What the console's "設定..." and "ﾊﾞｰｼﾞｮﾝ" and its close do across the windows.

#include <QString>

class QCloseEvent;

namespace zarumina {

class Form1;
class frmCtl;
class frmOption;
class IClock;
class ICompanion;
class IMessageBox;
class ISoundPlayer;
class mdlIniIoEx;
class mdlK_Tape;
struct RunState;

class ConsoleCommands {
public:
    ConsoleCommands(RunState& state, Form1& panel, frmCtl& console, frmOption& options,
                    IMessageBox& messages, ISoundPlayer& sound, mdlK_Tape& tape,
                    mdlIniIoEx& settings, ICompanion& companion, IClock& clock, QString modelName)
        : state_(state),
          panel_(panel),
          console_(console),
          options_(options),
          messages_(messages),
          sound_(sound),
          tape_(tape),
          settings_(settings),
          companion_(companion),
          clock_(clock),
          modelName_(std::move(modelName)) {}

    // "設定...": the options window, modal with the panel and console disabled; then the
    // stop name is drawn again.
    void Command4_Click();
    // "ﾊﾞｰｼﾞｮﾝ": the version box.
    void Command8_Click();
    // Closing the console asks "ザルミナを終了しますか？". On Yes: the stop name cleared,
    // the panel's outline released, the sound channels closed, the speech engine
    // released, the settings file written (a failed save is shown, the program still
    // ends); returns true, and the program is to end. On No the event is ignored and
    // everything stays.
    bool Form_QueryUnload(QCloseEvent* event);

private:
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    frmOption& options_;
    IMessageBox& messages_;
    ISoundPlayer& sound_;
    mdlK_Tape& tape_;
    mdlIniIoEx& settings_;
    ICompanion& companion_;
    IClock& clock_;
    QString modelName_;
};

}  // namespace zarumina
