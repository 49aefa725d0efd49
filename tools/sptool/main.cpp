// sptool: ticket plugins from the command line, for whoever designs one in a text editor.
//   sptool check FILE    what is wrong with FILE, and where (exit 1), or that it is valid
//   sptool info FILE     the ability lines as the options window lists them, the comment,
//                        the company names
//   sptool render FILE --png OUT [--stop NAME] [--ticket N] [--route R] [--row K]
//                        [--date YYYY/MM/DD] [--time HH:MM] [--company I]
#include "controls/TicketDrawing.h"
#include "data/TicketPlugin.h"

#include "common/ToolOutput.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <map>

using namespace zarumina;
using namespace zarumina::tools;

namespace {

int usage() {
    err(
        QStringLiteral("usage: sptool check FILE | info FILE | render FILE --png OUT [--stop NAME] "
                       "[--ticket N] [--route R] [--row K] [--date YYYY/MM/DD] [--time HH:MM] "
                       "[--company I]"));
    return 2;
}

std::optional<TicketPlugin> load(const QString& file) {
    TicketPluginRead r = loadTicketPlugin(file);
    if (!r.ok()) {
        err(file + QStringLiteral(": ") + r.error.text());
        return std::nullopt;
    }
    return std::move(r.plugin);
}

bool number(const QString& text, int lo, int hi, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    value = v;
    return true;
}

int render(const TicketPlugin& plugin, const QStringList& args) {
    std::map<QString, QString> opt;
    for (int i = 0; i < args.size(); i += 2) {
        if (!args[i].startsWith(QStringLiteral("--")) || i + 1 >= args.size()) return usage();
        opt[args[i].mid(2)] = args[i + 1];
    }
    const QStringList known = {"png", "stop", "ticket", "route", "row", "date", "time", "company"};
    for (const auto& [key, value] : opt)
        if (!known.contains(key)) return usage();
    if (!opt.count(QStringLiteral("png"))) return usage();

    const QDateTime now = QDateTime::currentDateTime();
    TicketValues v;
    v.stopName =
        opt.count(QStringLiteral("stop")) ? opt[QStringLiteral("stop")] : QStringLiteral("駅前");
    v.date = opt.count(QStringLiteral("date")) ? opt[QStringLiteral("date")]
                                               : now.date().toString(QStringLiteral("MM-dd-yyyy"));
    v.time = opt.count(QStringLiteral("time")) ? opt[QStringLiteral("time")] + QStringLiteral(":00")
                                               : now.time().toString(QStringLiteral("HH:mm:ss"));
    int route = 1, ticket = 1, row = 1, company = -1;
    const bool ok = (!opt.count("route") || number(opt["route"], 0, 99999, route)) &&
                    (!opt.count("ticket") || number(opt["ticket"], -32768, 32767, ticket)) &&
                    (!opt.count("row") || number(opt["row"], -32768, 32767, row)) &&
                    (!opt.count("company") || number(opt["company"], -1, 32767, company));
    if (!ok) {
        err(QStringLiteral("sptool: a number is out of range"));
        return 2;
    }
    v.route = route;
    v.ticket = static_cast<int16_t>(ticket);
    v.row = static_cast<int16_t>(row);
    v.company = static_cast<int16_t>(company);
    if (!renderTicket(plugin, v).save(opt["png"], "PNG")) {
        err(QStringLiteral("sptool: cannot write ") + opt["png"]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return usage();
    const QString& command = args[0];
    const QString& file = args[1];
    if (command == u"check") {
        if (!load(file)) return 1;
        out(file + QStringLiteral(": a valid ticket plugin"));
        return 0;
    }
    if (command == u"info") {
        const auto plugin = load(file);
        if (!plugin) return 1;
        for (const QString& line : pluginAbilityLines(plugin->info)) out(line);
        out(QString());
        out(plugin->comment);
        out(QString());
        for (const QString& name : plugin->companies) out(name);
        return 0;
    }
    if (command == u"render") {
        const auto plugin = load(file);
        if (!plugin) return 1;
        return render(*plugin, args.mid(2));
    }
    return usage();
}
