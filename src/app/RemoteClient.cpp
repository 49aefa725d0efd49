/*
 * Turns a command line into one D-Bus call to the running program and the answer into an exit
 * status. runRemoteCommand looks the first word up in the commands() table, whose make function
 * builds the method and arguments before the bus is touched, so a usage error shows even when no
 * program runs. call() then sends it and status() maps the reply. The status and watch commands
 * have no make function: both read the properties with GetAll, and watch stays in the event loop
 * to print changes, so it needs a QCoreApplication.
 */
#include "app/RemoteClient.h"

#include "operations/RemoteNames.h"
#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace zarumina {
namespace {

// Initialised from top to bottom: kOwnErrors is built from kInterface and has to stay below it.
const QString kName = QString::fromLatin1(kBusName);
const QString kPath = QString::fromLatin1(kBusPath);
const QString kInterface = QString::fromLatin1(kBusInterface);
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// The program's own errors: a refusal or a failure, with its message.
const QString kOwnErrors = kInterface + QStringLiteral(".Error.");

// The properties in the order status writes them.
const char* const kPropertyOrder[] = {
    "Route",    "Section", "StopIndex", "StopCount",    "StopName",       "NextStopName",
    "Fares",    "Labels",  "LateNight", "Backlight",    "DisplayCleared", "SpeechAvailable",
    "Speaking", "Zoom",    "Version",   "DriveRunning",
};

// The usage text promises these numbers to scripts. Its 2, for a wrong command line, is absent
// here because those errors go through commandLineError.
constexpr int kDone = 0, kRefused = 1, kNoProgram = 3;

void write(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Output to a pipe is buffered in blocks, so without the flush a reader of watch would get its
    // lines late.
    std::fflush(stream);
}

// Hands the status back so that a caller can report and return in one statement.
int fail(int status, const QString& message) {
    write(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message + u'\n');
    return status;
}

// Shared by three cases: no session bus, a name nobody holds, and a name lost between the check
// and the call.
int noProgram() {
    return fail(kNoProgram, QStringLiteral("no zarumina is running (nothing holds %1 on the "
                                           "session bus)")
                                .arg(kName));
}

// What the bus answers a call with, as an exit status.
int status(const QDBusMessage& reply) {
    // 0 means success, which is what lets callers write "if (const int s = status(all)) return s".
    if (reply.type() != QDBusMessage::ErrorMessage) return kDone;
    const QString name = reply.errorName();
    // An error name ending in .Error.Refused behind the program's interface gives 1 with the
    // program's own message.
    if (name.startsWith(kOwnErrors)) return fail(kRefused, reply.errorMessage());
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return noProgram();
    // Errors of the bus itself, such as a timeout, also give 1; the error's name stands in when it
    // has no message.
    return fail(kRefused, reply.errorMessage().isEmpty() ? name : reply.errorMessage());
}

// Blocks for up to 60 seconds without running the event loop. A timeout comes back as an error
// message, so the result has to go through status() before its arguments are used.
QDBusMessage call(QDBusConnection& bus, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kName, kPath, interface, method);
    m.setArguments(arguments);
    // Route setting holds the program for its three-second lamp test: room for it.
    return bus.call(m, QDBus::Block, 60000);
}

