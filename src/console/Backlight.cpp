// Backlight: each state (OFF, ON1, ON2) has its own panel picture and label colour.
#include "Zarumina.h"
#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "platform/MessageBox.h"

#include <QFileInfo>
#include <QImageReader>

namespace zarumina {
namespace {

struct StateOptions {
    int builtIn;  // Option3 index of "内蔵"
    int user;     // Option3 index of "ユーザーパネル"
};
// Indexed by the backlight state that Option4_Click receives. State 2 breaks the pattern of the
// other two: its user choice is the higher index, 5, so the pairs can't be worked out from Index
// and have to be looked up.
constexpr StateOptions kStates[] = {{7, 6}, {3, 2}, {4, 5}};

// The number is always shown; a code without a case, say 5, gets no explanation after it.
// Option4_Click passes 53, 75 or 481.
QString backlightError(int code) {
    QString text = QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(code);
    switch (code) {
        case 7: case 28: case 51:
            return text + QStringLiteral(
                              "　内部的なエラーです。ソリュナへ報告してください。エラー場所：frmCtl.Option4_Click()");
        case 53: case 75: case 76:
            return text + QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        case 57: case 68:
            return text + QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        case 481:
            return text + QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        default:
            return text;
    }
}

}  // namespace

// An Index outside 0 to 2 returns before any array is touched. The label colour is applied even
// when no picture could be loaded.
void frmCtl::Option4_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    frmOption& opt = run_.options();
    Form1& panel = run_.panel();
    const Bgr colour = opt.Command5[static_cast<size_t>(Index)]->BackColor();
    const StateOptions& st = kStates[Index];
    if (opt.Option3[1]->isChecked() && opt.Option3[static_cast<size_t>(st.user)]->isChecked()) {
        const QString path = opt.txtSelectPanel[static_cast<size_t>(Index)]->text();
        const QFileInfo fi(path);
        // An empty path, a missing file or a directory keeps the picture now on the panel, without
        // a message.
        if (!path.isEmpty() && fi.exists() && fi.isFile()) {
            QImageReader reader(path);
            QImage img = reader.read();
            if (img.isNull()) {
                // 53 and 75 lead to the same text about a missing image or bad location; any other
                // reader error counts as unusable content.
                const int code =
                    reader.error() == QImageReader::FileNotFoundError ? 53
                    : reader.error() == QImageReader::DeviceError     ? 75
                                                                      : 481;
                run_.messages().show(this, backlightError(code), QStringLiteral("エラー"),
                                     MsgButtons::Ok, MsgIcon::Critical);
            } else {
                panel.setPicture(img);
            }
        }
    } else {
        panel.setPicture(panel.imgRes[static_cast<size_t>(Index)]);
    }
    // Labels start at 1; element 0 is left alone. Changing a copy of each palette keeps its other
    // colours.
    for (size_t i = 1; i <= 18; ++i) {
        QLabel* l = panel.lblSeiriNum[i];
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, toQColor(colour));
        l->setPalette(p);
    }
}

}  // namespace zarumina
