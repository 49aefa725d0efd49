// panel-snapshot: builds the simulator's real windows offscreen, sets a route without
// the lamp test's pause, steps, and prints what the panel shows.
//
//   panel-snapshot [--settings FILE] [--fare-dir DIR] --route R [--section S]
//                  [--forward N] [--back N] [--late-night] [--png FILE]
//
// --settings applies a settings file as the program's start-up does, before the route;
// the file is only read. --fare-dir and --late-night, when given, then win over it.
//
// Output: 18 lines "k<TAB>label<TAB>shown" (shown: exactly the characters cell k lights,
// an unlit cell as a space), then "stop<TAB>" and the current stop's name. A settings file
// that is missing or refused, or a refused or failed route setting, prints its message to
// standard error and exits 1. A fare file that is not a regular file (a FIFO, socket or
// device, also through a link) is refused before the run opens it.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PreviewPicture.h"
#include "data/RouteRules.h"
#include "operations/PluginSelection.h"
#include "operations/RouteEntry.h"
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

using namespace zarumina;

// The panel as the window system shows it: pixels outside its rounded outline are
// transparent.
QImage panelImage(Form1& panel) {
    QImage img = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion mask = panel.mask();
    if (mask.isEmpty()) return img;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!mask.contains(QPoint(x, y))) img.setPixel(x, y, qRgba(0, 0, 0, 0));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("panel-snapshot"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    installFontSubstitutions();

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Prints what the fare display shows for a route."));
    const QCommandLineOption fareDir(QStringLiteral("fare-dir"),
                                     QStringLiteral("Fare data folder."), QStringLiteral("DIR"));
    const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Route number."),
                                   QStringLiteral("R"));
    const QCommandLineOption section(QStringLiteral("section"), QStringLiteral("Start section."),
                                     QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption forward(QStringLiteral("forward"), QStringLiteral("Steps forward."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption back(QStringLiteral("back"), QStringLiteral("Steps back."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption lateNight(QStringLiteral("late-night"),
                                       QStringLiteral("Late-night fares."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Settings file applied at start-up."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("Write the panel as PNG."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption plugin(QStringLiteral("ticket-plugin"),
                                    QStringLiteral("Ticket plugin, with the preview on."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption ticketPng(QStringLiteral("ticket-png"),
                                       QStringLiteral("Write the ticket preview as PNG."),
                                       QStringLiteral("FILE"));
    cli.addOptions(
        {settings, fareDir, route, section, forward, back, lateNight, png, plugin, ticketPng});
    if (const auto status = processCommandLine(cli, QCoreApplication::arguments())) return *status;
    if (!cli.positionalArguments().isEmpty())
        return commandLineError(
            QStringLiteral("unexpected argument '%1'").arg(cli.positionalArguments().constFirst()));
    if (!cli.isSet(route)) return commandLineError(QStringLiteral("--route is required"));
    auto digitsOnly = [](const QString& s) {
        return !s.isEmpty() && s.size() <= 5 &&
               std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    const QString routeText = cli.value(route), sectionText = cli.value(section);
    if (!digitsOnly(routeText) || !digitsOnly(sectionText) || sectionText.size() > 3) {
        std::fprintf(stderr,
                     "panel-snapshot: route (up to 5 digits) and section (up to 3) are digits\n");
        return 2;
    }

    // The file route setting will open, as it forms the name.
    QString folder = cli.value(fareDir);
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    const QString farePath = folder + routeFileBaseName(routeText) + QStringLiteral(".zfd");
    if (const OpenResult r = checkRegularFile(farePath); r.failure == OpenFailure::NotRegular) {
        std::fprintf(stderr, "panel-snapshot: %s: %s\n", farePath.toUtf8().constData(),
                     r.description.toUtf8().constData());
        return 1;
    }
    const QString settingsFile = cli.value(settings);
    if (cli.isSet(settings) && !QFileInfo::exists(settingsFile)) {
        std::fprintf(stderr, "panel-snapshot: no settings file %s\n",
                     settingsFile.toUtf8().constData());
        return 1;
    }

    HeadlessServices headless;
    Zarumina run(headless.services(), QCoreApplication::applicationFilePath(), settingsFile,
                 SettingsAccess::ReadOnly);
    run.start();
    if (headless.messages.count > 0) return 1;
    // Typed into the options window and the console as a user would.
    if (cli.isSet(fareDir)) run.options().ui.Text2[0]->setText(cli.value(fareDir));
    if (cli.isSet(lateNight)) run.console().ui.Check2->setChecked(true);
    if (cli.isSet(plugin)) {
        run.options().ui.chkUseSeiriPrev->setChecked(true);
        if (run.pluginSelection().SetPlgin(cli.value(plugin)) == 0) {
            std::fprintf(stderr, "panel-snapshot: %s is not a ticket plugin\n",
                         cli.value(plugin).toUtf8().constData());
            return 1;
        }
        run.options().setTicketPlugin(cli.value(plugin));
    }

    // Entered on the keypad as an operator would.
    RouteEntry& entry = run.routeEntry();
    entry.CommandButton1_Click(10);
    for (QChar c : routeText) entry.CommandButton1_Click(c.digitValue());
    entry.CommandButton1_Click(11);
    for (QChar c : sectionText) entry.CommandButton1_Click(c.digitValue());
    run.routeSetting().Command1_Click(1);
    if (headless.messages.count > 0) return 1;

    for (int i = cli.value(forward).toInt(); i > 0; --i) run.stepping().Command2_Click(1);
    for (int i = cli.value(back).toInt(); i > 0; --i) run.stepping().Command2_Click(0);
    QCoreApplication::processEvents();

    Form1& panel = run.panel();
    auto print = [](const QString& line) {
        std::fputs((line + u'\n').toUtf8().constData(), stdout);
    };
    for (int k = 1; k <= 18; ++k)
        print(QStringLiteral("%1\t%2\t%3")
                  .arg(k)
                  .arg(panel.ticketLabel(k).text(), panel.fareCell(k).shownCells()));
    print(QStringLiteral("stop\t") + panel.stopNameLine().text());

    if (cli.isSet(png) && !panelImage(panel).save(cli.value(png), "PNG")) {
        std::fprintf(stderr, "panel-snapshot: cannot write %s\n",
                     cli.value(png).toUtf8().constData());
        return 1;
    }
    if (cli.isSet(ticketPng) &&
        !run.console().preview().image().save(cli.value(ticketPng), "PNG")) {
        std::fprintf(stderr, "panel-snapshot: cannot write %s\n",
                     cli.value(ticketPng).toUtf8().constData());
        return 1;
    }
    return 0;
}
