// The dialog "リモート操作": what it reports of its controls, and the QR code of the
// address it shows, read back by a real decoder as a phone's camera would.
#include "windows/RemoteDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <zbar.h>

#include <string>
#include <vector>

using namespace zarumina;
using namespace zbar;  // the decoder's C functions live in its namespace in C++

namespace {

std::vector<std::string> decode(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        bytes.insert(bytes.end(), line, line + grey.width());
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zi = zbar_image_create();
    zbar_image_set_format(zi, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zi, static_cast<unsigned>(grey.width()),
                        static_cast<unsigned>(grey.height()));
    zbar_image_set_data(zi, bytes.data(), bytes.size(), nullptr);
    zbar_scan_image(scanner, zi);
    std::vector<std::string> found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zi); s; s = zbar_symbol_next(s))
        found.push_back(zbar_symbol_get_data(s));
    zbar_image_destroy(zi);
    zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace

TEST(RemoteDialog, ReportsTheChoiceOfItsControls) {
    RemoteDialog d(nullptr);
    d.setChoice(false, QStringLiteral("127.0.0.1"), 8765);
    QSignalSpy apply(&d, &RemoteDialog::applyClicked);
    QSignalSpy renew(&d, &RemoteDialog::renewTokenClicked);
    d.ui.enabled->setChecked(true);
    d.ui.address->setText(QStringLiteral("  0.0.0.0 "));
    d.ui.port->setValue(9000);
    d.ui.apply->click();
    ASSERT_EQ(apply.size(), 1);
    EXPECT_EQ(apply[0][0].toBool(), true);
    EXPECT_EQ(apply[0][1].toString(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(apply[0][2].toInt(), 9000);
    d.ui.renewToken->click();
    EXPECT_EQ(renew.size(), 1);
}

TEST(RemoteDialog, ShowsTheAddressWithItsTokenAsTextAndAsAReadableQrCode) {
    RemoteDialog d(nullptr);
    const QString url =
        QStringLiteral("http://192.168.1.20:8765/?token=Abc-_0123456789abcdefghijklmnopqr");
    d.setShownAddress(url, QStringLiteral("待機中"));
    EXPECT_EQ(d.ui.url->text(), url);
    EXPECT_EQ(d.ui.status->text(), QStringLiteral("待機中"));
    ASSERT_FALSE(d.qrCode().isNull());
    EXPECT_EQ(decode(d.qrCode()), std::vector<std::string>{url.toStdString()});
    // Off: no address, no code.
    d.setShownAddress({}, QStringLiteral("停止中"));
    EXPECT_TRUE(d.qrCode().isNull());
    EXPECT_TRUE(d.ui.url->text().isEmpty());
}
