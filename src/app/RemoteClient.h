#pragma once
// The command-line remote of a running program, zarumina-ctl and `zarumina --remote`: one
// command sent over the session bus to io.github.zarumina.Zarumina (RemoteBus).
//
//   route R S | step | back | clear | late-night on|off | backlight off|on1|on2
//   announce next|back|stop | zoom K | picture FILE | drive start|pause | quit
//   status [--json]     the state: one "Name: value" line each, or one JSON object
//   watch               the state as one JSON line, then one JSON line per change
//
// Exit status: 0 done, 1 the program refused (its message on standard error), 2 a wrong
// command line, 3 no program runs (no session bus, or no program holds the name).
// Qt Core and Qt D-Bus only: it needs no display.

#include <QStringList>

namespace zarumina {

// Runs the command line arguments (arguments[0] the program, as the usage names it; then
// the command and its words) against the running program; needs a QCoreApplication.
// Returns the exit status.
int runRemoteCommand(const QStringList& arguments);

}  // namespace zarumina
