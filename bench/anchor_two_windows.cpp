// anchor_two_windows: the least a Qt Widgets program with two windows costs to start and
// to keep, the anchor of bench/measure-startup.sh. Two plain windows of the panel's and
// the console's sizes, shown at once; nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget panel;
    panel.setWindowTitle(QStringLiteral("panel"));
    panel.resize(582, 292);
    QWidget console;
    console.setWindowTitle(QStringLiteral("console"));
    console.resize(359, 173);
    panel.show();
    console.show();
    return QApplication::exec();
}
