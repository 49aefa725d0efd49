#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zarumina {

bool installQtJapanese(QTranslator& translator) {
    // Japanese whatever the desktop's language: the program's own texts are Japanese, and
    // a box that asks in Japanese answers with Japanese buttons.
    if (!translator.load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace zarumina
