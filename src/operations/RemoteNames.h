#pragma once
// The names under which the remote control is reached: the program on the session bus, in
// the desktop's convention (the name of the desktop entry, its object and its interface),
// and the error names of a refused or failed command, which the web console's replies
// carry too. The program serves them (RemoteBus) and zarumina-ctl calls them: one place,
// Qt Core only, so that the command-line remote needs nothing else of the run.

#include <QString>

namespace zarumina {

inline constexpr const char* kBusName = "io.github.zarumina.Zarumina";
inline constexpr const char* kBusPath = "/io/github/zarumina/Zarumina";
inline constexpr const char* kBusInterface = "io.github.zarumina.Zarumina1";

// The error names of the answers.
namespace remote_error {
// The console would refuse it now: its button is hidden or disabled, the lamp test runs,
// a box or the options window of the program is open.
inline const QString kRefused = QStringLiteral("io.github.zarumina.Zarumina1.Error.Refused");
// The route has no data ("指定した系統のデータがありません...", or a count of 0).
inline const QString kNoData = QStringLiteral("io.github.zarumina.Zarumina1.Error.NoData");
// A value out of its range, a relative path, a section past the route's data.
inline const QString kInvalidArgument =
    QStringLiteral("io.github.zarumina.Zarumina1.Error.InvalidArgument");
// The command ran and failed: a picture not written, a fare file that cannot be read.
inline const QString kFailed = QStringLiteral("io.github.zarumina.Zarumina1.Error.Failed");
}  // namespace remote_error

}  // namespace zarumina
