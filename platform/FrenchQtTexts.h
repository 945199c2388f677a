#pragma once

#include <QTranslator>

// Every text of the program is French, so are those of Qt's own dialogs and menus (the colour
// and file dialogs, the text box's context menu) and of its command-line parser, whatever the
// user's language. Says so on standard error when Qt's French texts are missing.
void installFrenchQtTexts(QTranslator& texts);
