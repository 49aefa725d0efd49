/*
 * Builds a window that shows and edits the remote-access choice, and turns the address to open
 * into a scannable picture. State comes in through setChoice and setShownAddress; button presses
 * go out as signals and change nothing here, so new state appears only once the caller hands it
 * back. The picture is also kept in qr_, which keeps the label and qrCode() in step.
 */
#include "windows/RemoteDialog.h"

#include "controls/TicketDrawing.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarumina {

QImage qrCodePicture(const QString& text, int scale) {
    const BarcodeModules m = encodeBarcode(Symbology::Qr, text);
    // An empty grid or a scale below 1 gives a null image, which setShownAddress turns into an
    // empty label.
    if (m.empty() || scale < 1) return {};
    constexpr int kQuiet = 4;
    // A code 21 modules wide at scale 4 becomes (21 + 8) * 4 = 116 pixels wide.
    QImage img((m.columns + 2 * kQuiet) * scale, (m.rows + 2 * kQuiet) * scale,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    // The modules lie row by row, and each dark one becomes a block of scale by scale pixels: at
    // scale 4, module (0, 0) starts at pixel (16, 16).
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            if (m.dark[static_cast<size_t>(r * m.columns + c)])
                for (int y = 0; y < scale; ++y)
                    for (int x = 0; x < scale; ++x)
                        img.setPixel((c + kQuiet) * scale + x, (r + kQuiet) * scale + y,
                                     qRgb(0, 0, 0));
    return img;
}

RemoteDialog::RemoteDialog(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("リモート操作"));
    ui.enabled = new QCheckBox(QStringLiteral("Webコンソールとパネル表示を有効にする"), this);
    ui.address = new QLineEdit(this);
    ui.address->setMaxLength(64);
    ui.address->setToolTip(QStringLiteral(
        "127.0.0.1: このコンピューターからのみ。0.0.0.0 などほかのアドレスでは、"
        "ネットワークのほかの機器からも開けます（トークン付きのアドレスが必要です）。"));
    ui.port = new QSpinBox(this);
    ui.port->setRange(1, 65535);
    ui.url = new QLineEdit(this);
    ui.url->setReadOnly(true);
    ui.qr = new QLabel(this);
    ui.qr->setAlignment(Qt::AlignCenter);
    ui.qr->setMinimumSize(180, 180);
    ui.status = new QLabel(this);
    ui.status->setWordWrap(true);
    ui.renewToken = new QPushButton(QStringLiteral("トークンを更新"), this);
    ui.apply = new QPushButton(QStringLiteral("適用"), this);
    ui.close = new QPushButton(QStringLiteral("閉じる"), this);

    auto* form = new QFormLayout;
    form->addRow(ui.enabled);
    form->addRow(QStringLiteral("アドレス："), ui.address);
    form->addRow(QStringLiteral("ポート："), ui.port);
    form->addRow(QStringLiteral("開くアドレス："), ui.url);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ui.renewToken);
    buttons->addStretch();
    buttons->addWidget(ui.apply);
    buttons->addWidget(ui.close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ui.qr);
    layout->addWidget(ui.status);
    layout->addLayout(buttons);

    connect(ui.apply, &QPushButton::clicked, this, [this] {
        // The controls are read at the click, so edits count only from then on.
        emit applyClicked(ui.enabled->isChecked(), ui.address->text().trimmed(), ui.port->value());
    });
    connect(ui.renewToken, &QPushButton::clicked, this, &RemoteDialog::renewTokenClicked);
    connect(ui.close, &QPushButton::clicked, this, &QWidget::close);
}

void RemoteDialog::setChoice(bool on, const QString& address, int port) {
    ui.enabled->setChecked(on);
    ui.address->setText(address);
    ui.port->setValue(port);
}

void RemoteDialog::setShownAddress(const QString& url, const QString& status) {
    ui.url->setText(url);
    ui.status->setText(status);
    // An empty address skips the encoder; the null image then removes the code shown before.
    qr_ = url.isEmpty() ? QImage() : qrCodePicture(url, 4);
    ui.qr->setPixmap(qr_.isNull() ? QPixmap() : QPixmap::fromImage(qr_));
}

}  // namespace zarumina
