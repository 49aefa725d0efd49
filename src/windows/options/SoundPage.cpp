#include "windows/options/SoundPage.h"

#include <QSignalBlocker>
#include <vector>

#include "platform/Icons.h"
#include "sound/SoundPlayer.h"
#include "windows/options/PageControls.h"

namespace zarumina {
namespace {

// The file kinds of the sound picker, in the order its dialog offers them.
const std::vector<FileKind>& soundKinds() {
    static const std::vector<FileKind> kinds = {
        {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
        {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
    return kinds;
}

}  // namespace

SoundPage::SoundPage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::Sound,
                       QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで"
                                      "下さい）"),
                       options, services, parent) {
    using namespace page;
    constexpr int kBoxH = 300, kPickW = 495, kPlayW = 330, kGap = 30;

    // A sound box with its play button and its "..." button, from left to the frame's
    // right margin.
    auto soundBox = [&](QWidget* frame, size_t box, int left, int top, int right) {
        const int playLeft = right - kPickW - kGap - kPlayW;
        ui.txtSelectSound[box] = addText(frame, left, top, playLeft - kGap - left, kBoxH);
        QPushButton* play = addButton(frame, {}, playLeft, top, kPlayW, kBoxH);
        play->setIcon(playIcon());
        play->setToolTip(QStringLiteral("このサウンドを再生します"));
        play->setAccessibleName(QStringLiteral("再生"));
        ui.cmdPlaySound[box] = play;
        ui.cmdSelectSound[box] =
            addButton(frame, QStringLiteral("..."), right - kPickW, top, kPickW, kBoxH);
    };

    ui.Label1[0] = addLabel(this, QStringLiteral("系統設定時のサウンド："), 240, 300, 2000, kBoxH);
    soundBox(this, 0, 2280, 300, 7800);
    ui.Label1[1] = addLabel(this, QStringLiteral("リセット時のサウンド："), 240, 660, 2000, kBoxH);
    soundBox(this, 1, 2280, 660, 7800);

    ui.Option5[1] =
        addPageButton(this, QStringLiteral("送り・戻し時のサウンド..."), 120, 1035, 2700, 330);
    ui.Option5[0] =
        addPageButton(this, QStringLiteral("放送前のサウンド..."), 2880, 1035, 2700, 330);
    group(this, {ui.Option5[0], ui.Option5[1]});

    ui.Frame2[1] = addFrame(this, QStringLiteral("送り・戻し時のサウンド"), 120, 1395, 7760, 3090);
    ui.Frame2[0] = addFrame(
        this,
        QStringLiteral(
            "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
        120, 1395, 7760, 3090);
    for (QGroupBox* g : ui.Frame2) g->setAutoFillBackground(true);

    // Both frames: a play-mode frame, "always this sound", "chosen by a value", and three
    // boxes for the values 1 to 3.
    constexpr int kRowTop = 1875, kRowStep = 375, kRight = 7680;
    auto valueBoxes = [&](QWidget* g, size_t firstBox, size_t firstLabel) {
        static const char* const kValues[3] = {"「1」の場合", "「2」の場合", "「3」の場合"};
        for (size_t r = 0; r < 3; ++r) {
            const int top = kRowTop + static_cast<int>(r) * kRowStep;
            ui.Label1[firstLabel + r] =
                addLabel(g, QString::fromUtf8(kValues[r]), 1560, top, 1140, kBoxH);
            soundBox(g, firstBox + r, 2700, top, kRight);
        }
    };

    // The head of both frames: the play-mode frame with its synchronous and asynchronous
    // options, then Option2[always] "always this sound" with its box and
    // Option2[always + 1], the sound chosen by a value (which start chosen: the options as made).
    auto soundHead = [&](QGroupBox* g, std::array<QRadioButton*, 2>& mode, const QString& sync,
                         const QString& async, size_t always, size_t alwaysBox,
                         const QString& byValue) {
        QGroupBox* modeFrame = addFrame(g, QStringLiteral("再生方法"), 120, 240, 7560, 765);
        mode[0] = addOption(modeFrame, sync, 120, 225, 7320, 255);
        mode[1] = addOption(modeFrame, async, 120, 480, 7320, 255);
        group(this, {mode[0], mode[1]});
        ui.Option2[always] =
            addOption(g, QStringLiteral("常に右記のサウンドを鳴らす"), 120, 1080, 2580, kBoxH);
        soundBox(g, alwaysBox, 2700, 1080, kRight);
        ui.Option2[always + 1] = addOption(g, byValue, 120, 1410, 7560, 450);
        group(this, {ui.Option2[always], ui.Option2[always + 1]});
        return modeFrame;
    };

    QGroupBox* step = ui.Frame2[1];
    ui.Frame8 = soundHead(step, ui.Option6,
                          QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                          QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"),
                          /*always=*/0, /*alwaysBox=*/7,
                          QStringLiteral("運賃データ(*.zfd)の特定の列のデータから判断して、以下の"
                                         "指定したサウンドを鳴らす（指定した列のデータの内容が1～3"
                                         "以外の場合はサウンドは鳴りません）"));
    // The tall label's second and third lines are left blank for the column list.
    ui.Label1[2] = addLabel(step, QStringLiteral("運賃データの\n\n\n列目\nのデータが、"), 360,
                            kRowTop, 1140, 3 * kRowStep, true);
    {
        const int line = ui.Label1[2]->fontMetrics().lineSpacing() * 15;
        constexpr int kListH = 330;
        ui.Combo1 = addList(step, 360, kRowTop + line + (2 * line - kListH) / 2, 1080, kListH);
    }
    valueBoxes(step, 8, 3);

    QGroupBox* pre = ui.Frame2[0];
    ui.Frame9 = soundHead(
        pre, ui.Option7, QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
        QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"),
        /*always=*/2, /*alwaysBox=*/3,
        QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定した"
                       "サウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは"
                       "鳴りません）"));
    valueBoxes(pre, 4, 9);

    ui.Label1[7] =
        addLabel(this,
                 QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止すること"
                                "がありますので、あらかじめご了承ください。"),
                 240, 4530, 7640, 450, true);

