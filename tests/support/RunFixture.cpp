/*
 * Builds the program on the fixture's own fakes and, unless told otherwise, starts it. Route files
 * go into the temporary folder, and setRoute drives the console's click handlers. Results are read
 * back from the panel's cells.
 */
#include "support/RunFixture.h"

#include "controls/K_Degit.h"

namespace zarumina::test {

RunFixture::RunFixture(Start start, const QString& settingsPath)
    : settingsPath_(settingsPath.isEmpty() ? dir_.filePath(QStringLiteral("zarumina.in4"))
                                           : settingsPath) {
    Services s = services();
    s.saveFiles = &saveFiles;
    run_ = std::make_unique<Zarumina>(s, dir_.filePath(QStringLiteral("zarumina")), settingsPath_);
    run_->endProgram = [this] { ended = true; };
    if (start == Start::No) return;
    run_->start();
    // The fare folder is the fixture's, unless the settings file named one.
    if (opt().controls().Text2[0]->text().isEmpty())
        opt().controls().Text2[0]->setText(dir_.path());
}

// run_ is declared last, so the program is destroyed first, while the fakes and the folder it uses
// still exist.
RunFixture::~RunFixture() = default;

void RunFixture::writeRoute(const QString& route, const std::vector<RawFareRecord>& recs) {
    writeRouteBytes(route, encodeFareFile(static_cast<int16_t>(recs.size()), recs));
}

void RunFixture::writeRouteBytes(const QString& route, const QByteArray& bytes) {
    QFile f(dir_.filePath(route + QStringLiteral(".zfd")));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void RunFixture::setRoute(const QString& route, const QString& section) {
    // Key 10 comes before the route digits and key 11 before the section digits: route "12",
    // section "3" clicks 10, 1, 2, 11, 3.
    ctl().CommandButton1_Click(10);
    for (QChar c : route) ctl().CommandButton1_Click(c.digitValue());
    ctl().CommandButton1_Click(11);
    for (QChar c : section) ctl().CommandButton1_Click(c.digitValue());
    run_->routeSetting().Command1_Click(1);
}

QString RunFixture::cell(int k) { return panel().fareCell(k).shownCells(); }

}  // namespace zarumina::test
