#pragma once
// The small preferences files beside the settings file ("<name>-panel.ini",
// "<name>-speech.ini"): lines "key=value" under "[group]" headers, the INI form that
// earlier versions wrote with QSettings and still read the same.
//
// They are opened as every file the program reads is: only a regular file, never waiting
// on a FIFO or a device put in their place, and only up to kMaxBytes (a preferences file
// holds a few lines; a larger one is not ours and is ignored). A file that cannot be read
// gives no values: the defaults stay, and nothing is said.

#include <QString>

#include <map>

namespace zarumina {

class PreferencesFile {
public:
    static constexpr qint64 kMaxBytes = 64 * 1024;

    // "group/key" -> value; keys outside any group are "General/key" in the file and
    // "key" here.
    using Values = std::map<QString, QString>;

    static Values read(const QString& path);
    // Replaces the values named in changes, keeps the others the file holds, and writes
    // the file whole (platform/OutputFile: a temporary file renamed over it). Nothing is
    // written over anything but a regular file, nor a value holding a line break. False
    // when not written.
    static bool write(const QString& path, const Values& changes);
};

}  // namespace zarumina
