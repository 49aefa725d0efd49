// anchor_text_windows: the fair anchor of bench/measure-startup.sh. The two windows of
// anchor_two_windows, each showing one Japanese text in each of the three IPA faces the
// program draws with: so the anchor, like the program, loads fontconfig, FreeType and
// the fonts, and what is left between the two is the program's own.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void addTexts(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    const struct {
        const char* face;
        const char* text;
    } texts[] = {
        {"IPAGothic", "次は 市役所前"}, {"IPAMincho", "運賃表示器"}, {"IPAPGothic", "整理券番号"}};
    for (const auto& t : texts) {
        auto* label = new QLabel(QString::fromUtf8(t.text), &window);
        QFont font(QString::fromLatin1(t.face));
        font.setPixelSize(20);
        label->setFont(font);
        layout->addWidget(label);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget panel;
    panel.setWindowTitle(QStringLiteral("panel"));
    panel.resize(582, 292);
    addTexts(panel);
    QWidget console;
    console.setWindowTitle(QStringLiteral("console"));
    console.resize(359, 173);
    addTexts(console);
    panel.show();
    console.show();
    return QApplication::exec();
}
