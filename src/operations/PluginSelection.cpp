/*
 * Reads a chosen ticket plugin through the companion and spreads what it holds over two windows:
 * its comment and ability lines go to the options, its preview size and company names to the
 * console. The button's handler hands the chosen path to SetPlgin and stores it as the ticket
 * plugin only when that returns nonzero.
 */
#include "operations/PluginSelection.h"

#include "data/Options.h"
#include "platform/MessageBox.h"
#include "windows/Companion.h"
#include "windows/frmCtl.h"

namespace zarumina {

PluginSelection::PluginSelection(Options& options, QWidget& dialogOwner, frmCtl& console,
                                 ICompanion& companion, IMessageBox& messages)
    : options_(options),
      dialogOwner_(dialogOwner),
      console_(console),
      companion_(companion),
      messages_(messages) {}

int32_t PluginSelection::SetPlgin(const QString& file) {
    if (file.isEmpty()) return 0;
    PluginInfo info;
    if (companion_.Zrv_GetPlgInfo(file, info) == 0) return 0;
    QString comment;
    companion_.Zrv_SetPlgComment(file, comment);
    options_.setPluginComment(comment);
    options_.setPluginAbilities(pluginAbilityLines(info));
    console_.setPreviewSize(info.PreviewWidth, info.PreviewHeight);
    // With a count of 0 the console's company list is left as it is.
    if (info.CompanyCount >= 1) companion_.Zrv_SetCorpAddList(file, console_.companyListWindow());
    return 1;
}

void PluginSelection::Command1_Click() {
    const QString chosen = companion_.ZrwFileDlg(
        &dialogOwner_, {{QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}},
        options_.pluginStartFolder(), QStringLiteral("プラグインの選択"));
    // SetPlgin only adds companies, so the emptying has to come before it.
    console_.clearCompanies();
    if (SetPlgin(chosen) != 0) {
        options_.setTicketPlugin(chosen);
        return;
    }
    messages_.show(&dialogOwner_,
                   QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                   QStringLiteral("プラグインロードエラー"), MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace zarumina
