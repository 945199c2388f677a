#include "MainMenu.h"

#include "ErrorGuard.h"
#include "Form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

TMainMenu::TMainMenu(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

void TMainMenu::onMenuClick(QMenu* menu, std::function<void()> handler) {
    m_menuClicks.insert(menu, handler);
    connect(menu, &QMenu::aboutToShow, this, [handler] { runGuarded(handler); });
}

void TMainMenu::setShortcut(QAction* item, const QKeySequence& key) {
    // The action keeps the key for the menu to show it, but only while its own menu has the
    // focus may Qt act on it; everywhere else the key goes through runShortcut.
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut);
    m_shortcuts.insert(key, item);
}

namespace {

// The menus from the menu bar down to the item, outermost first.
QList<QMenu*> menuPath(QAction* item) {
    QList<QMenu*> path;
    QAction* current = item;
    while (current) {
        QMenu* menu = nullptr;
        for (QObject* owner : current->associatedObjects())
            if ((menu = qobject_cast<QMenu*>(owner)))
                break;
        if (!menu)
            break;
        path.prepend(menu);
        current = menu->menuAction();
    }
    return path;
}

} // namespace

bool TMainMenu::runShortcut(const QKeySequence& key) {
    QAction* item = m_shortcuts.value(key);
    if (!item)
        return false;
    for (QMenu* menu : menuPath(item))
        if (auto click = m_menuClicks.value(menu))
            runGuarded(click);
    item->trigger();
    return true;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window->isEnabled() ||
        QApplication::activeModalWidget())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !qobject_cast<TForm*>(widget->window()))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    return runShortcut(QKeySequence(keyEvent->keyCombination()));
}
