/*
 * Turns a backlight state into a panel picture and a ticket label colour. The picture comes from
 * the user's file when individual panels are on and that state has one chosen, otherwise from the
 * panel's built-in pictures. A file that fails to load leaves the current picture in place, yet
 * the label colour still changes to the new state's.
 */
#include "operations/Backlight.h"

#include "data/Options.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "windows/Form1.h"

#include <QFile>
#include <QImageReader>

namespace zarumina {
namespace {

// Option4_Click passes 53, 75 or 481. The first two share one text, so only the number tells them
// apart; a code outside the cases gets the number alone.
QString backlightError(int code) {
    QString text = QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(code);
    switch (code) {
        case 7:
        case 28:
        case 51:
            return text + QStringLiteral(
                              "　内部的なエラーです。ソリュナへ報告してください。エラー場所：frmCtl"
                              ".Option4_Click()");
        case 53:
        case 75:
        case 76:
            return text +
                   QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        case 57:
        case 68:
            return text + QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        case 481:
            return text +
                   QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        default:
            return text;
    }
}

}  // namespace

void Backlight::Option4_Click(int Index) {
    // Checked first because Index goes on to select the path, the picture and the colour.
    if (Index < 0 || Index > 2) return;
    if (options_.individualPanels() && options_.userPanel(Index)) {
        const QString path = options_.panelPicturePath(Index);
        // A missing picture is silence; anything but a regular file (a FIFO, a device) is
        // refused before it is read, as a place the picture cannot come from.
        QFile file;
        const OpenResult opened = openRegularFile(file, path);
        if (opened.failure == OpenFailure::NotRegular || opened.failure == OpenFailure::Other) {
            messages_.show(&boxOwner_, backlightError(75), QStringLiteral("エラー"), MsgButtons::Ok,
                           MsgIcon::Critical);
        } else if (opened.ok()) {
            QImageReader reader(&file);
            QImage img = reader.read();
            if (img.isNull()) {
                // The reader's error picks the code: FileNotFoundError gives 53, DeviceError 75,
                // and anything else, such as an unsupported or damaged image, 481.
                const int code = reader.error() == QImageReader::FileNotFoundError ? 53
                                 : reader.error() == QImageReader::DeviceError     ? 75
                                                                                   : 481;
                messages_.show(&boxOwner_, backlightError(code), QStringLiteral("エラー"),
                               MsgButtons::Ok, MsgIcon::Critical);
            } else {
                panel_.setPicture(img);
            }
        }
    } else {
        panel_.setPicture(panel_.builtInPicture(Index));
    }
    panel_.setTicketLabelColour(options_.ticketLabelColour(Index));
}

}  // namespace zarumina
