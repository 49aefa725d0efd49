#pragma once
// The drive's small window "自動運行": start and pause, the speed, the trip's time as a
// bar the user can drag, and the late-night fares by the trip's clock. It shows what it
// is told and reports the user's choices by signal; the drive itself is an operation.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimeEdit;

namespace zarumina {

class DriveWindow final : public QWidget {
    Q_OBJECT
public:
    // speeds: the factors offered, the first chosen at first.
    DriveWindow(QWidget* owner, const std::vector<int>& speeds);

    // The trip shown (its first and last times, ms of the service day) or, when there is
    // none to drive, why (the controls are then disabled).
    void setTrip(const QString& description, qint64 startMs, qint64 endMs);
    void setNoTrip(const QString& why);
    void setTime(qint64 tripMs);
    // The bar's range after a change of the source, and a line of what went wrong.
    void setRange(qint64 startMs, qint64 endMs);
    void setStatus(const QString& text);
    void setRunning(bool running);

    struct Controls {
        QLabel* trip = nullptr;
        QLabel* status = nullptr;
        QPushButton* startPause = nullptr;
        QComboBox* speed = nullptr;
        QSlider* time = nullptr;
        QLabel* timeText = nullptr;
        QCheckBox* lateNight = nullptr;
        QTimeEdit* lateNightFrom = nullptr;
        // The source: 0 the timetable, 1 a recorded track (GPX or NMEA) named in trackFile,
        // 2 the GPS receiver (gpsd).
        QComboBox* source = nullptr;
        QLineEdit* trackFile = nullptr;
        QDoubleSpinBox* approach = nullptr;  // metres
        QDoubleSpinBox* radius = nullptr;    // metres
    };
    const Controls& controls() const { return ui_; }

signals:
    // The source as in controls().source (0 the timetable, 1 the track in trackPath, 2 the
    // GPS receiver), with the distances in metres.
    void sourceChosen(int source, const QString& trackPath, double approachMetres,
                      double radiusMetres);
    void startPauseClicked();
    void speedChosen(int factor);
    // The user dragged the bar to this time (ms of the service day).
    void seekRequested(qint64 tripMs);
    // Late night by the trip's clock: on from this time of day (seconds), or off.
    void lateNightChosen(bool on, int fromSeconds);

private:
    void reportLateNight();
    void reportSource();
    Controls ui_;
    qint64 startMs_ = 0;
};

}  // namespace zarumina
