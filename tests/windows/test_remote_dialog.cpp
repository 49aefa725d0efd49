// The dialog "リモート操作": what it reports of its controls, and the QR code of the
// address it shows, read back by a real decoder as a phone's camera would.
#include "windows/RemoteDialog.h"

#include "support/BarCodeReader.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <string>
#include <vector>

using namespace zarumina;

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
    EXPECT_EQ(readBarCodes(d.qrCode()), std::vector<std::string>{url.toStdString()});
    // Off: no address, no code.
    d.setShownAddress({}, QStringLiteral("停止中"));
    EXPECT_TRUE(d.qrCode().isNull());
    EXPECT_TRUE(d.ui.url->text().isEmpty());
}
