#pragma once
// Choosing the ticket plugin on the options window's page 5: the plugin's abilities go
// into List1, its comment into txtPlginComment, its ticket size onto the console's
// preview picture and its company names into the console's Combo1.
//
// A file that is not a plugin changes nothing of what the list, the comment and the
// console show; only "..." reports it, so a stored plugin that has gone missing is
// silently left out at start-up.

#include "data/TicketPlugin.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace zarumina {

class ICompanion;
class IMessageBox;
class frmCtl;
class Options;

class PluginSelection {
public:
    // dialogOwner: the options window, over which the file dialog and the message show.
    PluginSelection(Options& options, QWidget& dialogOwner, frmCtl& console, ICompanion& companion,
                    IMessageBox& messages);

    // 0 when file is empty or not a plugin (nothing changes); nonzero when the plugin
    // was read and shown.
    int32_t SetPlgin(const QString& file);

    // "...": choose a file; the console's company list is emptied first, so choosing the
    // same plugin again lists its companies once.
    void Command1_Click();

private:
    Options& options_;
    QWidget& dialogOwner_;
    frmCtl& console_;
    ICompanion& companion_;
    IMessageBox& messages_;
};

}  // namespace zarumina
