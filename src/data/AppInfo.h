#pragma once
// The program's own name and version, as its title, boxes and version box show them.

#include <QString>

namespace zarumina {

// "ザルミナケーション": the title of the program's boxes and the start of the panel's title.
inline const QString kApplicationTitle = QStringLiteral("ザルミナケーション");

// The version the version box shows, "4.0.0": the build's project version, the one
// every executable's --version prints.
inline constexpr int kVersionMajor = ZARUMINA_VERSION_MAJOR;
inline constexpr int kVersionMinor = ZARUMINA_VERSION_MINOR;
inline constexpr int kVersionRevision = ZARUMINA_VERSION_PATCH;

}  // namespace zarumina
