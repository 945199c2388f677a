#include "Typing.h"

#include "Edit.h"
#include "Fontlist.h"
#include "Paging.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSlider>

namespace {

void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

Qt::Key keyOf(QChar character) {
    if (character == u' ')
        return Qt::Key_Space;
    return Qt::Key(Qt::Key_A + (character.toUpper().unicode() - u'A'));
}

// The CPU time of a key pressed in the text box, until what it changes is painted. Enter goes on
// from the text box to the window, which clicks its default button, "Visualiser".
qint64 typeKey(TEdit& box, Qt::Key key, const QString& text) {
    const qint64 start = threadCpuNanoseconds();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &press);
    QCoreApplication::sendEvent(&box, &release);
    settle();
    return threadCpuNanoseconds() - start;
}

} // namespace

TypingFigures measureTyping(TFormprincipal& window, int size) {
    TEdit& box = *window.Edittext;
    box.clear();
    window.TrackBarTaille->setValue(size);
    window.ButtonvisualiserClick();
    showFullScreen(window);
    box.setFocus();
    settle();

    TypingFigures figures;
    const int drawnBefore = window.ListBox1->pictureCounts().drawnWhenShown;
    for (const QString& word : typedSample.split(u' ')) {
        for (const QChar letter : word + u' ')
            figures.letterNanoseconds.append(typeKey(box, keyOf(letter), letter));
        figures.enterNanoseconds.append(typeKey(box, Qt::Key_Return, QString()));
    }
    figures.picturesDrawnWhenShown = window.ListBox1->pictureCounts().drawnWhenShown - drawnBefore;
    return figures;
}
