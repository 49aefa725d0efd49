#pragma once
// One page of the options window: the page frame Frame1(i) with the controls of one page
// of the options. The page builds its controls, loads them from the options, writes every
// change of a control (a user's or code's) straight into the options, and loads itself
// again when the options report a change of its page made elsewhere (the settings file,
// a preset, a remote command).
//
// Its pickers ask the companion's dialogs with the window as their owner and write what
// the user chose into the options; a cancelled dialog changes nothing. Nothing chosen or
// typed is checked here: a missing file or folder shows only where it is used.

#include <QGroupBox>
#include <functional>
#include <optional>

#include "data/Options.h"
#include "platform/ColorButtons.h"
#include "windows/Companion.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QAbstractButton;

namespace zarumina {

class IFolderOpener;
class ISoundPlayer;

// What the pages' pickers and play buttons use, all outliving the window: the companion's
// dialogs, the sound player, the file manager and the run's custom-colour table.
struct OptionsPageServices {
    ICompanion& companion;
    ISoundPlayer& sound;
    IFolderOpener& folders;
    CustomColorTable& customColors;
};

class OptionsPageFrame : public QGroupBox {
    Q_OBJECT
public:
    // The page's controls from o; a control already showing its option is left as it is
    // (a box being typed in keeps its cursor). The handlers of the changed controls run.
    virtual void load(const Options& o) = 0;

    // The folder dialog "フォルダーを選択してください", starting in the folder start names
    // (or the working folder); the chosen folder, empty when none was chosen.
    QString GetPathString(const QString& start);
    // The colour dialog for one colour button, starting at its colour with the run's
    // custom colours: the colour taken, or none when the dialog was cancelled.
    std::optional<Bgr> GetBtnColor(const ColorButton* button);

protected:
    // A page of the window parent, in the frame every page fills, titled title.
    OptionsPageFrame(OptionsPage page, const QString& title, Options& options,
                     const OptionsPageServices& services, QWidget* parent);

    // The end of a page's construction, once its controls are built and its handlers
    // connected: the lists filled when the options have had their load, the controls
    // loaded, every change of them written through, the options followed, the state
    // handlers run once from the controls as they stand.
    void start();
    // Gives the lists their entries (the options' load), without writing the options.
    virtual void fillLists() {}
    // Connects every control's change to its setter (writeText, writeBox...).
    virtual void connectWriteThrough() = 0;
    // The handlers that make controls usable or visible, from the controls as they stand.
    virtual void refreshStates() {}

    // Each change of the control goes into the options through setter, so that the
    // options' report of it does not load the page back into the control being changed.
    void writeText(QLineEdit* box, std::function<void(const QString&)> setter);
    void writeBox(QCheckBox* box, std::function<void(int)> setter);
    void writeColour(ColorButton* button, std::function<void(Bgr)> setter);
    void writeList(QComboBox* list, std::function<void(int)> setter);
    // An option button writes when it is chosen; the one its group leaves follows.
    void writeChoice(QAbstractButton* button, std::function<void()> choose);

    Options& options_;
    OptionsPageServices services_;

private:
    void writing(const std::function<void()>& change);
    OptionsPage page_;
    // A control's change is being written into the options: the page already shows it.
    bool writingThrough_ = false;
};

}  // namespace zarumina
