#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Acts on the next modal dialog once it is open (its exec() is running), then lets it go on.
template <class Dialog> void whenModalOpens(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start();
}
