#pragma once
// Work the program does ahead, on a thread of its own, once its windows show: begun when
// every window given has been exposed (mapped on the screen), so that it takes nothing from
// the start itself, and done before the user's first click would need it. The program
// loads the sound modules and opens the audio device this way, which the first sound or
// announcement would otherwise wait for.
//
// The destructor waits for the work to end; it must go before what the work uses.

#include <QObject>

#include <functional>
#include <thread>
#include <vector>

class QWidget;
class QWindow;

namespace zarumina {

class WhenShown final : public QObject {
public:
    explicit WhenShown(std::function<void()> work);
    ~WhenShown() override;
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    // Begins the work once every one of windows (shown, so that each has its window) is
    // exposed; at once when all already are.
    void watch(const std::vector<QWidget*>& windows);
    bool begun() const { return thread_.joinable(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void beginWhenAllExposed();
    std::function<void()> work_;
    std::vector<QWindow*> waiting_;
    std::thread thread_;
};

}  // namespace zarumina
