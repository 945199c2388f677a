/*
 * Routes the second press of a quick double-click back to the button clicked first, by filtering
 * every mouse event in the application. A left release inside a button records that button, with
 * the release's screen position and timestamp. A later left press on another widget, within the
 * style's double-click interval and distance, is swallowed, and so is the double-click event that
 * follows it. That press's release then clicks the recorded button, but only if the button still
 * takes input.
 */
#include "SecondClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <utility>

SecondClickRouting::SecondClickRouting(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool SecondClickRouting::isSecondClick(const QWidget* receiver, const QMouseEvent& press) const {
    if (!m_buttonClicked || receiver == m_button || press.button() != Qt::LeftButton)
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Unsigned, so a press stamped before the release wraps to a huge value; the timestamp
    // comparison below rejects that case first.
    const quint64 elapsed = press.timestamp() - m_releasedAtTime;
    const QPoint moved = press.globalPosition().toPoint() - m_releasedAt;
    return press.timestamp() >= m_releasedAtTime &&
           elapsed <= quint64(hints->mouseDoubleClickInterval()) &&
           moved.manhattanLength() <= hints->mouseDoubleClickDistance();
}

bool SecondClickRouting::buttonTakesInput() const {
    if (!m_button || !m_button->isVisible() || !m_button->isEnabled())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal window elsewhere blocks the button, but a modal window that is the button's own
    // window does not.
    return !modal || modal == m_button->window();
}

bool SecondClickRouting::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Clears the routing flag, so only the one release after a routed press is consumed.
        const bool routed = std::exchange(m_routing, false);
        const bool clicksButton = receiver->inherits("QAbstractButton") &&
                                  receiver->rect().contains(mouse->position().toPoint());
        if (routed || clicksButton) {
            // Recorded before the click runs: its handler may open a modal window, whose input
            // arrives while the release is still being handled.
            if (!routed) {
                m_button = static_cast<QAbstractButton*>(receiver);
                m_buttonClicked = true;
            }
            m_releasedAt = mouse->globalPosition().toPoint();
            m_releasedAtTime = mouse->timestamp();
        }
        // Whether to click was settled when the routed press arrived; the guarded pointer is null
        // if the button has been deleted since.
        if (routed && std::exchange(m_clickOnRelease, false) && m_button)
            m_button->click();
        return routed;
    }
    if (m_routing) // the double-click event that follows a routed press
        return true;
    if (!isSecondClick(receiver, *mouse))
        return false;
    m_routing = true;
    m_clickOnRelease = buttonTakesInput();
    return true;
}
