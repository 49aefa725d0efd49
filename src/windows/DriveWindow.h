#pragma once
// The drive's small window "自動運行": start and pause, the speed, the trip's time as a
// bar the user can drag, and the late-night fares by the trip's clock. It shows what it
// is told and reports the user's choices by signal; the drive itself is an operation.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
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
    void setRunning(bool running);

    struct Controls {
        QLabel* trip = nullptr;
        QPushButton* startPause = nullptr;
        QComboBox* speed = nullptr;
        QSlider* time = nullptr;
        QLabel* timeText = nullptr;
        QCheckBox* lateNight = nullptr;
        QTimeEdit* lateNightFrom = nullptr;
    };
    const Controls& controls() const { return ui_; }

signals:
    void startPauseClicked();
    void speedChosen(int factor);
    // The user dragged the bar to this time (ms of the service day).
    void seekRequested(qint64 tripMs);
    // Late night by the trip's clock: on from this time of day (seconds), or off.
    void lateNightChosen(bool on, int fromSeconds);

private:
    void reportLateNight();
    Controls ui_;
    qint64 startMs_ = 0;
};

}  // namespace zarumina
