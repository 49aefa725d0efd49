// anchor_scroll_loop: the stop-name scroll as a loop on the user-interface thread, the
// design the line was first described with, as the anchor of bench/measure-scroll.sh.
//
//   anchor_scroll_loop [--speed N] [--wait MS] [--cells C] [--seconds S]
//
// A line of 432 x 56 pixels (the frame, a window of its own) holds a strip of C cells of
// 54 x 54 pixels (a window of its own, its dots drawn once into a retained image). The
// loop moves the strip as one window:
//   x = 432; let events run
//   repeat: let events run; x -= Speed \ 200 (whole-number division); strip left = x;
//           if the strip still reaches into the frame: sleep 1 ms, repaint the strip,
//           let events run; else: strip left = x = 432, let events run, sleep the wait;
//           let events run; x -= Speed / 200.
// Speed 200 (2 pixels a step), a wait of 1500 ms and 12 cells by default; it runs until
// S seconds have passed (0: until it is ended).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int kCell = 54;
constexpr int kFrameWidth = 8 * kCell;
constexpr int kFrameHeight = 56;

// The strip: a window that paints its retained image.
class Strip final : public QWidget {
public:
    Strip(int cells, QWidget* parent)
        : QWidget(parent), image_(cells * kCell, kCell, QImage::Format_RGB32) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(image_.size());
        image_.fill(QColor(0x40, 0x40, 0x40));
        QPainter p(&image_);
        // 18 x 18 dots of 2 x 2 pixels at a pitch of 3 per cell, a pattern of lit dots
        // that differs from cell to cell.
        for (int c = 0; c < cells; ++c)
            for (int i = 0; i < 18; ++i)
                for (int j = 0; j < 18; ++j)
                    if ((i * 7 + j * 3 + c * 5) % 4 == 0)
                        p.fillRect(c * kCell + 3 * i, 3 * j, 2, 2, QColor(0xFF, 0xC0, 0x80));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

int argInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int speed = argInt(argc, argv, "--speed", 200);
    const int waitMs = argInt(argc, argv, "--wait", 1500);
    const int cells = argInt(argc, argv, "--cells", 12);
    const int seconds = argInt(argc, argv, "--seconds", 0);

    QWidget window;
    window.setWindowTitle(QStringLiteral("scroll loop"));
    window.resize(kFrameWidth, kFrameHeight);
    QWidget frame(&window);
    frame.setAttribute(Qt::WA_NativeWindow);
    frame.setAutoFillBackground(true);
    frame.setPalette(QPalette(QColor(0x40, 0x40, 0x40)));
    frame.setGeometry(0, 0, kFrameWidth, kFrameHeight);
    Strip strip(cells, &frame);
    strip.move(kFrameWidth, 1);
    window.show();

    QElapsedTimer running;
    running.start();
    bool stop = false;
    auto letEventsRun = [&] {
        QCoreApplication::processEvents();
        if (!window.isVisible() || (seconds > 0 && running.elapsed() >= seconds * 1000LL))
            stop = true;
    };
    auto setLeft = [&](double x) { strip.move(static_cast<int>(std::lround(x)), 1); };

    strip.repaint();
    frame.repaint();
    if (speed == 0) speed = 1;
    double x = kFrameWidth;
    letEventsRun();
    while (true) {
        letEventsRun();
        x -= speed / 200;
        setLeft(x);
        if (strip.x() > -strip.width()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            strip.repaint();
            letEventsRun();
        } else {
            x = kFrameWidth;
            setLeft(x);
            letEventsRun();
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
        if (stop) break;
        letEventsRun();
        x -= speed / 200.0;
    }
    setLeft(0);
    return 0;
}
