// anchor_click_label: the anchor of bench/measure-stepping.sh. A bare Qt window with a
// button and a label in IPAGothic; a click on the button changes the label's text, the
// least a Qt Widgets program does from a click to new pixels on the screen.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("click label"));
    window.resize(359, 173);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("停留所 0"), &window);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(24);
    label->setFont(font);
    auto* button = new QPushButton(QStringLiteral("データ送り"), &window);
    button->setMinimumHeight(50);
    layout->addWidget(label);
    layout->addWidget(button);
    int count = 0;
    QObject::connect(button, &QPushButton::clicked, label,
                     [&] { label->setText(QStringLiteral("停留所 %1").arg(++count)); });
    window.show();
    return QApplication::exec();
}
