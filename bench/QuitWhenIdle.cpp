#include "QuitWhenIdle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool isOnScreen(const QWidget* window) {
    return window && window->isVisible() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

} // namespace

void quitAtFirstIdleShowing(std::function<QWidget*()> mainWindow) {
    // The dispatcher exists once the application object does; the watch starts with the first
    // round of the event loop.
    QTimer::singleShot(0, [mainWindow = std::move(mainWindow)] {
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [mainWindow] {
                             if (isOnScreen(mainWindow()))
                                 QCoreApplication::quit();
                         });
    });
}
