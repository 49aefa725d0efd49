#pragma once
// The dialog "リモート操作" of the panel's menu: the web console and the live panel page
// on or off, the address and port they listen on, and the address a browser opens (with
// its token when one is needed) as text and as a QR code for a phone to scan. It shows
// what it is told and reports the user's choices by signal; the operation keeps them.

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zarumina {

class RemoteDialog final : public QWidget {
    Q_OBJECT
public:
    explicit RemoteDialog(QWidget* owner);

    // The choice the controls show.
    void setChoice(bool on, const QString& address, int port);
    // The address to open (empty: none, while off) and a line of the state ("待機中",
    // the reason a listen failed...).
    void setShownAddress(const QString& url, const QString& status);
    // The QR code of the address shown (null while none).
    const QImage& qrCode() const { return qr_; }

    struct Controls {
        QCheckBox* enabled = nullptr;
        QLineEdit* address = nullptr;
        QSpinBox* port = nullptr;
        QLineEdit* url = nullptr;
        QLabel* qr = nullptr;
        QLabel* status = nullptr;
        QPushButton* renewToken = nullptr;
        QPushButton* apply = nullptr;
        QPushButton* close = nullptr;
    } ui;

signals:
    // "適用": the controls' choice.
    void applyClicked(bool on, const QString& address, int port);
    // "トークンを更新": a new token; the old one opens nothing any more.
    void renewTokenClicked();

private:
    QImage qr_;
};

// The QR code of text, scale pixels a module, with the four modules of white around it
// that readers need (null when text cannot be coded).
QImage qrCodePicture(const QString& text, int scale);

}  // namespace zarumina
