#pragma once
// The program's own name and version, as its title, boxes and version box show them.

#include <QString>

namespace zarumina {

// "ザルミナケーション": the title of the program's boxes and the start of the panel's title.
inline const QString kApplicationTitle = QStringLiteral("ザルミナケーション");

// The version the version box shows, "4.0.0".
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

}  // namespace zarumina
