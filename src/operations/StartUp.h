#pragma once
// The start-up of a run (the panel's load) and the console's load.

#include <QString>

namespace zarumina {

class ApplyOptions;
class Form1;
class frmCtl;
class Options;
class IClock;
class mdlIniIoEx;
class mdlK_Tape;

class StartUp {
public:
    // modelName: the program file's base name, shown in the panel's title.
    // clock: the date of the options' load.
    StartUp(Form1& panel, frmCtl& console, Options& options, IClock& clock, ApplyOptions& apply,
            mdlK_Tape& tape, mdlIniIoEx& settings, QString modelName)
        : panel_(panel),
          console_(console),
          options_(options),
          clock_(clock),
          apply_(apply),
          tape_(tape),
          settings_(settings),
          modelName_(std::move(modelName)) {}

    // In this order: fare cells to 0, the options window's load, the factory defaults,
    // the console's load, the console shown and raised, the panel at the screen's
    // top-left corner and the console at its bottom-right corner, the panel's outline,
    // the settings file (which may move both windows and replaces the defaults), the
    // panel shown.
    void Form_Load();
    // The console's load: the panel's title, the rounded keypad keys, the speech engine.
    void frmCtl_Load();

private:
    Form1& panel_;
    frmCtl& console_;
    Options& options_;
    IClock& clock_;
    ApplyOptions& apply_;
    mdlK_Tape& tape_;
    mdlIniIoEx& settings_;
    QString modelName_;
};

}  // namespace zarumina
