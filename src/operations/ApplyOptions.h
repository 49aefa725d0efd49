#pragma once
// Applying the options to the panel: the only way options reach the panel's controls.
// The options window's "OK" and the start-up defaults run it.

namespace zarumina {

class Backlight;
class Form1;
class frmCtl;
class Options;

class ApplyOptions {
public:
    ApplyOptions(Form1& panel, const Options& options, const frmCtl& console, Backlight& backlight)
        : panel_(panel), options_(options), console_(console), backlight_(backlight) {}
    // Ticket-number labels (shown, numbering, colour of the console's backlight state),
    // digit colours, the stop-name line's colours, faces and "次は", then the backlight
    // state again (its picture and label colour).
    void SetProp();

private:
    Form1& panel_;
    const Options& options_;
    const frmCtl& console_;
    Backlight& backlight_;
};

}  // namespace zarumina
