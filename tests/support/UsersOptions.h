#pragma once
// A user's options: the six pages of the settings file as a user may have set them (a
// folder, user panels, colours, list positions, sounds, a plugin and a fixed date), for
// tests that load, show or save them.

#include "data/SettingsFile.h"

namespace zarumina::test {

inline SettingsFile aUsersOptions() {
    SettingsFile s;
    s.Folders = {QStringLiteral("/bus/運賃"), QStringLiteral("/bus/放送")};
    s.Panel.TicketLabels = 1;
    s.Panel.TicketLabelColors = {0x102030, 0x405060, 0x708090};
    s.Panel.NumberingMode = 5;
    s.Panel.ZeroPad = 1;
    s.Panel.IndividualPanels = -1;
    s.Panel.UserPicture = {-1, 0, -1};
    s.Panel.BuiltInPicture = {0, -1, 0};
    s.Panel.PictureFiles = {QStringLiteral("off.bmp"), QString(), QStringLiteral("on2.jpg")};
    s.Digits.Colors = {0x111111, 0x222222, 0x333333};
    s.Digits.InfoBoxes = {1, 0, 1, 1, 1};
    s.Digits.InfoLists = {3, 17, 0, 9, 149};
    s.StopName = {0x000001, 0x000002, 4, 1, 2, 0x000003, 3, 1};
    for (size_t i = 0; i < s.Sound.Sounds.size(); ++i)
        s.Sound.Sounds[i] = QStringLiteral("s%1.wav").arg(i);
    s.Sound.Option2 = {0, -1, 0, -1};
    s.Sound.Option6 = {-1, 0};
    s.Sound.Option7 = {0, -1};
    s.Sound.StepColumn = 12;
    s.Preview = {1, QStringLiteral("ticket.4SP"), {0, 0, -1}, QStringLiteral("2010/04/01")};
    return s;
}

}  // namespace zarumina::test
