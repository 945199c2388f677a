#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// Closes every open modal window, the innermost first, so that each of their loops ends.
inline void closeModalWindows() {
    while (QWidget* modal = QApplication::activeModalWidget())
        if (!modal->close())
            modal->hide();
}

// Acts on the next modal dialog once it is open (its exec() is running), then lets it go on. A
// check that fails while acting closes every modal window, so that the test ends at once rather
// than waiting in a dialog's loop until it times out.
template <class Dialog> void whenModalOpens(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
            if (QTest::currentTestFailed())
                closeModalWindows();
        }
    });
    poll->start();
}
