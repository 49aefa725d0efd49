// sptool: ticket plugins from the command line, for whoever designs one in a text editor.
//   sptool check FILE    what is wrong with FILE, and where (exit 1), or that it is valid
//   sptool info FILE     the ability lines as the options window lists them, the comment,
//                        the company names
//   sptool render FILE --png OUT [--stop NAME] [--ticket N] [--route R] [--row K]
//                        [--date YYYY/MM/DD] [--time HH:MM] [--company I]
#include "controls/TicketDrawing.h"
#include "data/TicketPlugin.h"
#include "platform/CommandLine.h"

#include "common/ImageOutput.h"
#include "common/Subcommands.h"
#include "common/ToolOutput.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <map>

using namespace zarumina;
using namespace zarumina::tools;

namespace {

// Runs one of three commands on a ticket plugin file and turns the outcome into an exit status.
// main() parses the command line and refuses misused options before any plugin is read; each
// command then gets its plugin from load(), which has already printed the fault when it returns
// nothing. For the drawing command, render() turns the option texts into a TicketValues, filling
// in defaults, and passes the drawn image to writePng(). Faults in the file or a failed write give
// 1, while mistakes on the command line give whatever commandLineError() returns.
std::optional<TicketPlugin> load(const QString& file) {
    TicketPluginRead r = loadTicketPlugin(file);
    if (!r.ok()) {
        err(file + QStringLiteral(": ") + r.error.text());
        return std::nullopt;
    }
    // The move is needed because r.plugin is a member, not a local variable: a plain return would
    // copy the plugin.
    return std::move(r.plugin);
}

// Writes value only on success, so a caller's default survives a refused text. toInt() already
// fails on empty text, trailing letters and numbers too big for int; lo and hi are both allowed.
// With -32768 to 32767, "40000" parses but is refused by the range test.
bool number(const QString& text, int lo, int hi, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    value = v;
    return true;
}

// The options of render, each a value.
struct RenderOptions {
    QCommandLineOption png{QStringLiteral("png"), QStringLiteral("Write the ticket as PNG."),
                           QStringLiteral("OUT")};
    // The defaults in brackets here and below are help text only. The ones that take effect are
    // set in render(), so change both together.
    QCommandLineOption stop{QStringLiteral("stop"), QStringLiteral("Stop name (駅前)."),
                            QStringLiteral("NAME")};
    QCommandLineOption ticket{QStringLiteral("ticket"), QStringLiteral("Ticket number (1)."),
                              QStringLiteral("N")};
    QCommandLineOption route{QStringLiteral("route"), QStringLiteral("Route number (1)."),
                             QStringLiteral("R")};
    QCommandLineOption row{QStringLiteral("row"),
                           QStringLiteral("Stop's row in the fare data (1)."), QStringLiteral("K")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("Print date (today)."),
                            QStringLiteral("YYYY/MM/DD")};
    QCommandLineOption time{QStringLiteral("time"), QStringLiteral("Print time (now)."),
                            QStringLiteral("HH:MM")};
    QCommandLineOption company{QStringLiteral("company"),
                               QStringLiteral("Company name's index (-1: none chosen)."),
                               QStringLiteral("I")};
    // The one list that main() registers, that it checks for options given to the wrong command,
    // and that render() collects values from. An option left out of it is unknown to the parser.
    QList<QCommandLineOption> all() const {
        return {png, stop, ticket, route, row, date, time, company};
    }
};

int render(const QString& file, const TicketPlugin& plugin, const QCommandLineParser& cli,
           const RenderOptions& o) {
    // Holds only the options actually given, keyed by their first name, so a missing key means
    // "use the default". Numbers stay as text until the range loop below.
    std::map<QString, QString> opt;
    for (const QCommandLineOption& option : o.all())
        if (cli.isSet(option)) opt[option.names().constFirst()] = cli.value(option);

    // Read once, so that a default date and a default time belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    TicketValues v;
    v.stopName =
        opt.count(QStringLiteral("stop")) ? opt[QStringLiteral("stop")] : QStringLiteral("駅前");
    v.date = opt.count(QStringLiteral("date")) ? opt[QStringLiteral("date")]
                                               : now.date().toString(QStringLiteral("MM-dd-yyyy"));
    // The option has no seconds, so they are added to match the form of the default: "08:05"
    // becomes "08:05:00".
    v.time = opt.count(QStringLiteral("time")) ? opt[QStringLiteral("time")] + QStringLiteral(":00")
                                               : now.time().toString(QStringLiteral("HH:mm:ss"));
    // These values stand for options that were not given; the loop below overwrites the others.
    int route = 1, ticket = 1, row = 1, company = -1;
    struct Range {
        const char* name;
        int low, high;
        // A reference to one of the locals above. Through it the loop can store the result
        // although r itself is const.
        int& value;
    };
    for (const Range& r :
         {Range{"route", 0, 99999, route}, Range{"ticket", -32768, 32767, ticket},
          Range{"row", -32768, 32767, row}, Range{"company", -1, 32767, company}}) {
        const QString name = QString::fromLatin1(r.name);
        if (opt.count(name) && !number(opt[name], r.low, r.high, r.value))
            return commandLineError(QStringLiteral("--%1: '%2' is not a number from %3 to %4")
                                        .arg(name, opt[name])
                                        .arg(r.low)
                                        .arg(r.high));
    }
    v.route = route;
    // The casts here and below lose nothing because the table above keeps these three within 16
    // bits. Widening a range there would let values wrap; route goes up to 99999 and so is not
    // narrowed.
    v.ticket = static_cast<int16_t>(ticket);
    v.row = static_cast<int16_t>(row);
    v.company = static_cast<int16_t>(company);
    // main() has made sure that --png was given, so the lookup finds a value.
    return writePng(opt[QStringLiteral("png")], renderTicket(plugin, v), {file}) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable must be set
    // before it. A platform already set in the environment is kept.
    QGuiApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("sptool"));
    const std::vector<Subcommand> commands = {
        {QStringLiteral("check"), {QStringLiteral("FILE")}},
        {QStringLiteral("info"), {QStringLiteral("FILE")}},
        {QStringLiteral("render"), {QStringLiteral("FILE")}},
    };
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Ticket plugins from the command line, for whoever designs one in a text "
                       "editor.\n\n") +
        subcommandUsage(QStringLiteral("sptool"), commands) +
        QStringLiteral(" --png OUT [options]\n\n"
                       "check   what is wrong with FILE, and where (exit 1), or that it is valid\n"
                       "info    the ability lines as the options window lists them, the comment,\n"
                       "        the company names\n"
                       "render  the ticket FILE draws, as PNG; the options below choose what it "
                       "shows"));
    addSubcommandArguments(cli, commands);
    const RenderOptions renderOptions;
    cli.addOptions(renderOptions.all());
    // A value here means the run is over and is its exit status; an empty result means carry on.
    if (const auto status = processCommandLine(cli, QCoreApplication::arguments())) return *status;
    const auto chosen = chooseSubcommand(cli, QStringLiteral("sptool"), commands);
    // chosen holds either an exit status or the command with its arguments. The names bound below
    // refer into it, so it has to outlive them.
    if (const int* status = std::get_if<int>(&chosen)) return *status;
    const auto& [command, args] = std::get<ChosenCommand>(chosen);
    const QString& file = args[0];
    // Refuses a render option on another command instead of ignoring it: "info FILE --row 2" ends
    // with "--row applies to render only".
    if (command != u"render")
        for (const QCommandLineOption& o : renderOptions.all())
            if (cli.isSet(o))
                return commandLineError(
                    QStringLiteral("--%1 applies to render only").arg(o.names().constFirst()));
    if (command == u"check") {
        if (!load(file)) return 1;
        out(file + QStringLiteral(": a valid ticket plugin"));
        return flushed() ? 0 : 1;
    }
    if (command == u"info") {
        const auto plugin = load(file);
        if (!plugin) return 1;
        // Empty lines part the three sections. The tests compare this output as a whole, so a
        // change in layout has to be made there too.
        for (const QString& line : pluginAbilityLines(plugin->info)) out(line);
        out(QString());
        out(plugin->comment);
        out(QString());
        for (const QString& name : plugin->companies) out(name);
        return flushed() ? 0 : 1;
    }
    // Tested before the file is loaded, so a missing --png is reported even if FILE has faults as
    // well.
    if (!cli.isSet(renderOptions.png))
        return commandLineError(QStringLiteral("render: --png is required"));
    const auto plugin = load(file);
    if (!plugin) return 1;
    return render(file, *plugin, cli, renderOptions);
}
