#pragma once
// Fakes of the platform's boundaries: message boxes, the sleeper, the clock and the file
// manager.

#include "platform/FolderOpener.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "platform/Timing.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zarumina::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgButtons buttons;
    MsgIcon icon;
};

// Records every box and answers from a queue (default: Yes for Yes/No, Ok otherwise).
class FakeMessageBox final : public IMessageBox {
public:
    MsgResult show(QWidget*, const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
    std::vector<ShownMessage> shown;
    std::vector<MsgResult> answers;  // consumed from the front
    // Runs while the box is up: what the user sees behind a modal box.
    std::function<void(const ShownMessage&)> onShow;
    QStringList texts() const;
};

// Sleeps cost nothing: they are recorded and advance the fake clock, if any.
class FakeSleeper final : public ISleeper {
public:
    void sleepMs(int ms) override;
    void yieldEvents() override;
    std::vector<int> sleeps;
    int yields = 0;
    bool processEvents = true;         // whether a yield really runs pending events
    std::function<void(int)> onSleep;  // lets a test look at the screen during a pause
    // Runs at each yield before the pending events: another handler that runs there.
    std::function<void()> onYield;
};

class FakeClock final : public IClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2009, 12, 31), QTime(8, 5, 9)};
};

// Records the folders it is asked to show; shows none.
class RecordingFolderOpener final : public IFolderOpener {
public:
    bool openFolder(const QString& folder) override {
        opened << folder;
        return succeeds;
    }
    QStringList opened;
    bool succeeds = true;
};

// Answers every save dialog with answer (empty: cancelled) and records what it was asked.
class FakeSaveFileDialog final : public ISaveFileDialog {
public:
    QString saveFileName(QWidget*, const QString& title, const QString& suggested,
                         const QString& filter) override {
        asked.push_back({title, suggested, filter});
        return answer;
    }
    struct Ask {
        QString title, suggested, filter;
    };
    std::vector<Ask> asked;
    QString answer;
};

}  // namespace zarumina::test
