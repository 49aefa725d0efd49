/*
 * Keeps the option values in s_ and changes them through setters that first cut each value down to
 * what its control can hold. The setters end in put, for a single field, or choose, for a group of
 * option buttons; both store first and emit changed only when something differs. SetOptionInfo
 * replays a settings file through these setters, while GetOptionInfo copies the records straight
 * out. Form_Load has to run before SetOptionInfo if saved list positions are to survive: until
 * then the numbering, cell and column lists count as empty, and the load itself resets their
 * positions and the fixed print date.
 */
#include "data/Options.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Timing.h"

namespace zarumina {
namespace {

// The most a text box holds, as Qt's line edit keeps it.
constexpr qsizetype kTextBoxLength = 32767;

// The colours the colour buttons start with: the ticket-number labels (OFF, ON1, ON2),
// the digits (back, unlit, lit) and the stop names (back, text, "次は").
constexpr int32_t kLabelColours[3] = {0x008000, 0x00C000, 0xC0FFC0};
// Indexed like DigitSettings::Colors. Red is the low byte, so 0x72D2F8 means red F8, green D2,
// blue 72.
constexpr int32_t kDigitColours[3] = {0x808080, 0x969696, 0x72D2F8};
// The order matches the index of setStopNameColour; 0x00FFFF is full red and green, that is
// yellow.
constexpr int32_t kStopNameColours[3] = {0x808080, 0x00FFFF, 0x00FFFF};

int16_t checkBoxRecord(int v) { return static_cast<int16_t>(v == 1 || v == 2 ? v : 0); }
// A list takes a position it holds; any other leaves it without a selection.
int16_t listRecord(int v, int size) { return static_cast<int16_t>(v >= 0 && v < size ? v : -1); }
// The cut happens before put compares, so setting the same overlong text twice reports a change
// once.
QString textBoxRecord(const QString& text) { return text.left(kTextBoxLength); }

// The options of a window just made: the controls' own starting values.
SettingsFile startingPages() {
    SettingsFile o;
    PanelSettings& p = o.Panel;
    p.TicketLabels = 1;
    for (size_t i = 0; i < 3; ++i) p.TicketLabelColors[i] = kLabelColours[i];
    // -1 has two meanings in these records: in a list field it is "no selection", in an option
    // button's field it is "chosen", with 0 for the buttons not chosen.
    p.NumberingMode = -1;
    p.BuiltInPanels = -1;
    p.BuiltInPicture = {-1, -1, -1};
    DigitSettings& d = o.Digits;
    for (size_t i = 0; i < 3; ++i) d.Colors[i] = kDigitColours[i];
    d.InfoLists = {-1, -1, -1, -1, -1};
    StopNameSettings& n = o.StopName;
    n.BackColor = kStopNameColours[0];
    n.ForeColor = kStopNameColours[1];
    n.TsugiwaColor = kStopNameColours[2];
    n.FontMode = n.TsugiwaMode = n.TsugiwaFontMode = -1;
    SoundSettings& so = o.Sound;
    // Two independent pairs share this array, 0/1 for the step sound and 2/3 for the pre-broadcast
    // sound, so two entries start as chosen.
    so.Option2 = {-1, 0, -1, 0};
    so.Option6 = {0, -1};  // the step sound plays while the fare changes
    so.Option7 = {-1, 0};  // the pre-broadcast sound ends before the broadcast
    so.StepColumn = -1;
    o.Preview.PrintDate = {-1, 0, 0};
    return o;
}

// Converts only and checks no range: a negative index would become a huge one, so callers pass
// indexes that are within the array.
size_t at(int i) { return static_cast<size_t>(i); }

}  // namespace

// The record is set directly, not through the setters, which would turn positions away or emit
// signals before anyone can be connected.
Options::Options() : s_(startingPages()) {}

template <typename T, typename V>
void Options::put(OptionsPage page, T& field, const V& v) {
    // Ends the echo between window and options: a control that writes back the value it was just
    // given changes nothing and sends no further signal.
    if (field == v) return;
    // Stored before the signal, so that a slot reading the option already sees the new value.
    field = v;
    emit changed(page);
}

// The button must point to a member of the group, or the whole group would end up cleared. With
// {-1, 0} and the second button chosen, the fields become {0, -1} and one signal is sent, not two.
void Options::choose(OptionsPage page, std::initializer_list<int16_t*> group, int16_t* button) {
    bool changes = false;
    for (int16_t* b : group) {
        const int16_t v = b == button ? int16_t{-1} : int16_t{0};
        // Compared before the field is overwritten on the next line; the other way round no change
        // would ever be seen.
        changes = changes || *b != v;
        *b = v;
    }
    // Emitted after the loop, so that no listener finds a group with two buttons chosen or none.
    if (changes) emit changed(page);
}

// The plugin's abilities and comment are not part of the records and stay behind.
void Options::GetOptionInfo(SettingsFile& s) const {
    s.Folders = s_.Folders;
    s.Panel = s_.Panel;
    s.Digits = s_.Digits;
    s.StopName = s_.StopName;
    s.Sound = s_.Sound;
    s.Preview = s_.Preview;
}

void Options::SetOptionInfo(const SettingsFile& s) {
    setFolder(0, s.Folders.FareFolder);
    setFolder(1, s.Folders.BroadcastFolder);

    const PanelSettings& p = s.Panel;
    setTicketLabelsBox(p.TicketLabels);
    for (int i = 0; i < 3; ++i)
        setTicketLabelColour(i, static_cast<uint32_t>(p.TicketLabelColors[at(i)]));
    setNumberingMode(p.NumberingMode);
    setZeroPadBox(p.ZeroPad);
    // If both flags are set, the later call wins and the individual panels are chosen; if both are
    // 0, the choice made before stays. The other button groups below follow the same rule.
    if (p.BuiltInPanels != 0) chooseIndividualPanels(false);
    if (p.IndividualPanels != 0) chooseIndividualPanels(true);
    for (int i = 0; i < 3; ++i) {
        if (p.BuiltInPicture[at(i)] != 0) chooseUserPanel(i, false);
        if (p.UserPicture[at(i)] != 0) chooseUserPanel(i, true);
    }
    for (int i = 0; i < 3; ++i) setPanelPicturePath(i, p.PictureFiles[at(i)]);
    emit panelPicturesSet();

    // The colours, then each information digit's box before its lists.
    const DigitSettings& d = s.Digits;
    for (int i = 0; i < 3; ++i) setDigitColour(i, static_cast<uint32_t>(d.Colors[at(i)]));
    setInfoDigitBox(0, d.InfoBoxes[0]);
    setInfoDigitList(0, d.InfoLists[0]);
    setInfoDigitBox(4, d.InfoBoxes[4]);
    setInfoDigitBox(1, d.InfoBoxes[1]);
    setInfoDigitList(1, d.InfoLists[1]);
    setInfoDigitBox(2, d.InfoBoxes[2]);
    setInfoDigitList(2, d.InfoLists[2]);
    setInfoDigitBox(3, d.InfoBoxes[3]);
    setInfoDigitList(4, d.InfoLists[4]);
    setInfoDigitList(3, d.InfoLists[3]);

    const StopNameSettings& n = s.StopName;
    setStopNameColour(0, static_cast<uint32_t>(n.BackColor));
    setStopNameColour(1, static_cast<uint32_t>(n.ForeColor));
    setStopNameFontMode(n.FontMode);
    setStopNameBoldBox(n.Bold);
    setTsugiwaMode(n.TsugiwaMode);
    setStopNameColour(2, static_cast<uint32_t>(n.TsugiwaColor));
    setTsugiwaFontMode(n.TsugiwaFontMode);
    setTsugiwaBoldBox(n.TsugiwaBold);

    // The two top boxes, the step sound, the pre-broadcast sound.
    const SoundSettings& o = s.Sound;
    // Box 2 is left out of these loops because setSoundFile ignores it; whatever s holds there is
    // not taken over.
    for (int box : {0, 1}) setSoundFile(box, o.Sounds[at(box)]);
    for (int i : {0, 1})
        if (o.Option6[at(i)] != 0) chooseStepSoundPlay(i);
    for (int i : {0, 1})
        if (o.Option2[at(i)] != 0) chooseSoundOption(i);
    setSoundFile(7, o.Sounds[7]);
    setStepSoundColumn(o.StepColumn);
    for (int box : {8, 9, 10}) setSoundFile(box, o.Sounds[at(box)]);
    for (int i : {0, 1})
        if (o.Option7[at(i)] != 0) choosePreSoundPlay(i);
    for (int i : {2, 3})
        if (o.Option2[at(i)] != 0) chooseSoundOption(i);
    for (int box : {3, 4, 5, 6}) setSoundFile(box, o.Sounds[at(box)]);

    const PreviewSettings& v = s.Preview;
    setTicketPreviewBox(v.UsePreview);
    setTicketPlugin(v.PluginFile);
    for (int i = 0; i < 3; ++i)
        if (v.PrintDate[at(i)] != 0) choosePrintDate(i);
    // Replaces the date that Form_Load put in, even when the saved one is empty.
    setFixedPrintDate(v.FixedDate);
    // The plugin's abilities, comment, companies and ticket size come from its file.
    emit pluginFileSet(v.PluginFile);
}

void Options::Form_Load(const QDate& today) {
    // Set before loaded is emitted, so that a slot which calls a list setter finds the lists
    // filled; otherwise its position would be turned into -1.
    listsFilled_ = true;
    emit loaded();
    // Position 0 is stored whatever was there before, so positions set earlier do not outlast the
    // load.
    put(OptionsPage::Panel, s_.Panel.NumberingMode, int16_t{0});
    for (int i = 0; i < 5; ++i) put(OptionsPage::Digits, s_.Digits.InfoLists[at(i)], int16_t{0});
    put(OptionsPage::Sound, s_.Sound.StepColumn, int16_t{0});
    put(OptionsPage::Preview, s_.Preview.FixedDate, dateYyyyMmDd(today));
}

// ---- Folders and sounds

void Options::setFolder(int i, const QString& path) {
    // Any index other than 0 means the broadcast folder.
    QString& field = i == 0 ? s_.Folders.FareFolder : s_.Folders.BroadcastFolder;
    put(OptionsPage::Folders, field, textBoxRecord(path));
}

QString Options::soundFile(int box) const {
    return box >= 0 && box < 11 && box != 2 ? s_.Sound.Sounds[at(box)] : QString();
}

void Options::setSoundFile(int box, const QString& file) {
    if (box < 0 || box >= 11 || box == 2) return;
    put(OptionsPage::Sound, s_.Sound.Sounds[at(box)], textBoxRecord(file));
}

void Options::setStepSoundColumn(int v) {
    // Before the load the size is 0, so every position becomes -1: a saved 3 is lost if it arrives
    // too early.
    put(OptionsPage::Sound, s_.Sound.StepColumn, listRecord(v, listsFilled_ ? kColumnListSize : 0));
}

void Options::chooseSoundOption(int index) {
    std::array<int16_t, 4>& o = s_.Sound.Option2;
    // Finds the pair the button belongs to: index 3 gives first = 2, so entries 2 and 3 change and
    // the step sound's pair is left alone. The index must be 0 to 3.
    const size_t first = index < 2 ? 0 : 2;
    choose(OptionsPage::Sound, {&o[first], &o[first + 1]}, &o[at(index)]);
}

void Options::chooseStepSoundPlay(int index) {
    std::array<int16_t, 2>& o = s_.Sound.Option6;
    choose(OptionsPage::Sound, {&o[0], &o[1]}, &o[at(index)]);
}

void Options::choosePreSoundPlay(int index) {
    std::array<int16_t, 2>& o = s_.Sound.Option7;
    choose(OptionsPage::Sound, {&o[0], &o[1]}, &o[at(index)]);
}

// ---- Panel

void Options::setTicketLabelsBox(int v) {
    put(OptionsPage::Panel, s_.Panel.TicketLabels, checkBoxRecord(v));
}

void Options::setNumberingMode(int v) {
    put(OptionsPage::Panel, s_.Panel.NumberingMode,
        listRecord(v, listsFilled_ ? kNumberingListSize : 0));
}

void Options::setZeroPadBox(int v) { put(OptionsPage::Panel, s_.Panel.ZeroPad, checkBoxRecord(v)); }

uint32_t Options::ticketLabelColour(int state) const {
    // The record holds the colour as a signed number; the cast gives back the same bits.
    return static_cast<uint32_t>(s_.Panel.TicketLabelColors[at(state)]);
}

void Options::setTicketLabelColour(int state, uint32_t c) {
    put(OptionsPage::Panel, s_.Panel.TicketLabelColors[at(state)], static_cast<int32_t>(c));
}

void Options::chooseIndividualPanels(bool individual) {
    PanelSettings& p = s_.Panel;
    choose(OptionsPage::Panel, {&p.BuiltInPanels, &p.IndividualPanels},
           individual ? &p.IndividualPanels : &p.BuiltInPanels);
}

bool Options::userPanel(int state) const { return s_.Panel.UserPicture[at(state)] != 0; }

// Each backlight state has a pair of its own, made of one entry from each array, so a choice for
// state 1 leaves states 0 and 2 as they are.
void Options::chooseUserPanel(int state, bool user) {
    PanelSettings& p = s_.Panel;
    int16_t* builtIn = &p.BuiltInPicture[at(state)];
    int16_t* own = &p.UserPicture[at(state)];
    choose(OptionsPage::Panel, {builtIn, own}, user ? own : builtIn);
}

QString Options::panelPicturePath(int state) const { return s_.Panel.PictureFiles[at(state)]; }

void Options::setPanelPicturePath(int state, const QString& file) {
    put(OptionsPage::Panel, s_.Panel.PictureFiles[at(state)], textBoxRecord(file));
}

// ---- Digits

uint32_t Options::digitColour(int i) const {
    return static_cast<uint32_t>(s_.Digits.Colors[at(i)]);
}

void Options::setDigitColour(int i, uint32_t c) {
    put(OptionsPage::Digits, s_.Digits.Colors[at(i)], static_cast<int32_t>(c));
}

void Options::setInfoDigitBox(int box, int v) {
    put(OptionsPage::Digits, s_.Digits.InfoBoxes[at(box)], checkBoxRecord(v));
}

void Options::setInfoDigitList(int list, int v) {
    // List 4 chooses a fare column and the others a cell, hence the two sizes; before the load
    // neither kind has entries.
    const int size = !listsFilled_ ? 0 : list == 4 ? kColumnListSize : kCellListSize;
    put(OptionsPage::Digits, s_.Digits.InfoLists[at(list)], listRecord(v, size));
}

// ---- Stop names

uint32_t Options::stopNameColour(int i) const {
    const StopNameSettings& n = s_.StopName;
    return static_cast<uint32_t>(i == 0 ? n.BackColor : i == 1 ? n.ForeColor : n.TsugiwaColor);
}

void Options::setStopNameColour(int i, uint32_t c) {
    StopNameSettings& n = s_.StopName;
    // All three branches are fields of one type, so the conditional yields the field itself and
    // put can write to it.
    put(OptionsPage::StopName,
        i == 0   ? n.BackColor
        : i == 1 ? n.ForeColor
                 : n.TsugiwaColor,
        static_cast<int32_t>(c));
}

void Options::setStopNameFontMode(int v) {
    // The size does not depend on listsFilled_: the stop-name lists take positions even before the
    // load.
    put(OptionsPage::StopName, s_.StopName.FontMode, listRecord(v, kFontListSize));
}

void Options::setStopNameBoldBox(int v) {
    put(OptionsPage::StopName, s_.StopName.Bold, checkBoxRecord(v));
}

void Options::setTsugiwaMode(int v) {
    put(OptionsPage::StopName, s_.StopName.TsugiwaMode, listRecord(v, kTsugiwaModeListSize));
}

void Options::setTsugiwaFontMode(int v) {
    put(OptionsPage::StopName, s_.StopName.TsugiwaFontMode, listRecord(v, kTsugiwaFontListSize));
}

void Options::setTsugiwaBoldBox(int v) {
    put(OptionsPage::StopName, s_.StopName.TsugiwaBold, checkBoxRecord(v));
}

// ---- Ticket preview

void Options::setTicketPreviewBox(int v) {
    put(OptionsPage::Preview, s_.Preview.UsePreview, checkBoxRecord(v));
}

void Options::setTicketPlugin(const QString& file) {
    put(OptionsPage::Preview, s_.Preview.PluginFile, textBoxRecord(file));
}

int Options::printDateMode() const {
    const std::array<int16_t, 3>& d = s_.Preview.PrintDate;
    // The first flag set decides, and mode 2 is also the answer when none is: {0, -1, 0} gives 1,
    // {0, 0, 0} gives 2.
    return d[0] != 0 ? 0 : d[1] != 0 ? 1 : 2;
}

void Options::choosePrintDate(int mode) {
    std::array<int16_t, 3>& d = s_.Preview.PrintDate;
    choose(OptionsPage::Preview, {&d[0], &d[1], &d[2]}, &d[at(mode)]);
}

void Options::setFixedPrintDate(const QString& date) {
    put(OptionsPage::Preview, s_.Preview.FixedDate, date);
}

QString Options::pluginStartFolder() const {
    const QString plugin = ticketPlugin();
    if (!plugin.isEmpty()) {
        // The folder of the plugin (a relative one counts from the working folder), while
        // it exists.
        const QString folder = QFileInfo(QDir::current(), plugin).absolutePath();
        // When the plugin's folder is gone, the working folder is used; "plugins" is tried only
        // when no plugin is set.
        return QFileInfo(folder).isDir() ? folder : QDir::currentPath();
    }
    // No plugin yet: the plugins that come with the program lie in "plugins" of the folder
    // it runs in.
    const QFileInfo plugins(QDir::current(), QStringLiteral("plugins"));
    // absoluteFilePath keeps the last part of the path, here the "plugins" folder itself;
    // absolutePath would give its parent.
    return plugins.isDir() ? plugins.absoluteFilePath() : QDir::currentPath();
}

void Options::setPluginAbilities(const QStringList& lines) {
    // Kept outside the settings records, yet reported as a change of the preview page, which shows
    // it.
    put(OptionsPage::Preview, abilities_, lines);
}

void Options::setPluginComment(const QString& text) { put(OptionsPage::Preview, comment_, text); }

}  // namespace zarumina
