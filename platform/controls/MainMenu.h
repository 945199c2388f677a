#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// A window's menu bar with the platform's shortcut rule: a shortcut key clicks every item on the
// path from the bar to its item, outermost first, and works from any window of the program, even
// while the menu's own window is hidden, as long as that window is enabled and no modal window is
// open. (A QAction's own shortcut would trigger only its action.)
class TMainMenu : public QObject {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* window);

    // Runs handler each time the menu opens, by mouse or keyboard, and on a shortcut's path.
    void onMenuClick(QMenu* menu, std::function<void()> handler);
    // Shows the key beside the item and makes it click the item's path.
    void setShortcut(QAction* item, const QKeySequence& key);
    // Clicks the path of the item bound to key; false when no item claims it.
    bool runShortcut(const QKeySequence& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QHash<QMenu*, std::function<void()>> m_menuClicks;
    QHash<QKeySequence, QAction*> m_shortcuts;
};
