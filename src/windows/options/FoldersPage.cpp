/*
 * Builds the page with the two data folders and handles picking and opening them. Index 0 is the
 * fare data and index 1 the broadcast data in every array and handler here. Typed text is written
 * to the options as it changes, while a picked folder is set in the options first and reaches its
 * box through load.
 */
#include "windows/options/FoldersPage.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FolderOpener.h"
#include "windows/options/PageControls.h"

namespace zarumina {

FoldersPage::FoldersPage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::Folders, QStringLiteral("運賃データと放送用データ"), options,
                       services, parent) {
    using namespace page;
    static const char* const kHeads[2] = {"運賃データ(*.zfd)のあるフォルダー：",
                                          "放送用データ(*****Tp.csv)のあるフォルダー："};
    static const char* const kOpen[2] = {"上記運賃データの場所をエクスプローラで開く",
                                         "上記放送用データの場所をエクスプローラで開く"};
    for (size_t i = 0; i < 2; ++i) {
        // The two blocks start at 360 and 1860 twips, so their text boxes stand at 645 and 2145.
        const int top = 360 + static_cast<int>(i) * 1500;
        ui.Label3[i] = addLabel(this, QString::fromUtf8(kHeads[i]), 240, top, 7400, 255);
        ui.Text2[i] = addText(this, 240, top + 285, 6900, 315);
        ui.Command3[i] = addButton(this, QStringLiteral("..."), 7200, top + 285, 525, 315);
        ui.Command10[i] = addButton(this, QString::fromUtf8(kOpen[i]), 240, top + 705, 4800, 375);
    }
    for (size_t i = 0; i < 2; ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Command3[i], &QPushButton::clicked, this,
                [this, index] { Command3_Click(index); });
        connect(ui.Command10[i], &QPushButton::clicked, this,
                [this, index] { Command10_Click(index); });
    }
    start();
}

void FoldersPage::load(const Options& o) {
    page::loadText(ui.Text2[0], o.folders().FareFolder);
    page::loadText(ui.Text2[1], o.folders().BroadcastFolder);
}

// The index given to setFolder has to name the same folder that load puts into that box.
void FoldersPage::connectWriteThrough() {
    for (int i = 0; i < 2; ++i)
        writeText(ui.Text2[static_cast<size_t>(i)],
                  [this, i](const QString& s) { options_.setFolder(i, s); });
}

void FoldersPage::Command3_Click(int index) {
    const QString folder = GetPathString(ui.Text2[static_cast<size_t>(index)]->text());
    // Empty means that no folder was chosen, and the option keeps its value.
    if (!folder.isEmpty()) options_.setFolder(index, folder);
}

void FoldersPage::Command10_Click(int index) {
    // Only ever a folder is shown: a box naming a file, a program or nothing that exists
    // opens nothing (and says nothing, as a failing open does).
    const QString text = ui.Text2[static_cast<size_t>(index)]->text();
    // Tested first because an empty name would resolve to the working folder itself, which would
    // then be opened.
    if (text.isEmpty()) return;
    // A relative path counts from the working folder, so "data" means the data folder inside it;
    // an absolute path is taken as it is.
    const QFileInfo folder(QDir::current(), text);
    if (!folder.isDir()) return;
    services_.folders.openFolder(folder.absoluteFilePath());
}

}  // namespace zarumina
