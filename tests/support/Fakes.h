#pragma once
// Fakes of every boundary of a run: message boxes, sleeper and clock, sound, speech, the
// speech settings dialog and the companion library.

#include "support/ControlFakes.h"
#include "support/PlatformFakes.h"
#include "support/SoundFakes.h"
#include "windows/Companion.h"
#include "windows/SpeechSettingsDialog.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zarumina::test {

class FakeSpeechSettings final : public ISpeechSettingsUi {
public:
    void showSpeechSettings(QWidget* owner, const QString& title,
                            const RecordingsStatus& recordings) override {
        dialogOwner = owner;
        dialogTitle = title;
        lastRecordings = recordings;
        ++shows;
    }
    QWidget* dialogOwner = nullptr;
    QString dialogTitle;
    RecordingsStatus lastRecordings;
    int shows = 0;
};

// Answers every dialog from preset values and records what each was asked, so that a
// test never waits on a window. A file or folder answer of "" is a cancel; a colour or
// date answer is taken only while its result is nonzero.
class FakeCompanion final : public ICompanion, public DigitDialogAnswer {
public:
    int32_t Call_dlg100(QWidget*, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override {
        return answer(keta, zeroMode, shift, fillZero);
    }
    void Call_dlg110(QWidget*, int32_t, const QString& text) override {
        versionTexts.push_back(text);
    }

    struct DateAsk {
        QWidget* owner;
        DialogDate given;
    };
    int32_t Call_dlg111(QWidget* owner, DialogDate& date) override {
        dateAsks.push_back({owner, date});
        if (dateResult != 0) date = dateAnswer;
        return dateResult;
    }

    struct FileAsk {
        QWidget* owner;
        std::vector<FileKind> kinds;
        QString startFolder, title;
    };
    QString ZrwFileDlg(QWidget* owner, const std::vector<FileKind>& kinds,
                       const QString& startFolder, const QString& title) override {
        fileAsks.push_back({owner, kinds, startFolder, title});
        return fileAnswer;
    }

    struct FolderAsk {
        QWidget* owner;
        QString prompt, startFolder;
    };
    QString ZrwFolderDlg(QWidget* owner, const QString& prompt,
                         const QString& startFolder) override {
        folderAsks.push_back({owner, prompt, startFolder});
        return folderAnswer;
    }

    struct ColorAsk {
        QWidget* owner;
        Bgr given;
        CustomColorTable* custom;
    };
    // Answers colourAnswer; when customAnswer is set, leaves it in the table's first 16
    // places as the real dialog does with what the user added.
    int32_t ZrwChooseColor(QWidget* owner, Bgr& colour, CustomColorTable& custom) override {
        colorAsks.push_back({owner, colour, &custom});
        if (customAnswer) std::copy_n(customAnswer->begin(), 16, custom.begin());
        if (colorResult != 0) colour = colorAnswer;
        return colorResult;
    }

    // A plugin is valid when plugins holds its file; the answer is that entry's record,
    // comment and company names.
    struct FakePlugin {
        PluginInfo info;
        QString comment;
        QStringList companies;
    };
    std::map<QString, FakePlugin> plugins;
    QStringList infoAsks, commentAsks, companyAsks;  // the files asked about, in order

    // When set, the plugin calls are recorded and then answered by this library, from
    // real plugin files; the entries of plugins are not used.
    ICompanion* realPlugins = nullptr;

    int32_t Zrv_GetPlgInfo(const QString& pluginFile, PluginInfo& info) override {
        infoAsks << pluginFile;
        if (realPlugins) return realPlugins->Zrv_GetPlgInfo(pluginFile, info);
        const auto it = plugins.find(pluginFile);
        if (it == plugins.end()) return 0;
        info = it->second.info;
        return 1;
    }
    void Zrv_SetPlgComment(const QString& pluginFile, QString& comment) override {
        commentAsks << pluginFile;
        if (realPlugins) return realPlugins->Zrv_SetPlgComment(pluginFile, comment);
        const auto it = plugins.find(pluginFile);
        comment = it == plugins.end() ? QString() : it->second.comment;
    }
    void Zrv_SetCorpAddList(const QString& pluginFile, QComboBox* list) override {
        companyAsks << pluginFile;
        if (realPlugins) return realPlugins->Zrv_SetCorpAddList(pluginFile, list);
        const auto it = plugins.find(pluginFile);
        if (it == plugins.end()) return;
        const int selected = list->currentIndex();
        list->addItems(it->second.companies);
        list->setCurrentIndex(selected);
    }

    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override {
        draws.push_back({pluginFile, stopName, dateText, timeText, routeNumber, ticketNumber, row,
                         companyIndex});
        if (rewriteBuffers) rewriteBuffers(stopName, dateText);
        if (realPlugins)
            realPlugins->Zrv_DrawSeiriken(pluginFile, target, stopName, dateText, timeText,
                                          routeNumber, ticketNumber, row, companyIndex);
    }

    // A plugin may change the texts it is given, as a real one can.
    std::function<void(QString& stopName, QString& dateText)> rewriteBuffers;
    QStringList versionTexts;
    std::vector<DateAsk> dateAsks;
    int32_t dateResult = 0;
    DialogDate dateAnswer;
    std::vector<FileAsk> fileAsks;
    QString fileAnswer;
    std::vector<FolderAsk> folderAsks;
    QString folderAnswer;
    std::vector<ColorAsk> colorAsks;
    int32_t colorResult = 0;
    Bgr colorAnswer = 0;
    std::optional<CustomColorTable> customAnswer;
    struct Draw {
        QString plugin, stopName, date, time;
        int32_t route;
        int16_t ticket, row, company;
    };
    std::vector<Draw> draws;
};

}  // namespace zarumina::test