QJsonObject toJson(const QVariantMap& values) {
    QJsonObject o;
    for (auto i = values.begin(); i != values.end(); ++i) {
        QVariant v = i.value();
        // The variant wrapper comes off first, because what it holds may itself be a still
        // undecoded argument. Such an argument is read as a string list, the type of Fares and
        // Labels; a property of another compound type would need its own case.
        if (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
        if (v.userType() == qMetaTypeId<QDBusArgument>())
            v = qdbus_cast<QStringList>(v.value<QDBusArgument>());
        o.insert(i.key(), QJsonValue::fromVariant(v));
    }
    return o;
}

// The a{sv} of GetAll, as Qt hands it over.
QVariantMap properties(const QDBusMessage& reply) {
    // An answer without arguments gives an invalid value here, and so an empty map.
    const QVariant v = reply.arguments().value(0);
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// The compact form has no line breaks, and those inside a text are escaped, so one object stays on
// one line for readers that split by line.
QString oneLine(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// "Name: value", a text as it is, an array as JSON (a dark cell "" apart from "-1").
QString asText(const QJsonObject& state) {
    // Walks kPropertyOrder and not the object, so a property missing from that list is not shown,
    // and a listed one the program did not send falls through to the number case and shows as 0.
    QString text;
    for (const char* key : kPropertyOrder) {
        const QJsonValue v = state.value(QLatin1String(key));
        QString shown;
        if (v.isArray())
            shown = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        else if (v.isBool())
            shown = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (v.isString())
            shown = v.toString();
        else
            shown = QString::number(v.toInt());
        text += QLatin1String(key) + QStringLiteral(": ") + shown + u'\n';
    }
    return text;
}

// Each PropertiesChanged of the program as one JSON line.
class ChangePrinter : public QObject {
    Q_OBJECT
public slots:
    // The SLOT text in watch() names this signature and is matched only at run time, so the two
    // must change together. The signal is shared by all interfaces of an object, hence the test of
    // the name.
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (interface == kInterface) write(stdout, oneLine(toJson(changed)) + u'\n');
    }
};

int watch(QDBusConnection& bus) {
    ChangePrinter printer;
    // Subscribed before the state is read, so that no change falls between the two.
    bus.connect(kName, kPath, kProperties, QStringLiteral("PropertiesChanged"), &printer,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    const QDBusMessage all = call(bus, kProperties, QStringLiteral("GetAll"), {kInterface});
    if (const int s = status(all)) return s;
    // Changes that came in during the blocking call are printed from exec(), after this line, and
    // may repeat a value it already holds.
    write(stdout, oneLine(toJson(properties(all))) + u'\n');
    // Until interrupted; the program's end ends the watch.
    QDBusServiceWatcher gone(kName, bus, QDBusServiceWatcher::WatchForUnregistration);
    int result = kDone;
    // The exit code of the loop is ignored: exit(0) only ends exec(), and the status 3 travels in
    // result.
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &gone, [&result] {
        result = fail(kNoProgram, QStringLiteral("the program has ended"));
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return result;
}

struct Command {
    const char* name;
    const char* words;  // what follows the name in the usage
    // The count is exact and checked before make is called, which is why the make functions index
    // w[0] and w[1] freely. For status it is 0, since the parser takes --json out of the words.
    int arguments;      // how many words it takes
    // The call's method and arguments from the words; a usage error otherwise.
    std::function<std::optional<std::pair<QString, QVariantList>>(const QStringList&, QString*)>
        make;
};

// The whole word must be a decimal int: "12" gives 12, while "12a", an empty word or a number too
// large for int gives nothing.
std::optional<int> number(const QString& word) {
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

using Made = std::optional<std::pair<QString, QVariantList>>;

Made plain(const char* method) {
    return std::make_pair(QString::fromLatin1(method), QVariantList{});
}

// A word of a fixed set, as the method's argument.
Made choice(const QString& word, const std::map<QString, QVariant>& words, const char* method,
            QString* error) {
    // The match is exact, case included. The map is sorted, so the message lists the words
    // alphabetically: "dim" for the backlight is answered with off|on1|on2.
    const auto found = words.find(word);
    if (found == words.end()) {
        QStringList names;
        for (const auto& [w, value] : words) names << w;
        *error = QStringLiteral("'%1' is not one of %2").arg(word, names.join(u'|'));
        return std::nullopt;
    }
    return std::make_pair(QString::fromLatin1(method), QVariantList{found->second});
}

// Built once and kept for the life of the process, so the pointer runRemoteCommand takes into it
// stays valid.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"route", "R S", 2,
         [](const QStringList& w, QString* error) -> Made {
             // Only the form is checked here: "x" is a usage error, while any two ints are sent on
             // and the program judges their range.
             const auto route = number(w[0]), section = number(w[1]);
             if (!route || !section) {
                 *error = QStringLiteral("route and section are numbers");
                 return std::nullopt;
             }
             return std::make_pair(QStringLiteral("SetRoute"), QVariantList{*route, *section});
         }},
        {"step", "", 0, [](const QStringList&, QString*) { return plain("Step"); }},
        {"back", "", 0, [](const QStringList&, QString*) { return plain("StepBack"); }},
        {"clear", "", 0, [](const QStringList&, QString*) { return plain("Clear"); }},
        {"late-night", "on|off", 1,
         [](const QStringList& w, QString* error) {
             return choice(w[0], {{QStringLiteral("on"), true}, {QStringLiteral("off"), false}},
                           "SetLateNight", error);
         }},
        {"backlight", "off|on1|on2", 1,
         [](const QStringList& w, QString* error) {
             return choice(w[0],
                           {{QStringLiteral("off"), 0},
                            {QStringLiteral("on1"), 1},
                            {QStringLiteral("on2"), 2}},
                           "SetBacklight", error);
         }},
        {"announce", "next|back|stop", 1,
         [](const QStringList& w, QString* error) -> Made {
             // The word picks the method here, where choice() sends one method with a varying
             // argument.
             const std::map<QString, const char*> methods = {
                 {QStringLiteral("next"), "AnnounceNext"},
                 {QStringLiteral("back"), "AnnounceBack"},
                 {QStringLiteral("stop"), "StopAnnouncement"}};
             const auto found = methods.find(w[0]);
             if (found == methods.end()) {
                 *error = QStringLiteral("'%1' is not one of next|back|stop").arg(w[0]);
                 return std::nullopt;
             }
             return plain(found->second);
         }},
        {"zoom", "K", 1,
         [](const QStringList& w, QString* error) -> Made {
             // The range in the message is not tested here: 9 parses, is sent, and the program's
             // own zoom check answers it.
             const auto k = number(w[0]);
             if (!k) {
                 *error = QStringLiteral("the zoom is a number, 1..4");
                 return std::nullopt;
             }
             return std::make_pair(QStringLiteral("SetZoom"), QVariantList{*k});
         }},
        {"picture", "FILE", 1,
         [](const QStringList& w, QString*) -> Made {
             // The program's working folder is not the caller's: the path goes whole.
             return std::make_pair(QStringLiteral("SavePanelPicture"),
                                   QVariantList{QFileInfo(w[0]).absoluteFilePath()});
         }},
        {"drive", "start|pause", 1,
         [](const QStringList& w, QString* error) -> Made {
             if (w[0] == QLatin1String("start")) return plain("StartDrive");
             if (w[0] == QLatin1String("pause")) return plain("PauseDrive");
             *error = QStringLiteral("'%1' is not one of start|pause").arg(w[0]);
             return std::nullopt;
         }},
        {"quit", "", 0, [](const QStringList&, QString*) { return plain("Quit"); }},
        {"status", "[--json]", 0, nullptr},
        {"watch", "", 0, nullptr},
    };
    return table;
}

QString usage() {
    QString text =
        QStringLiteral("Drives the running zarumina over the session bus.\n\nCommands:\n");
    // A command added to the table appears here by itself; the notes on output and exit status
    // below are fixed text.
    for (const Command& c : commands())
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c.name), QLatin1String(c.words));
    text += QStringLiteral(
        "\nstatus writes the state as \"Name: value\" lines (--json: one JSON object);\n"
        "watch writes it as one JSON line, then one JSON line of what changed at each\n"
        "change, until interrupted.\n\n"
        "Exit status: 0 done, 1 the program refused (its message on standard error),\n"
        "2 a wrong command line, 3 no zarumina runs.");
    return text;
}

}  // namespace

int runRemoteCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(usage());
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("status as JSON."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."),
                                 QStringLiteral("COMMAND [WORDS...]"));
    // A value means the run ends here with that status; otherwise the parsed words are ready.
    if (const auto s = processCommandLine(parser, arguments)) return *s;
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) return commandLineError(QStringLiteral("no command given"));
    const Command* command = nullptr;
    for (const Command& c : commands())
        if (words[0] == QLatin1String(c.name)) command = &c;
    if (!command) return commandLineError(QStringLiteral("unknown command '%1'").arg(words[0]));
    const QStringList rest = words.mid(1);
    if (rest.size() != command->arguments)
        return commandLineError(QStringLiteral("%1 takes %2")
                                    .arg(words[0], command->arguments == 0
                                                       ? QStringLiteral("no words")
                                                       : QLatin1String(command->words)));
    // Refused with other commands, so that nobody takes their output for JSON.
    if (parser.isSet(json) && words[0] != QLatin1String("status"))
        return commandLineError(QStringLiteral("--json goes with status"));
    // Stays empty for status and watch, which have no make function and return before it is read
    // at the end.
    std::optional<std::pair<QString, QVariantList>> made;
    if (command->make) {
        QString error;
        made = command->make(rest, &error);
        if (!made) return commandLineError(error);
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return noProgram();
    // Asked before any call, because the bus may try to start a service for a name nobody holds.
    if (!bus.interface()->isServiceRegistered(kName).value()) return noProgram();

    if (words[0] == QLatin1String("watch")) return watch(bus);
    if (words[0] == QLatin1String("status")) {
        const QDBusMessage all = call(bus, kProperties, QStringLiteral("GetAll"), {kInterface});
        if (const int s = status(all)) return s;
        const QJsonObject state = toJson(properties(all));
        // asText() ends each line itself; only the JSON form needs the line break added.
        write(stdout, parser.isSet(json) ? oneLine(state) + u'\n' : asText(state));
        return kDone;
    }
    // Each command that gets here has a make function that succeeded, so made holds a value.
    return status(call(bus, kInterface, made->first, made->second));
}

}  // namespace zarumina

#include "RemoteClient.moc"