    ui.Option5[1]->setChecked(true);
    Option5_Click(1);

    for (size_t i = 0; i < ui.Option5.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Option5[i], &QPushButton::toggled, this, [this, index](bool on) {
            if (on) Option5_Click(index);
        });
    }
    // The sound boxes have no index 2, so their arrays have a gap there.
    for (size_t i = 0; i < ui.txtSelectSound.size(); ++i) {
        if (ui.txtSelectSound[i] == nullptr) continue;
        const int index = static_cast<int>(i);
        connect(ui.cmdSelectSound[i], &QPushButton::clicked, this,
                [this, index] { cmdSelectSound_Click(index); });
        connect(ui.cmdPlaySound[i], &QPushButton::clicked, this,
                [this, index] { cmdPlaySound_Click(index); });
    }
    start();
}

void SoundPage::fillLists() {
    // The list's own changes while it fills are not the options': those follow the load.
    const QSignalBlocker blocker(ui.Combo1);
    page::fillNumbers(ui.Combo1, 150);
}

void SoundPage::load(const Options& o) {
    using namespace page;
    // The two top boxes, the step sound, the pre-broadcast sound.
    const SoundSettings& s = o.sound();
    for (size_t box : {0, 1}) loadText(ui.txtSelectSound[box], s.Sounds[box]);
    loadOption(ui.Option6[0], s.Option6[0]);
    loadOption(ui.Option6[1], s.Option6[1]);
    loadOption(ui.Option2[0], s.Option2[0]);
    loadOption(ui.Option2[1], s.Option2[1]);
    loadText(ui.txtSelectSound[7], s.Sounds[7]);
    loadList(ui.Combo1, s.StepColumn);
    for (size_t box : {8, 9, 10}) loadText(ui.txtSelectSound[box], s.Sounds[box]);
    loadOption(ui.Option7[0], s.Option7[0]);
    loadOption(ui.Option7[1], s.Option7[1]);
    loadOption(ui.Option2[2], s.Option2[2]);
    loadOption(ui.Option2[3], s.Option2[3]);
    for (size_t box : {3, 4, 5, 6}) loadText(ui.txtSelectSound[box], s.Sounds[box]);
}

void SoundPage::connectWriteThrough() {
    Options& o = options_;
    for (int i = 0; i < 11; ++i)
        if (QLineEdit* e = ui.txtSelectSound[static_cast<size_t>(i)])
            writeText(e, [&o, i](const QString& s) { o.setSoundFile(i, s); });
    for (int i = 0; i < 4; ++i)
        writeChoice(ui.Option2[static_cast<size_t>(i)], [&o, i] { o.chooseSoundOption(i); });
    for (int i = 0; i < 2; ++i) {
        writeChoice(ui.Option6[static_cast<size_t>(i)], [&o, i] { o.chooseStepSoundPlay(i); });
        writeChoice(ui.Option7[static_cast<size_t>(i)], [&o, i] { o.choosePreSoundPlay(i); });
    }
    writeList(ui.Combo1, [&o](int v) { o.setStepSoundColumn(v); });
}

void SoundPage::Option5_Click(int index) {
    for (size_t i = 0; i < ui.Frame2.size(); ++i)
        ui.Frame2[i]->setVisible(static_cast<int>(i) == index);
    ui.Frame2[static_cast<size_t>(index)]->raise();
}

void SoundPage::cmdSelectSound_Click(int index) {
    QLineEdit* box = ui.txtSelectSound[static_cast<size_t>(index)];
    const QString file = services_.companion.ZrwFileDlg(window(), soundKinds(),
                                                        page::startFolderFor(box->text(), false),
                                                        QStringLiteral("サウンドの選択"));
    if (!file.isEmpty()) options_.setSoundFile(index, file);
}

void SoundPage::cmdPlaySound_Click(int index) {
    // "S4" is the channel nothing else plays on: a trial never cuts off a key or step
    // sound, and an empty or missing file is silence.
    services_.sound.PlaySoundFile(ui.txtSelectSound[static_cast<size_t>(index)]->text(),
                                  QStringLiteral("S4"), false, 0);
}

}  // namespace zarumina
