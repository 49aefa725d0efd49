#pragma once
// What makes the run a program of the desktop: the name and icon the window manager and
// the task switcher show, and the first start of an installed program.

#include <QIcon>
#include <QString>

namespace zarumina {

// The program's icon, carried inside the program (a small fare display).
QIcon programIcon();

// Names the program's menu entry, so the desktop matches the windows to it. Called before
// the first window is made.
void setDesktopIdentity();

// Gives every window, made or still to be made, the program's icon.
void setWindowIcons();

// The demo folder installed with the program at programPath, or empty when the program
// runs without one (from the build folder).
QString installedDemoFolder(const QString& programPath);

// A user's first start: when there is no settings file at settingsPath yet, it is made
// from the demo settings of demoFolder, with their relative paths (the fare and broadcast
// folders ".", the sounds, the ticket plugin, the panel pictures) turned into paths inside
// demoFolder, so the demo routes, sounds and ticket work from any working folder. An
// existing file is never touched. True when the file was made.
bool startFromDemoSettings(const QString& settingsPath, const QString& demoFolder);

}  // namespace zarumina
