/*
 * Builds a tool window whose controls steer a trip, and turns what the user does with them into
 * signals. The window decides nothing about the trip: its setters put the description, time range,
 * position and running state back into the controls. The slider counts whole seconds from
 * startMs_, so a seek adds that offset and a shown time has it subtracted. The controls stay
 * disabled until setTrip is called.
 */
#include "windows/DriveWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>

namespace zarumina {

namespace {
// Times below zero show as 00:00:00. The hours are not wrapped at 24, so a trip past midnight
// keeps counting: 90061000 ms is 90061 s and gives 25:01:01.
QString tripClock(qint64 ms) {
    const qint64 s = std::max<qint64>(0, ms / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

DriveWindow::DriveWindow(QWidget* owner, const std::vector<int>& speeds)
    : QWidget(owner, Qt::Tool) {
    setWindowTitle(QStringLiteral("自動運行"));
    auto* grid = new QGridLayout(this);
    ui_.trip = new QLabel(this);
    ui_.trip->setWordWrap(true);
    grid->addWidget(ui_.trip, 0, 0, 1, 4);

    ui_.startPause = new QPushButton(QStringLiteral("開始"), this);
    connect(ui_.startPause, &QPushButton::clicked, this, [this] { emit startPauseClicked(); });
    grid->addWidget(ui_.startPause, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("速度"), this), 1, 1, Qt::AlignRight);
    ui_.speed = new QComboBox(this);
    // The factor travels as item data, so the signal below sends the number without parsing the
    // text.
    for (int s : speeds) ui_.speed->addItem(QStringLiteral("%1×").arg(s), s);
    connect(ui_.speed, &QComboBox::activated, this,
            [this](int i) { emit speedChosen(ui_.speed->itemData(i).toInt()); });
    grid->addWidget(ui_.speed, 1, 2);

    ui_.time = new QSlider(Qt::Horizontal, this);
    ui_.time->setMinimumWidth(260);
    // A drag moves the trip when the bar is let go, and a click on the bar at once.
    connect(ui_.time, &QSlider::sliderReleased, this,
            [this] { emit seekRequested(startMs_ + ui_.time->value() * 1000LL); });
    connect(ui_.time, &QSlider::actionTriggered, this, [this](int action) {
        // The slider raises this signal after sliderPosition has moved but before value follows,
        // so value() would still give the old place here. SliderMove is left out because a drag is
        // reported once, on release.
        if (action != QAbstractSlider::SliderMove)
            emit seekRequested(startMs_ + ui_.time->sliderPosition() * 1000LL);
    });
    connect(ui_.time, &QSlider::sliderMoved, this,
            [this](int v) { ui_.timeText->setText(tripClock(startMs_ + v * 1000LL)); });
    grid->addWidget(ui_.time, 2, 0, 1, 3);
    ui_.timeText = new QLabel(tripClock(0), this);
    grid->addWidget(ui_.timeText, 2, 3);

    ui_.lateNight = new QCheckBox(QStringLiteral("深夜運賃を運行の時刻に合わせる"), this);
    ui_.lateNightFrom = new QTimeEdit(QTime(23, 0), this);
    ui_.lateNightFrom->setDisplayFormat(QStringLiteral("HH:mm"));
    connect(ui_.lateNight, &QCheckBox::toggled, this, &DriveWindow::reportLateNight);
    // A new time matters only while the box is ticked; ticking it later sends whatever time the
    // field holds then.
    connect(ui_.lateNightFrom, &QTimeEdit::timeChanged, this, [this] {
        if (ui_.lateNight->isChecked()) reportLateNight();
    });
    grid->addWidget(ui_.lateNight, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("から"), this), 3, 3);
    grid->addWidget(ui_.lateNightFrom, 3, 2);

    ui_.source = new QComboBox(this);
    // The order of these items is the source number sent by sourceChosen, and the tests for index
    // 1 below rely on it.
    ui_.source->addItem(QStringLiteral("時刻表"));
    ui_.source->addItem(QStringLiteral("GPS (GPX・NMEAの記録)"));
    ui_.source->addItem(QStringLiteral("GPS (gpsd)"));
    grid->addWidget(new QLabel(QStringLiteral("運行の元"), this), 4, 0);
    grid->addWidget(ui_.source, 4, 1, 1, 3);
    ui_.trackFile = new QLineEdit(this);
    ui_.trackFile->setPlaceholderText(QStringLiteral("記録ファイル (*.gpx, *.nmea)"));
    grid->addWidget(ui_.trackFile, 5, 0, 1, 4);
    auto metres = [this](double value) {
        auto* box = new QDoubleSpinBox(this);
        // The range comes before the value: a fresh spin box ends at 99.99 and would cut 300 down
        // to that.
        box->setRange(5, 5000);
        box->setDecimals(0);
        box->setSuffix(QStringLiteral(" m"));
        box->setValue(value);
        return box;
    };
    ui_.approach = metres(300);
    ui_.radius = metres(30);
    grid->addWidget(new QLabel(QStringLiteral("接近"), this), 6, 0);
    grid->addWidget(ui_.approach, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("停留所の半径"), this), 6, 2);
    grid->addWidget(ui_.radius, 6, 3);
    connect(ui_.source, &QComboBox::activated, this, &DriveWindow::reportSource);
    connect(ui_.trackFile, &QLineEdit::editingFinished, this, [this] {
        if (ui_.source->currentIndex() == 1) reportSource();
    });
    // Connected after the initial values are set, so building the window reports nothing.
    // Distances changed under another source go out with the next sourceChosen.
    for (QDoubleSpinBox* box : {ui_.approach, ui_.radius})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (ui_.source->currentIndex() == 1) reportSource();
        });
    ui_.status = new QLabel(this);
    ui_.status->setWordWrap(true);
    grid->addWidget(ui_.status, 7, 0, 1, 4);
    // Comes last because it disables the controls, which must all exist by then.
    setNoTrip(QString());
}

