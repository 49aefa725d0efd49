#pragma once
// Qt's own texts (the standard buttons and dialogs: message boxes, file and colour
// dialogs) in Japanese, as every text of the program is.

class QTranslator;

namespace zarumina {

// Loads Qt's Japanese translation of its own texts into translator from the folder Qt
// keeps its translations in, and installs it in the application. False, with nothing
// installed, when the translation is not there (the standard texts stay English).
bool installQtJapanese(QTranslator& translator);

}  // namespace zarumina
