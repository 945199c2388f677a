#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TFormprincipal;

// What is typed: the program's own sample sentence, a word at a time.
inline const QString typedSample = QStringLiteral("Portez ce vieux whisky au juge blond qui fume");
// Typing is measured at the size the program starts with and at the largest.
inline const QList<int> typingSizes{30, 70};

struct TypingFigures {
    // The user-interface thread's CPU time for each key, until what it changes is painted: a
    // letter shows in the text box only; Enter fills the list again and paints its first page with
    // the text so far.
    QList<qint64> letterNanoseconds;
    QList<qint64> enterNanoseconds;
    // Pictures of rows the user-interface thread drew because they were not ready.
    int picturesDrawnWhenShown = 0;
};

// In full screen, at a size in points, types the sample into "Texte :" a word at a time and
// presses Enter after each word, as a user sees the sample grow in every row.
TypingFigures measureTyping(TFormprincipal& window, int size);
