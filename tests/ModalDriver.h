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

// The test function and data row running now, to tell when they have ended.
inline QByteArray runningTest() {
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

// Acts on the next modal dialog once it is open (its exec() is running), then lets it go on. A
// check that fails while acting closes every modal window, so that the test ends at once rather
// than waiting in a dialog's loop until it times out. A dialog that does not open before the test
// ends is no longer waited for: acting then would reach the ended test's variables.
template <class Dialog> void whenModalOpens(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, test = runningTest()] {
        if (runningTest() != test) {
            poll->stop();
            poll->deleteLater();
        } else if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
            if (QTest::currentTestFailed())
                closeModalWindows();
        }
    });
    poll->start();
}