void DriveWindow::setRange(qint64 startMs, qint64 endMs) {
    // Set first, since setTime subtracts it. With a start of 21600000 and an end of 25200500 the
    // bar runs from 0 to 3600; the half second is dropped.
    startMs_ = startMs;
    ui_.time->setRange(0, static_cast<int>((endMs - startMs) / 1000));
    setTime(startMs);
    setStatus(QString());
}

void DriveWindow::setStatus(const QString& text) { ui_.status->setText(text); }

void DriveWindow::reportSource() {
    emit sourceChosen(ui_.source->currentIndex(), ui_.trackFile->text(), ui_.approach->value(),
                      ui_.radius->value());
}

void DriveWindow::reportLateNight() {
    // The time goes out as seconds since midnight: 23:00 becomes 82800.
    emit lateNightChosen(ui_.lateNight->isChecked(),
                         ui_.lateNightFrom->time().msecsSinceStartOfDay() / 1000);
}

void DriveWindow::setTrip(const QString& description, qint64 startMs, qint64 endMs) {
    ui_.trip->setText(description);
    setRange(startMs, endMs);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_.startPause, ui_.speed, ui_.time,
                                                      ui_.lateNight, ui_.lateNightFrom, ui_.source,
                                                      ui_.trackFile, ui_.approach, ui_.radius})
        w->setEnabled(true);
    setTime(startMs);
    setRunning(false);
}

// The reason takes the place of the trip's description. The status line, the bar's range and
// startMs_ keep their last values.
void DriveWindow::setNoTrip(const QString& why) {
    ui_.trip->setText(why);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_.startPause, ui_.speed, ui_.time,
                                                      ui_.lateNight, ui_.lateNightFrom, ui_.source,
                                                      ui_.trackFile, ui_.approach, ui_.radius})
        w->setEnabled(false);
    setRunning(false);
}

void DriveWindow::setTime(qint64 tripMs) {
    // While the user holds the handle, the running trip must not pull it away or overwrite the
    // time that sliderMoved shows.
    if (!ui_.time->isSliderDown()) {
        // Seeks hang on the release and action signals, not on valueChanged, so moving the bar
        // from here does not send a seek back.
        ui_.time->setValue(static_cast<int>((tripMs - startMs_) / 1000));
        ui_.timeText->setText(tripClock(tripMs));
    }
}

void DriveWindow::setRunning(bool running) {
    // The text names what the next press will do, not the present state.
    ui_.startPause->setText(running ? QStringLiteral("一時停止") : QStringLiteral("開始"));
}

}  // namespace zarumina
