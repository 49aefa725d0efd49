// Fuzzes the settings file as start-up meets it: read the bytes, check what the controls
// would refuse, and apply an accepted file to a whole run (its windows offscreen).
//
// Invariants: no crash and no unbounded work (the reader takes at most the layout's
// largest size); the bytes a read took fit the input, and a file that held every field
// took at least the 356 fixed bytes; a file the check accepts is applied, and then the
// lists, check boxes, scroll bars and texts hold exactly the file's values.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/SettingsFile.h"
#include "operations/mdlIniIoEx.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace zarumina;

void require(bool ok) {
    if (!ok) std::abort();
}

// One run for the whole fuzzing session: building the windows costs far more than
// applying a file, and every input is applied over the last one as a later start would.
struct Harness {
    HeadlessServices headless;
    std::unique_ptr<Zarumina> run;
};
Harness* harness = nullptr;

}  // namespace

// Leaks are looked for after every input, as in every target: the run and the application
// stay reachable through harness until the process ends, and what fontconfig keeps of its
// configuration from the start is named in tests/lsan.supp.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    harness = new Harness;
    harness->run =
        std::make_unique<Zarumina>(harness->headless.services(), QStringLiteral("zarumina"));
    harness->run->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    const auto read = readSettings(buf).value;
    require(read.has_value());
    require(read->usedBytes <= static_cast<qsizetype>(size));
    if (read->firstMissingField == 0) require(read->usedBytes >= kSettingsFixedBytes);
    const SettingsFile& s = read->settings;
    if (!refusedSettings(s).empty()) return 0;

    Zarumina& run = *harness->run;
    run.settings().apply(s);
    SettingsFile back = run.settings().collect();
    require(back.Folders == s.Folders);
    require(back.Panel.NumberingMode == s.Panel.NumberingMode);
    require(back.Panel.TicketLabels == s.Panel.TicketLabels);
    require(back.Panel.PictureFiles == s.Panel.PictureFiles);
    require(back.Digits.InfoBoxes == s.Digits.InfoBoxes);
    require(back.Digits.InfoLists == s.Digits.InfoLists);
    require(back.StopName.FontMode == s.StopName.FontMode);
    require(back.StopName.TsugiwaMode == s.StopName.TsugiwaMode);
    require(back.StopName.TsugiwaFontMode == s.StopName.TsugiwaFontMode);
    require(back.Sound.Sounds == s.Sound.Sounds);
    require(back.Sound.StepColumn == s.Sound.StepColumn);
    require(back.Preview.FixedDate == s.Preview.FixedDate);
    require(back.Console.ScrollSpeed == s.Console.ScrollSpeed);
    require(back.Console.ScrollStartWait == s.Console.ScrollStartWait);
    require(back.Console.LateNight == s.Console.LateNight);
    require(back.CustomColors == s.CustomColors);
    return 0;
}
