#include "platform/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>

namespace zarumina {

namespace {

void write(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

QString programVersion() { return QStringLiteral(ZARUMINA_VERSION); }

void setProgramIdentity(const QString& name) {
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(programVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("zarumina"));
}

std::optional<int> processCommandLine(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(arguments);
    // --help and --version answer even beside a bad option, as a user asking for help
    // with a half-typed line expects.
    // --help-all, which Qt adds beside --help, answers the same: the Qt options it would
    // add are those of every Qt program, not this one's.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        write(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        write(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    if (!parsed) return commandLineError(parser.errorText());
    return std::nullopt;
}

int commandLineError(const QString& message) {
    write(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message +
                      QStringLiteral("\nTry '") + QCoreApplication::applicationName() +
                      QStringLiteral(" --help' for more information.\n"));
    return 2;
}

}  // namespace zarumina
