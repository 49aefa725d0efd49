// zarumina-ctl: drives the running program from the command line, over the session bus.
//
//   zarumina-ctl route R S | step | back | clear | late-night on|off
//   zarumina-ctl backlight off|on1|on2 | announce next|back|stop | zoom K
//   zarumina-ctl picture FILE | drive start|pause | quit
//   zarumina-ctl status [--json] | watch
//
// Exit status: 0 done, 1 the program refused, 2 wrong command line, 3 no program runs.
#include "app/RemoteClient.h"
#include "platform/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zarumina::setProgramIdentity(QStringLiteral("zarumina-ctl"));
    return zarumina::runRemoteCommand(QCoreApplication::arguments());
}
